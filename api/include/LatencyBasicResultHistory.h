#pragma once

#include "LatencyBasicRecords.h"
#include "LatencyBasicResultData.h"
#include "TransmitResultHistory.h"

namespace API {

class LatencyBasic;
class LatencyBasicMobile;

namespace Detail {
struct LatencyBasicHistoryRequests;
} // namespace Detail

/// The sampled counters of a basic latency analyser ("Latency.Basic.GetHistoryCounters"), with
/// its samples as LatencyBasicResultData. It merges and reads its samples as the transmit
/// histories do (see TransmitResultHistory), except that comparing a received sample with a held
/// one that lacks its Timestamp throws PrivateExceptions::CounterUnavailable (the samples merged
/// before stay), as does a lookup by time that meets such a sample. Made by
/// LatencyBasic::ResultHistoryGet() or LatencyBasicMobile::ResultHistoryGet() and owned by the
/// analyser.
class LatencyBasicResultHistory
    : public TransmitResultHistory<LatencyBasicResultHistory, LatencyBasic, LatencyBasicResultData,
                                   Korvanta::Communication::Latency::Basic::GetHistoryCounters,
                                   Detail::LatencyBasicHistoryRequests>
{
public:
    /// The history of the analyser, fetched once. Blocks on the server; throws its remote and
    /// connection errors.
    explicit LatencyBasicResultHistory(LatencyBasic& analyser);
    /// The history of an endpoint's analyser, fetched once on the hub's connection; blocks and
    /// throws as the one above.
    explicit LatencyBasicResultHistory(LatencyBasicMobile& analyser);
};

} // namespace API
