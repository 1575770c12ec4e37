#include "TriggerBasicResultData.h"

#include "Exception.h"
#include "TransmitResultDataImpl.h"
#include "TriggerBasicResultHistory.h"

namespace API {

namespace Counter = Korvanta::Communication::Trigger;

template class TransmitResultData<TriggerBasicResultData, TriggerBasicResultHistory, Counter::CounterSample>;

TriggerBasicResultData::TriggerBasicResultData(AbstractObject& history, const Counter::CounterSample& counters,
                                               ResultDataType type)
    : TransmitResultData(history, counters, type, "TriggerBasicResult", "TriggerBasicResultHistory"), mKind(type)
{
    if (Counters().contains(Counter::CounterId::IntervalDuration))
        return;
    // The history may still be under construction (its first reply is merged by its constructor),
    // so it is reached through the interface it has completed by then.
    const auto* sampled = dynamic_cast<const ResultHistory<TriggerBasicResultData>*>(&history);
    if (sampled == nullptr)
        throw PrivateExceptions::NullPointerException(std::string("TriggerBasicResultHistory"));
    const int64_t interval = sampled->SamplingIntervalDurationGet();
    Counters()[Counter::CounterId::IntervalDuration] = interval;
}

ResultDataType TriggerBasicResultData::TypeGet() const noexcept
{
    return mKind;
}

int64_t TriggerBasicResultData::IntervalDurationGet() const
{
    const auto found = Counters().find(Counter::CounterId::IntervalDuration);
    if (found == Counters().end())
        throw PrivateExceptions::CounterUnavailable(Counter::CounterId::IntervalDuration);
    return *found;
}

} // namespace API
