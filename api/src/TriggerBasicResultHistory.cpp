/*
 * Ties the shared result-history template to basic triggers by naming the requests for the samples
 * and for the sampling settings. A history can belong to a port's trigger or to a wireless
 * endpoint's, and both constructors end in the same template base.
 */
#include "TriggerBasicResultHistory.h"

#include "TransmitResultHistoryImpl.h"
#include "TriggerBasic.h"
#include "TriggerBasicMobile.h"
#include "TriggerRequests.h"

namespace API {

namespace Detail {

/// The sampling settings of a basic trigger's history.
struct TriggerHistoryRequests {
    using GetIntervalDuration = Korvanta::Communication::Trigger::GetIntervalDuration;
    using SetIntervalDuration = Korvanta::Communication::Trigger::SetIntervalDuration;
    using GetIntervalBufferLength = Korvanta::Communication::Trigger::GetIntervalBufferLength;
    using SetIntervalBufferLength = Korvanta::Communication::Trigger::SetIntervalBufferLength;
    /// Any value held, -1 included, is kept: it is never asked again.
    static constexpr bool minusOneIsNoValue = false;
};

} // namespace Detail

template class TransmitResultHistory<TriggerBasicResultHistory, TriggerBasic, TriggerBasicResultData,
                                     Korvanta::Communication::Trigger::GetHistoryCounters, Detail::TriggerHistoryRequests>;

TriggerBasicResultHistory::TriggerBasicResultHistory(TriggerBasic& trigger)
    : TransmitResultHistory(trigger, "TriggerBasicResultHistory")
{
}

// The template is instantiated for TriggerBasic, so this trigger takes the base constructor with
// one more argument and fills both places itself.
TriggerBasicResultHistory::TriggerBasicResultHistory(TriggerBasicMobile& trigger)
    : TransmitResultHistory(trigger, trigger, "TriggerBasicResultHistory")
{
}

} // namespace API
