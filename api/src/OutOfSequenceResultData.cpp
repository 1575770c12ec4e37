/*
 * Holds one set of out-of-sequence counters belonging to a history, copied in at construction and
 * replaced whole by update(). Attributes are served from these counters, and the interval duration
 * can fall back on the history.
 */
#include "OutOfSequenceResultData.h"

#include <string>

#include "Duration.h"
#include "Exception.h"
#include "OutOfSequenceResultHistory.h"

namespace API {

OutOfSequenceResultData::OutOfSequenceResultData(AbstractObject& history, const CounterSample& counters,
                                                 ResultDataType type)
    : AbstractObject(history, "OutOfSequenceResultData"), mType(type)
{
    Counters() = counters;
    // The base constructor was given the history as parent. This takes the object off the
    // history's children, while IntervalDurationGet still looks for the history through ParentGet.
    history.UnregisterChild(this);
}

OutOfSequenceResultData::~OutOfSequenceResultData() = default;

bool OutOfSequenceResultData::Initialize()
{
    const ResultDataType type = mType;
    RegisterAttribute("Snapshot.Type", [type] { return type; });
    RegisterSequenceAttributes(*this);
    RegisterAttribute("Interval.Duration", [this] { return Duration(IntervalDurationGet()); });
    return AbstractObject::Initialize();
}

bool OutOfSequenceResultData::Finalize()
{
    return AbstractObject::Finalize();
}

int64_t OutOfSequenceResultData::IntervalDurationGet() const
{
    try {
        return Read(CounterId::IntervalDuration);
    } catch (const PrivateExceptions::CounterUnavailable&) {
    }
    // Reached when the sample carries no interval counter. A null parent, or one of another type,
    // makes the cast null and leads to the throw below.
    if (const auto* history = dynamic_cast<const OutOfSequenceResultHistory*>(ParentGet()))
        return history->SamplingIntervalDurationGet();
    throw PrivateExceptions::NullPointerException(std::string("OutOfSequenceResultHistory"));
}

void OutOfSequenceResultData::update(const CounterSample& counters) noexcept
{
    Counters() = counters;
}

} // namespace API
