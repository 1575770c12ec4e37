#pragma once

#include "ResultDataType.h"
#include "ResultRecords.h"
#include "TransmitResultData.h"

namespace API {

class TriggerBasicResultHistory;

/// One sample of a basic trigger's receive history (see TransmitResultData for the counters and
/// their getters): a copy of one counter map the server sent, cumulative or of one interval. A
/// map without an interval duration is given the history's sampling interval when the sample is
/// made. Owned by its TriggerBasicResultHistory, though not listed among its children.
class TriggerBasicResultData
    : public TransmitResultData<TriggerBasicResultData, TriggerBasicResultHistory, Korvanta::Communication::Trigger::CounterSample>
{
public:
    /// A sample of the kind with a copy of the counters, under the history (a
    /// ResultHistory<TriggerBasicResultData>). A map without an interval duration gains the
    /// history's sampling interval, which blocks on the server the first time. Throws the errors
    /// of that request, std::runtime_error "StaticVector Capacity exceeded." for a full map,
    /// PrivateExceptions::NullPointerException "TriggerBasicResultHistory" under another parent,
    /// and std::bad_alloc.
    TriggerBasicResultData(AbstractObject& history, const Korvanta::Communication::Trigger::CounterSample& counters,
                           ResultDataType type);

    /// Cumulative or Interval, as made. Does not block; does not throw.
    ResultDataType TypeGet() const noexcept;
    /// The sample's interval (ns), completed when the sample was made; once the history renewed
    /// the sample in place with a map without one, there is none. Does not block; throws
    /// PrivateExceptions::CounterUnavailable then.
    int64_t IntervalDurationGet() const;

private:
    ResultDataType mKind;
};

} // namespace API
