#pragma once

#include <vector>

#include "LatencyDistributionResultData.h"
#include "LatencyTrackerRecords.h"
#include "TransmitResultHistory.h"

namespace API {

class LatencyDistribution;
class LatencyDistributionMobile;
class LatencyDistributionResultHistory;

namespace Detail {
struct LatencyDistributionHistoryRequests;
} // namespace Detail

using LatencyDistributionHistoryBase =
    TransmitResultHistory<LatencyDistributionResultHistory, LatencyDistribution, LatencyDistributionResultData,
                          Korvanta::Communication::Latency::Tracker::GetHistoryCounters,
                          Detail::LatencyDistributionHistoryRequests>;

/// Merges one reply of a latency distribution's history. Each received map is paired with the
/// bucket list at its position; a reply whose bucket lists are shorter than its maps throws
/// std::out_of_range at the first map without one. A received map without a Timestamp that meets
/// a non-empty list throws PrivateExceptions::CounterUnavailable, as does a newest held sample
/// without one. The maps merged before a failure stay.
template <>
void LatencyDistributionHistoryBase::AcceptResult(const Record& record);

/// The sampled histograms of a latency distribution ("Latency.Tracker.GetHistoryCounters"), with
/// its samples as LatencyDistributionResultData, each with its bucket counts. It merges and reads
/// its samples as the transmit histories do (see TransmitResultHistory and AcceptResult() above),
/// and also offers the closed samples alone. Made by LatencyDistribution::ResultHistoryGet() or
/// LatencyDistributionMobile::ResultHistoryGet() and owned by the distribution.
class LatencyDistributionResultHistory : public LatencyDistributionHistoryBase
{
public:
    /// The history of the distribution, fetched once. Blocks on the server; throws its remote
    /// and connection errors, and the errors of the merge.
    explicit LatencyDistributionResultHistory(LatencyDistribution& distribution);
    /// The history of an endpoint's distribution, fetched once on the hub's connection; blocks
    /// and throws as the one above.
    explicit LatencyDistributionResultHistory(LatencyDistributionMobile& distribution);

    /// The samples without the newest one (which may still be running), oldest first; empty for
    /// a list of at most one sample. Do not block; may throw std::bad_alloc.
    std::vector<LatencyDistributionResultData*> CumulativeCompletedGet() const;
    std::vector<LatencyDistributionResultData*> IntervalCompletedGet() const;
};

} // namespace API
