#pragma once

#include <memory>

#include "AbstractRefreshableResult.h"
#include "ICMPRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"

namespace API {

class ICMPEchoSession;

/// The echo counters of one ICMPv4 echo session: requests and replies received and sent, and the
/// server time of the reading, as of the last refresh. It has no object of its own on the
/// server: its readings are bound to the session. Made by the session's SessionInfoGet() and
/// owned by it. A bulk refresh of many of one server sends one
/// "ICMPv4.SessionInfo.GetCumulativeSnapshot/Batch" when the server lists it. Used from one thread at
/// a time.
class ICMPEchoSessionInfo
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<ICMPEchoSessionInfo,
                                   Korvanta::Communication::ICMPv4::SessionInfo::GetCumulativeSnapshot>,
      public proxy::Proxiable<ICMPEchoSessionInfo>
{
public:
    class Impl;

    /// The counters of the session, read once (see RefreshImpl()). Blocks on the server; throws
    /// the errors of the reading, and nothing is left behind then.
    explicit ICMPEchoSessionInfo(ICMPEchoSession& session);
    /// Releases what Finalize() did not. Sends nothing; does not throw.
    ~ICMPEchoSessionInfo() override;

    /// Registers "TxEchoRequests", "TxEchoReplies", "RxEchoRequests" and "RxEchoReplies". Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; the counters go with the destructor. Does not throw.
    bool Finalize() override;
    /// Reads the counters with their time ("ICMPv4.SessionInfo.GetCumulativeSnapshot"); from a server
    /// without it, the counters alone ("ICMPv4.GetStats", the time staying, after an INFO log line).
    /// Blocks; throws the server's errors, the counters staying as they were.
    void RefreshImpl() override;

    /// The cached counters. Do not block; do not throw.
    long long TxEchoRequestsGet() const;
    long long TxEchoRepliesGet() const;
    long long RxEchoRequestsGet() const;
    long long RxEchoRepliesGet() const;
    /// The server time of the last cumulative reading (ns); 0 before one. Does not block; does not
    /// throw.
    long long RefreshTimestampGet() const;

    /// Appends the session's identifier to a bulk refresh, as a request of the session. Does not
    /// block; throws ReentrantCall when refused (see AbstractObject; the batch is left as it was),
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one cumulative reading. Does not block; does not throw.
    void AcceptResult(const Korvanta::Communication::ICMPv4::ICMPv4Result& result);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
