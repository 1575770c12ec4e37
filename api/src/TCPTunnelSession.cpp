#include "TCPTunnelSession.h"

#include <chrono>
#include <utility>

#include "PacketvanePort.h"
#include "TCPSocketRequests.h"

namespace API {

namespace TCPSocketRequests = Korvanta::Communication::TCP::Socket;

namespace {

/// How often a pending "TCP.Socket.Receive", and a send backlog that holds the local reads, are
/// looked at.
constexpr std::chrono::milliseconds kPollInterval(20);
/// How long a set-up request is waited for before the stop flag is looked at again.
constexpr std::chrono::milliseconds kSetupSlice(20);

/// The value of a set-up request once its reply came; throws SetupAbandoned once `stopping` is set
/// first, and the request's errors.
template <class R>
R Await(Korvanta::RPC::Future<R> reply, const std::atomic<bool>& stopping)
{
    while (reply.wait_for(kSetupSlice) != std::future_status::ready) {
        if (stopping.load())
            throw TCPTunnelSession::SetupAbandoned();
    }
    return reply.get();
}

/// The server-side socket of a set-up that has not finished: destroyed there (not waited for)
/// unless the set-up finished.
class SocketGuard
{
public:
    SocketGuard(Korvanta::RPC::Client& client, const Korvanta::RPC::RemoteId& id) : mSocket(client, id) {}
    ~SocketGuard()
    {
        if (!mReleased)
            mSocket.send_cleanup<TCPSocketRequests::Destroy>();
    }
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;

