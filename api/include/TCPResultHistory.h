#pragma once

#include <cstdint>
#include <memory>

#include "AbstractRefreshableResult.h"
#include "TCPRecords.h"
#include "TCPResultData.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "SampledResultHistory.h"

namespace API {

class TCPSessionInfo;

/// The sampled counters of one TCP connection: the server samples the connection at its sampling
/// interval into a bounded buffer ("TCP.SessionInfo.GetCombinedSnapshotHistory"), and the history
/// gathers that buffer into two local lists, cumulative and interval samples, oldest first, never
/// trimmed. A received sample whose time equals that of the newest held sample of its list updates
/// that sample in place; any other is appended. A bulk refresh of many histories of one server
/// sends one ".../Batch" when the server lists it. Made by its session information on its first use
/// (and fetched then) and owned by it. Used from the interpreter's threads, one call at a time.
class TCPResultHistory
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<TCPResultHistory,
                                    Korvanta::Communication::TCP::SessionInfo::GetCombinedSnapshotHistory>,
      public SampledResultHistory<TCPResultData>,
      public proxy::Proxiable<TCPResultHistory>
{
    friend class RefreshableResultImpl<TCPResultHistory,
                                       Korvanta::Communication::TCP::SessionInfo::GetCombinedSnapshotHistory>;

public:
    class Impl;

    /// An empty history of the session. Sends nothing; may throw std::bad_alloc.
    explicit TCPResultHistory(TCPSessionInfo& session);
    ~TCPResultHistory() override;

    /// Registers "Refresh timestamp", "Sampling interval duration" and "Sampling buffer length",
    /// then fetches the server's samples once. Blocks on the server; throws its errors.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;
    /// Fetches the server's samples and merges them. Blocks on the server; throws its errors (the
    /// lists stay as they were), and PrivateExceptions::CounterUnavailable when the newest held
    /// sample lacks its time (the samples merged before stay).
    void RefreshImpl() override;

    /// The sampling interval (ns) and the number of samples the server buffers: asked once
    /// ("TCP.SessionInfo.GetIntervalDuration", "GetBufferLength"), then cached. Block while they
    /// ask; throw ReentrantCall when asking is refused (nothing is sent then) and the server's
    /// errors.
    int64_t SamplingIntervalDurationGet() const override;
    int64_t SamplingBufferLengthGet() const override;
    /// Sets the sampling interval ("TCP.SessionInfo.SetIntervalDuration"); once the server took
    /// it, caches it and empties both lists. Blocks; throws ReentrantCall when refused (while a
    /// refresh of the history waits, say; nothing is sent) and the server's errors (nothing
    /// changes).
    void SamplingIntervalDurationSet(int64_t nanoseconds) override;
    /// Sets the buffer length ("TCP.SessionInfo.SetIntervalBufferLength") and caches it; the lists
    /// stay. Blocks; throws the server's errors.
    void SamplingBufferLengthSet(int64_t length) override;

    /// Drops every sample, cumulative ones first; the refresh timestamp and the settings stay.
    /// Sends nothing; does not throw.
    void Clear() noexcept;

    /// The owning session information. Does not block; does not throw.
    TCPSessionInfo* GetTCPSessionInfo() const;

    /// Appends the session information's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Merges one reply: its timestamp, then its cumulative and its interval samples in reply
    /// order. Throws as RefreshImpl() does after the reply came.
    void AcceptResult(const Korvanta::Communication::TCP::SessionInfo::History& history);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
