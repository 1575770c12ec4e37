#pragma once

#include "TransmitResultHistory.h"
#include "TriggerBasicResultData.h"
#include "TriggerRecords.h"

namespace API {

class TriggerBasic;
class TriggerBasicMobile;

namespace Detail {
struct TriggerHistoryRequests;
} // namespace Detail

/// The sampled receive counters of a basic trigger ("Trigger.GetHistoryCounters"; see
/// TransmitResultHistory for the merge, the sampling settings and the readers), with its samples
/// as TriggerBasicResultData. Made by the ResultHistoryGet() of a TriggerBasic or a
/// TriggerBasicMobile and owned by that trigger.
class TriggerBasicResultHistory
    : public TransmitResultHistory<TriggerBasicResultHistory, TriggerBasic, TriggerBasicResultData,
                                   Korvanta::Communication::Trigger::GetHistoryCounters, Detail::TriggerHistoryRequests>
{
public:
    /// The history of the trigger, fetched once (a sample without an interval duration asks the
    /// server for the sampling interval the first time). Blocks on the server; throws its remote
    /// and connection errors, and nothing is left behind then.
    explicit TriggerBasicResultHistory(TriggerBasic& trigger);
    /// The same for a trigger on a wireless endpoint (its requests go to the hub).
    explicit TriggerBasicResultHistory(TriggerBasicMobile& trigger);
};

} // namespace API
