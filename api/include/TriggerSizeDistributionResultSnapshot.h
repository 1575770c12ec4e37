#pragma once

#include <cstdint>
#include <map>

#include "AbstractRefreshableResult.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "RequestSender.h"
#include "TransmitResultCounters.h"
#include "TriggerRecords.h"

namespace API {

class TriggerSizeDistribution;

/// What a frame-size distribution counted, as of the last refresh ("SizeDistribution.GetCounters"):
/// its counters, the packets per frame size and the server time of that reply. Every refresh
/// replaces all three; nothing is merged. It has no server object of its own. A bulk refresh of
/// many of them on one server sends one "SizeDistribution.GetCounters/Batch" when the server
/// lists it. Made by TriggerSizeDistribution::ResultGet() (which fetches once) and owned by the
/// distribution. Used from the interpreter's threads, one call at a time.
class TriggerSizeDistributionResultSnapshot
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<TriggerSizeDistributionResultSnapshot,
                                    Korvanta::Communication::SizeDistribution::GetCounters>,
      public TransmitResultCounters<Korvanta::Communication::SizeDistribution::CounterSample>,
      public proxy::Proxiable<TriggerSizeDistributionResultSnapshot>
{
    friend class RefreshableResultImpl<TriggerSizeDistributionResultSnapshot,
                                       Korvanta::Communication::SizeDistribution::GetCounters>;

public:
    using Request = Korvanta::Communication::SizeDistribution::GetCounters;
    using Record = Korvanta::Communication::SizeDistribution::SizeDistributionCounters;
    using Batch = Korvanta::Communication::Batch<Korvanta::Communication::Bound<Request>>;
    using TransmitResultCounters::PacketCountGet;

    /// The snapshot of the distribution, refreshed once. Blocks on the server; throws the remote
    /// and connection errors of the refresh, and nothing is left behind then.
    explicit TriggerSizeDistributionResultSnapshot(TriggerSizeDistribution& distribution);
    ~TriggerSizeDistributionResultSnapshot() override;

    /// Registers the counters' attributes, "PacketCount.BelowMinimum", "PacketCount.AboveMaximum"
    /// and "Refresh.Timestamp". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;
    /// Sends "SizeDistribution.GetCounters" and takes its reply. Blocks on the server; throws its
    /// remote and connection errors (a reply whose size and count lists differ in length among
    /// them), the snapshot staying as it was.
    void RefreshImpl() override;

    /// The packets received at exactly `size` bytes; 0 for a size the last reply did not list
    /// (negative sizes included). Does not block; does not throw.
    int64_t PacketCountGet(int32_t size) const noexcept;
    /// The packets below and above the server's size range. Do not block; throw
    /// PrivateExceptions::CounterUnavailable when the counters lack them.
    int64_t PacketCountBelowMinimumGet() const;
    int64_t PacketCountAboveMaximumGet() const;
    /// The server time of the last reply taken (0 after Clear()). Does not block; does not throw.
    int64_t RefreshTimestampGet() const noexcept;
    /// Drops every counter and per-size count and sets the refresh timestamp to 0. Sends nothing;
    /// does not throw.
    void Clear() noexcept;

    /// Appends the distribution's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply whole: timestamp, counters and per-size counts. Does not block; may throw
    /// std::bad_alloc.
    void AcceptResult(const Record& record);

private:
    const Korvanta::RPC::RequestSender& mDistribution;
    std::map<int32_t, int64_t> mPacketsPerSize;
    int64_t mRefreshTimestamp = 0;
};

} // namespace API
