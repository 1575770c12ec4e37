/*
 * Holds one sample of latency counters with its result type, as an object that has a history for
 * its parent without being registered among its children. The interval duration is the one value
 * that may come from outside the sample: it is looked up through the parent when the counters lack
 * it.
 */
#include "LatencyBasicResultData.h"

#include <string>

#include "Duration.h"
#include "Exception.h"
#include "LatencyBasicResultHistory.h"

namespace API {

LatencyBasicResultData::LatencyBasicResultData(AbstractObject& history, const CounterSample& counters,
                                               ResultDataType type)
    : AbstractObject(history, "LatencyBasicResult"), mType(type)
{
    Counters() = counters;
    history.UnregisterChild(this);
}

LatencyBasicResultData::~LatencyBasicResultData() = default;

bool LatencyBasicResultData::Initialize()
{
    const ResultDataType type = mType;
    RegisterAttribute("Snapshot.Type", [type] { return type; });
    RegisterLatencyAttributes(*this);
    RegisterAttribute("Interval.Duration", [this] { return Duration(IntervalDurationGet()); });
    return AbstractObject::Initialize();
}

bool LatencyBasicResultData::Finalize()
{
    return AbstractObject::Finalize();
}

int64_t LatencyBasicResultData::IntervalDurationGet() const
{
    try {
        return Read(CounterId::IntervalDuration);
    } catch (const PrivateExceptions::CounterUnavailable&) {
    }
    // Reached only when the sample has no interval counter: the history's current sampling
    // interval stands in. The cast gives null for a missing parent or one of another class, which
    // ends in the exception below.
    if (const auto* history = dynamic_cast<const LatencyBasicResultHistory*>(ParentGet()))
        return history->SamplingIntervalDurationGet();
    throw PrivateExceptions::NullPointerException(std::string("LatencyBasicResultHistory"));
}

void LatencyBasicResultData::update(const CounterSample& counters) noexcept
{
    Counters() = counters;
}

} // namespace API
