#pragma once

#include <cstdint>
#include <memory>

#include "AbstractRefreshableResult.h"
#include "PacketvanePortResultData.h"
#include "PortRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "SampledResultHistory.h"

namespace API {

class PacketvanePort;

/// The sampled receive counters of a port: the server samples them at a set interval into a
/// bounded buffer ("Port.GetHistoryCounters"), and the history gathers that buffer into two local
/// lists, cumulative and interval samples, each oldest first, never trimmed. The newest sample of
/// each list is the running one, updated by later refreshes. The readers of the lists,
/// RefreshTimestampGet() and Clear() are those of SampledResultHistory (IntervalLatestGet() gives
/// the latest closed interval; Clear() drops the interval samples first and keeps the refresh
/// timestamp). Created by the port on its first ResultHistoryGet() and owned by it. A bulk refresh
/// of many histories of one server sends one "Port.GetHistoryCounters/Batch" when the server lists
/// it. Used from the interpreter's threads, one call at a time.
class PacketvanePortResultHistory
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<PacketvanePortResultHistory, Korvanta::Communication::Port::GetHistoryCounters>,
      public SampledResultHistory<PacketvanePortResultData>,
      public proxy::Proxiable<PacketvanePortResultHistory>
{
public:
    /// The history of the port, refreshed once. Blocks on the server; throws the remote and
    /// connection errors of the refresh, and nothing is left behind then.
    explicit PacketvanePortResultHistory(PacketvanePort& port);
    ~PacketvanePortResultHistory() override;

    /// Registers "Refresh.Timestamp", "Sampling.IntervalDuration" and "Sampling.BufferLength"
    /// (the last two ask the server whenever they are read). Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Releases the samples, interval ones first. Does not block; does not throw.
    bool Finalize() override;

    /// Sends "Port.GetHistoryCounters" and takes its reply (see AcceptResult()). Blocks on the
    /// server; throws its remote and connection errors, the lists staying as they were.
    void RefreshImpl() override;

    /// The sampling interval in nanoseconds ("Port.GetIntervalDuration", asked on every call).
    /// Blocks on the server; throws its remote and connection errors.
    int64_t SamplingIntervalDurationGet() const override;
    /// Sets the sampling interval ("Port.SetIntervalDuration"); once the server accepted it, both
    /// lists are emptied (their samples deleted). Blocks on the server; throws ReentrantCall when
    /// refused (while a refresh of the history waits, say; nothing is sent then), and the
    /// server's remote and connection errors, the lists staying as they were.
    void SamplingIntervalDurationSet(int64_t nanoseconds) override;
    /// The number of samples the server keeps, the running one included ("Port.GetIntervalCount"
    /// and "Port.SetIntervalCount"; the local lists are untouched). Block on the server; throw its
    /// remote and connection errors.
    int64_t SamplingBufferLengthGet() const override;
    void SamplingBufferLengthSet(int64_t length) override;

    /// Appends the port's identifier to a bulk refresh. Does not block; may throw std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply: its timestamp, then each interval sample and each cumulative sample in
    /// reply order. A sample whose time a held sample has updates that sample in place; a newer
    /// one is appended; an older one is dropped with a WARNING on the RPC logger. Blocks while a
    /// sample without an interval duration asks for the sampling interval. Throws
    /// PrivateExceptions::CounterUnavailable at a sample without a timestamp (the samples before
    /// it stay, the later ones are not taken) and the errors of that request.
    void AcceptResult(const Korvanta::Communication::Port::History& history);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