    void release() noexcept { mReleased = true; }

private:
    const API::Detail::OffTreeSender mSocket;
    bool mReleased = false;
};

} // namespace

std::shared_ptr<TCPTunnelSession> TCPTunnelSession::Open(PacketvanePort& port, boost::asio::io_context& context,
                                                         Socket local, const std::string& remoteAddress,
                                                         int remotePort, const std::atomic<bool>& stopping)
{
    Korvanta::RPC::Client& client = port.getClient();
    // Off the tree: this thread is the tunnel's own, no call of the script's, and must not be
    // refused while the script waits on the port.
    const API::Detail::OffTreeSender onPort(client, port.getRemoteId());
    const Korvanta::RPC::RemoteId id = Await(onPort.send_async<TCPSocketRequests::Create>(), stopping);
    SocketGuard guard(client, id);
    const API::Detail::OffTreeSender socket(client, id);
    Await(socket.send_async<TCPSocketRequests::SetRemotePort>(remotePort), stopping);
    Await(socket.send_async<TCPSocketRequests::SetRemoteAddress>(remoteAddress), stopping);
    Await(socket.send_async<TCPSocketRequests::Open>(), stopping);
    std::shared_ptr<TCPTunnelSession> session(new TCPTunnelSession(client, id, context, std::move(local)));
    guard.release();
    return session;
}

TCPTunnelSession::TCPTunnelSession(Korvanta::RPC::Client& client, const Korvanta::RPC::RemoteId& id,
                                   boost::asio::io_context& context, Socket local)
    : OffTreeSender(client, id),
      mLocal(std::move(local)),
      mPoll(context),
      mBacklogPoll(context),
      mBuffer(kLocalBufferSize)
{
}

TCPTunnelSession::~TCPTunnelSession()
{
    // Off the tree, wherever the connection ends: on the mapping's thread, or in the call that
    // stops the mapping, tears it down or destroys it. That call was admitted, or is the
    // mapping's death, which nothing refuses; a request of the mapping's instead could still be
    // refused by a wait begun since (another thread's, or one that a destroyed mapping lies
    // under), and a refused cleanup would leave the socket on the server.
    send_cleanup<TCPSocketRequests::Destroy>();
    closeLocal();
}

void TCPTunnelSession::start()
{
    mPendingReceive.emplace(send_async<TCPSocketRequests::Receive>());
    std::shared_ptr<TCPTunnelSession> self = shared_from_this();
    readLocal(self);
    pollRemote(self);
}

void TCPTunnelSession::abandon() noexcept
{
    try {
        mPoll.cancel();
        mBacklogPoll.cancel();
    } catch (...) {
    }
    closeLocal();
}

void TCPTunnelSession::closeLocal() noexcept
{
    boost::system::error_code ignored;
    mLocal.close(ignored);
}

void TCPTunnelSession::readLocal(std::shared_ptr<TCPTunnelSession> self)
{
    forgetAnsweredSends();
    if (mSendBacklog + kLocalBufferSize + kSendRequestCost > kSendBacklogBound) {
        // A full read would take the backlog past its bound: leave the bytes in the local socket
        // until the server has answered enough sends.
        waitForSendBacklog(std::move(self));
        return;
    }
    mLocal.async_read_some(boost::asio::buffer(mBuffer),
                           [this, self](const boost::system::error_code& error, std::size_t size) {
                               if (error) {
                                   // The local end of stream, a broken or a closed connection.
                                   send_cleanup<TCPSocketRequests::Shutdown>();
                                   return;
                               }
                               // The reply is only counted, never read, and a send that cannot
                               // be made is dropped: the errors of a send are ignored.
                               try {
                                   Korvanta::RPC::Future<void> reply =
                                       send_async<TCPSocketRequests::Send>(std::string(mBuffer.data(), size));
                                   mUnansweredSends.emplace_back(std::move(reply), size + kSendRequestCost);
                                   mSendBacklog += size + kSendRequestCost;
                               } catch (...) {
                               }
                               readLocal(self);
                           });
}

void TCPTunnelSession::waitForSendBacklog(std::shared_ptr<TCPTunnelSession> self)
{
    mBacklogPoll.expires_after(kPollInterval);
    mBacklogPoll.async_wait([this, self](const boost::system::error_code& error) {
        if (error)
            return; // the mapping is stopping
        if (!mLocal.is_open()) {
            // The remote side ended the connection meanwhile: end the local pump as a failed read.
            send_cleanup<TCPSocketRequests::Shutdown>();
            return;
        }
        readLocal(self);
    });
}

void TCPTunnelSession::forgetAnsweredSends()
{
    // Replies come in the order of the requests; one still missing holds the later ones back.
    while (!mUnansweredSends.empty() &&
           mUnansweredSends.front().first.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        mSendBacklog -= mUnansweredSends.front().second;
        mUnansweredSends.pop_front();
    }
}

void TCPTunnelSession::armPoll(std::shared_ptr<TCPTunnelSession> self)
{
    mPoll.expires_after(kPollInterval);
    mPoll.async_wait([this, self](const boost::system::error_code& error) {
        if (!error)
            pollRemote(self);
    });
}

void TCPTunnelSession::pollRemote(std::shared_ptr<TCPTunnelSession> self)
{
    if (!mPendingReceive)
        return;
    if (mPendingReceive->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        armPoll(self);
        return;
    }
    std::shared_ptr<std::string> bytes;
    try {
        Korvanta::RPC::Future<std::string> reply = std::move(*mPendingReceive);
        mPendingReceive.reset();
        bytes = std::make_shared<std::string>(reply.get());
    } catch (...) {
        // The server failed the receive or the connection is gone: end this connection.
        closeLocal();
        return;
    }
    if (bytes->empty()) {
        // The remote end finished sending; the local program sees the end of the stream.
        boost::system::error_code ignored;
        mLocal.shutdown(Socket::shutdown_send, ignored);
        return;
    }
    writeLocal(self, bytes);
}

void TCPTunnelSession::writeLocal(std::shared_ptr<TCPTunnelSession> self, std::shared_ptr<std::string> bytes)
{
    boost::asio::async_write(mLocal, boost::asio::buffer(*bytes),
                             [this, self, bytes](const boost::system::error_code& error, std::size_t) {
                                 if (error)
                                     return; // the local pump notices the broken connection itself
                                 try {
                                     mPendingReceive.emplace(send_async<TCPSocketRequests::Receive>());
                                 } catch (...) {
                                     closeLocal();
                                     return;
                                 }
                                 pollRemote(self);
                             });
}

} // namespace API
