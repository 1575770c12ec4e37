#pragma once

#include <cstdint>

#include "AbstractRefreshableResult.h"
#include "LatencyDistributionResultCounters.h"
#include "LatencyTrackerRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "RequestSender.h"

namespace API {

class LatencyDistribution;
class LatencyDistributionMobile;

/// The current counters of a latency distribution ("Latency.Tracker.GetCounters"; see
/// LatencyDistributionResultCounters) and its bucket counts, as the server reported them at the
/// last refresh, and the server time of that reply. The invalid, below-range and above-range
/// counts read 0 when the server did not send them. It has no server object of its own: it asks
/// for its distribution's counters. Made by LatencyDistribution::ResultGet() or
/// LatencyDistributionMobile::ResultGet() (which fetch once) and owned by the distribution, which
/// drops it at its next ResultGet(). A bulk refresh of many
/// snapshots of one server sends one "Latency.Tracker.GetCounters/Batch" when the server lists
/// it. Used from the interpreter's threads, one call at a time.
class LatencyDistributionResultSnapshot
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<LatencyDistributionResultSnapshot, Korvanta::Communication::Latency::Tracker::GetCounters>,
      public LatencyDistributionResultCounters<Korvanta::Communication::Latency::Tracker::CounterSample>,
      public proxy::Proxiable<LatencyDistributionResultSnapshot>
{
public:
    using Record = Korvanta::Communication::Latency::Tracker::Result;

    /// The snapshot of the distribution, fetched once. Blocks on the server; throws its remote
    /// and connection errors (nothing is left behind then).
    explicit LatencyDistributionResultSnapshot(LatencyDistribution& distribution);
    /// The snapshot of an endpoint's distribution, fetched once on the hub's connection; blocks
    /// and throws as the one above.
    explicit LatencyDistributionResultSnapshot(LatencyDistributionMobile& distribution);
    ~LatencyDistributionResultSnapshot() override;

    /// Registers "Range.Minimum", "Range.Maximum", the counters' attributes and
    /// "Refresh.Timestamp". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// Sends the distribution's counters request and takes its reply (see AcceptResult()).
    /// Blocks on the server; throws its remote and connection errors, the counters staying as
    /// they were.
    void RefreshImpl() override;

    /// The counts the server may leave out, 0 then. Do not block; do not throw.
    int64_t PacketCountInvalidGet() const override;
    int64_t PacketCountBelowMinimumGet() const override;
    int64_t PacketCountAboveMaximumGet() const override;

    /// The server time of the last reply taken (0 before and after Clear()). Does not block;
    /// does not throw.
    int64_t RefreshTimestampGet() const noexcept;
    /// Drops every counter and bucket count and sets the refresh timestamp to 0. Sends nothing;
    /// does not throw.
    void Clear() noexcept;
    /// Appends the distribution's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply: its timestamp, all its counters (those it lacks are gone afterwards) and
    /// its bucket counts. Does not block; may throw std::bad_alloc.
    void AcceptResult(const Record& record);

private:
    /// The snapshot under the distribution, which sends its requests; fetched once.
    LatencyDistributionResultSnapshot(AbstractObject& parent, const Korvanta::RPC::RequestSender& distribution);

    /// The counter's value, or 0 when the server did not send it.
    int64_t ReadOrZero(CounterId id) const noexcept;

    const Korvanta::RPC::RequestSender& mDistribution;
    int64_t mRefreshTimestamp = 0;
};

} // namespace API
