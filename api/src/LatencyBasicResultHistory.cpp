/*
 * Builds the history of a basic latency analyser from the shared TransmitResultHistory template,
 * which is given the sample class, the counter request and the sampling requests to use. The
 * constructors only choose how the analyser is handed to it.
 */
#include "LatencyBasicResultHistory.h"

#include "LatencyBasic.h"
#include "LatencyBasicMobile.h"
#include "LatencyBasicRequests.h"
#include "TransmitResultHistoryImpl.h"

namespace API {

namespace Detail {

/// The sampling settings of a basic latency analyser's history.
struct LatencyBasicHistoryRequests {
    using GetIntervalDuration = Korvanta::Communication::Latency::Basic::GetIntervalDuration;
    using SetIntervalDuration = Korvanta::Communication::Latency::Basic::SetIntervalDuration;
    using GetIntervalBufferLength = Korvanta::Communication::Latency::Basic::GetIntervalBufferLength;
    using SetIntervalBufferLength = Korvanta::Communication::Latency::Basic::SetIntervalBufferLength;
    /// Any value held, -1 included, is kept: it is never asked again.
    static constexpr bool minusOneIsNoValue = false;
};

} // namespace Detail

// Emits the template's members in this file. The traits struct has to be complete by this point,
// so it stands above.
template class TransmitResultHistory<LatencyBasicResultHistory, LatencyBasic, LatencyBasicResultData,
                                     Korvanta::Communication::Latency::Basic::GetHistoryCounters,
                                     Detail::LatencyBasicHistoryRequests>;

LatencyBasicResultHistory::LatencyBasicResultHistory(LatencyBasic& analyser)
    : TransmitResultHistory(analyser, "LatencyBasicResultHistory")
{
}

// LatencyBasicMobile is not the analyser type the template is instantiated with, so the
// constructor with two analyser arguments is used and gets the same object for both.
LatencyBasicResultHistory::LatencyBasicResultHistory(LatencyBasicMobile& analyser)
    : TransmitResultHistory(analyser, analyser, "LatencyBasicResultHistory")
{
}

} // namespace API
