#pragma once

#include <cstdint>
#include <memory>

#include "AbstractRefreshableResult.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "TCPCounterGetters.h"

namespace API {

class TCPSessionInfo;

/// The cumulative TCP counters of one connection as the server last reported them
/// ("TCP.SessionInfo.GetCumulativeSnapshot"; a bulk refresh of many snapshots of one server sends
/// one ".../Batch" when the server lists it). Made (and fetched) by its TCP session information on
/// its first use, and owned by it. The getters read the last reply and send nothing; a counter the
/// server did not send throws PrivateExceptions::CounterUnavailable with its name (a sum names the
/// first missing one). Used from the interpreter's threads, one call at a time.
class TCPResultSnapshot
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<TCPResultSnapshot,
                                    Korvanta::Communication::TCP::SessionInfo::GetCumulativeSnapshot>,
      public TCPCounterGetters,
      public proxy::Proxiable<TCPResultSnapshot>
{
    friend class RefreshableResultImpl<TCPResultSnapshot,
                                       Korvanta::Communication::TCP::SessionInfo::GetCumulativeSnapshot>;

public:
    class Impl;

    /// The snapshot of the connection, fetched once. Blocks on the server; throws the remote and
    /// connection errors of the fetch, and nothing is left behind then.
    explicit TCPResultSnapshot(TCPSessionInfo& sessionInfo);
    ~TCPResultSnapshot() override;

    /// Registers the snapshot's 41 attributes. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;
    /// Fetches the counters anew. Blocks on the server; throws its errors (the last reply stays).
    void RefreshImpl() override;

    /// The server time of the reply that brought the counters (ns); not a counter. Does not throw.
    int64_t RefreshTimestampGet() const;

    /// Replaces the counters; the refresh timestamp stays. Does not block; does not throw.
    void update(Counters counters);

    /// Appends the session information's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply of a bulk refresh. Does not block; may throw std::bad_alloc.
    void AcceptResult(const Korvanta::Communication::TCP::SessionInfo::Snapshot& reply);

protected:
    /// The counters of the last reply. Does not block; does not throw.
    const Counters& CountersGet() const noexcept override;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
