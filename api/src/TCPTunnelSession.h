#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio.hpp>

#include "Future.h"
#include "OffTreeSender.h"

namespace API {

class PacketvanePort;

/// One relayed connection of a TCP port mapping: the accepted local connection and the
/// server-side socket ("TCP.Socket") that the port opens to the remote end. Local bytes go to the
/// server as sends without waiting for them, in the order read; while the sends the server has not
/// answered yet hold kSendBacklogBound bytes or more than a full local read below it, the local
/// socket is not read (looked at again every 20 ms), so the local program feels the server's pace
/// as TCP back-pressure instead of the library buffering without end. The server's received bytes
/// come back through one receive at a time, polled every 20 ms, and are written to the local socket
/// asynchronously (one write at a time, so the order is kept). Either side's end of stream shuts
/// down the other direction.
/// Everything runs on the mapping's thread; the object lives as long as a pending operation holds
/// it, and its destruction destroys the server-side socket without waiting. Not an API object.
class TCPTunnelSession : public Detail::OffTreeSender,
                         public std::enable_shared_from_this<TCPTunnelSession>
{
public:
    using Socket = boost::asio::ip::tcp::socket;

    /// The most bytes of unanswered "TCP.Socket.Send" requests (their data plus
    /// kSendRequestCost each) one connection holds toward the server.
    static constexpr std::size_t kSendBacklogBound = 4 * 1048576;
    /// What one unanswered send counts beyond its data: its request and its pending reply.
    static constexpr std::size_t kSendRequestCost = 256;
    /// The largest local read forwarded as one "TCP.Socket.Send".
    static constexpr std::size_t kLocalBufferSize = 1048576;

    /// Sets the server side up: "TCP.Socket.Create" on the port, then "SetRemotePort",
    /// "SetRemoteAddress" and "Open", each awaited in slices that give up once `stopping` is set
    /// (the mapping stops). Blocks the mapping's thread meanwhile. Throws the server's errors and
    /// SetupAbandoned; a socket made on the server before the failure is destroyed there (without
    /// waiting) and the local socket is closed.
    static std::shared_ptr<TCPTunnelSession> Open(PacketvanePort& port, boost::asio::io_context& context,
                                                  Socket local, const std::string& remoteAddress, int remotePort,
                                                  const std::atomic<bool>& stopping);

    /// Thrown by Open() when the mapping stopped during the set-up.
    struct SetupAbandoned {};

    /// Sends "TCP.Socket.Destroy" without waiting, off the tree, and closes the local socket. Does
    /// not throw.
    ~TCPTunnelSession() override;

    /// Sends the first "TCP.Socket.Receive" and starts both pumps. Does not block. Throws what
    /// sending throws.
    void start();
    /// Closes the local socket and the poll timer without running any handler (the mapping is
    /// stopping and its thread is gone). Does not throw.
    void abandon() noexcept;

private:
    TCPTunnelSession(Korvanta::RPC::Client& client, const Korvanta::RPC::RemoteId& id,
                     boost::asio::io_context& context, Socket local);

    void readLocal(std::shared_ptr<TCPTunnelSession> self);
    void waitForSendBacklog(std::shared_ptr<TCPTunnelSession> self);
    void forgetAnsweredSends();
    void pollRemote(std::shared_ptr<TCPTunnelSession> self);
    void writeLocal(std::shared_ptr<TCPTunnelSession> self, std::shared_ptr<std::string> bytes);
    void armPoll(std::shared_ptr<TCPTunnelSession> self);
    void closeLocal() noexcept;

    Socket mLocal;
    boost::asio::steady_timer mPoll;
    boost::asio::steady_timer mBacklogPoll;
    std::optional<Korvanta::RPC::Future<std::string>> mPendingReceive;
    /// The sends not answered yet, oldest first, each with what it counts toward the backlog.
    std::deque<std::pair<Korvanta::RPC::Future<void>, std::size_t>> mUnansweredSends;
    std::size_t mSendBacklog = 0;
    std::vector<char> mBuffer;
};

} // namespace API
