#pragma once

#include <memory>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"
#include "TCPEnums.h"

namespace API {

class HTTPSessionInfo;
class TCPResultHistory;
class TCPResultSnapshot;

/// The TCP view of one HTTP session: the connection's state, congestion-avoidance algorithm,
/// maximum segment size and Prague flag, with its cumulative counters and their sampled history.
/// Made by the HTTP session information on its first use and owned by it; it has no destroy request
/// of its own. Used from the interpreter's threads, one call at a time.
class TCPSessionInfo : public AbstractObject,
                       public Korvanta::RPC::ClientObject<TCPSessionInfo>,
                       public proxy::Proxiable<TCPSessionInfo>
{
public:
    class Impl;

    /// "TCP.SessionInfo.Create" with the HTTP session information's identifier. Blocks on the
    /// server; throws its remote and connection errors (nothing is left behind then).
    explicit TCPSessionInfo(HTTPSessionInfo& parent);
    /// Sends nothing; does not throw.
    ~TCPSessionInfo() override;

    /// Registers "ConnectionState", "CongestionAvoidanceAlgorithm", "MaximumSegmentSize" and
    /// "PragueEnabled" (each read through its getter), then makes the snapshot (ResultGet()), whose
    /// first fetch "TCP.SessionInfo.GetCumulativeSnapshot" it waits for. Blocks on the server;
    /// throws the errors of that fetch.
    bool Initialize() override;
    /// Drops the history, then the snapshot. Sends nothing; does not throw.
    bool Finalize() override;
    /// Nothing of its own to refresh. Does not throw.
    void RefreshImpl() override;

    /// The connection's state, asked on every call ("TCP.SessionInfo.GetConnectionState"). A
    /// number outside 1 to 11 logs an ERROR line "Invalid connection state: <n>" and answers
    /// CLOSED. Blocks; throws the server's errors.
    TCPConnectionState ConnectionStateGet() const;
    /// The algorithm in use: asked once, then cached. Blocks while asking; throws the server's
    /// errors and PrivateExceptions::InvalidCongestionAvoider for a text the library does not know.
    TCPCongestionAvoidanceAlgorithm CongestionAvoidanceAlgorithmGet() const;
    /// The largest segment the connection may send (bytes): asked once, then cached. Blocks while
    /// asking; throws the server's errors.
    int MaximumSegmentSizeGet() const;
    /// Whether TCP Prague was negotiated: asked once, then cached. Blocks while asking; throws the
    /// server's errors.
    bool PragueIsEnabled() const;

    /// The cumulative counters and the sampled history, made on first use (each fetches the
    /// server's counters then; Initialize() makes the snapshot) and kept (this object keeps
    /// ownership). Block while making; throw the errors of the fetch (nothing kept then, so the
    /// next call tries again).
    TCPResultSnapshot* ResultGet();
    TCPResultHistory* ResultHistoryGet();

    /// The owning HTTP session information. Does not block; does not throw.
    HTTPSessionInfo& HTTPSessionInfoGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
