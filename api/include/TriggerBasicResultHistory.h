#pragma once

#include "TransmitResultHistory.h"
#include "TriggerBasicResultData.h"
#include "TriggerRecords.h"

namespace API {

class TriggerBasic;

namespace Detail {
struct TriggerHistoryRequests;
} // namespace Detail

/// The sampled receive counters of a basic trigger ("Trigger.GetHistoryCounters"; see
/// TransmitResultHistory for the merge, the sampling settings and the readers), with its samples
/// as TriggerBasicResultData. Made by TriggerBasic::ResultHistoryGet() and owned by the trigger.
class TriggerBasicResultHistory
    : public TransmitResultHistory<TriggerBasicResultHistory, TriggerBasic, TriggerBasicResultData,
                                   Korvanta::Communication::Trigger::GetHistoryCounters, Detail::TriggerHistoryRequests>
{
public:
    /// The history of the trigger, fetched once (a sample without an interval duration asks the
    /// server for the sampling interval the first time). Blocks on the server; throws its remote
    /// and connection errors, and nothing is left behind then.
    explicit TriggerBasicResultHistory(TriggerBasic& trigger);
};

} // namespace API
