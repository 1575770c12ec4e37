#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio.hpp>


namespace API {

class PacketvanePort;
class TCPTunnelSession;

/// The running part of a TCP port mapping: an I/O context of its own, the socket listening on
/// 127.0.0.1 at the local port, and the mapping's thread, which accepts and relays every connection
/// (TCPTunnelSession). Every socket it makes is close-on-exec. Not an API object; owned by the
/// mapping.
class TCPTunnelServer
{
public:
    /// The longest a stop waits for the mapping's thread.
    static constexpr std::chrono::seconds kStopBound{2};
    /// The pause before accepting again after an accept error.
    static constexpr std::chrono::milliseconds kAcceptRetryDelay{100};

    /// Listens on 127.0.0.1 at `localPort` (address reuse on, backlog 128) and starts the thread.
    /// Blocks while binding. Throws boost::system::system_error naming the failed step, and
    /// std::system_error when the thread cannot start (the listening socket is closed then).
    TCPTunnelServer(PacketvanePort& port, int localPort, std::string remoteAddress, int remotePort);
    /// Stops the thread (bounded by kStopBound), then closes every relayed connection, each
    /// destroying its server-side socket without waiting, off the tree (see TCPTunnelSession):
    /// no wait refuses those cleanups. Does not throw.
    ~TCPTunnelServer();

    TCPTunnelServer(const TCPTunnelServer&) = delete;
    TCPTunnelServer& operator=(const TCPTunnelServer&) = delete;

private:
    void runThread() noexcept;
    void doAccept();
    void onAccept(boost::system::error_code error);
    void stop() noexcept;

    PacketvanePort& mPort;
    int mRemotePort;
    std::string mRemoteAddress;
    std::atomic<bool> mStopping{false};
    boost::asio::io_context mContext;
    boost::asio::ip::tcp::acceptor mAcceptor;
    boost::asio::ip::tcp::socket mAcceptSocket;
    boost::asio::steady_timer mRetry;
    std::vector<std::weak_ptr<TCPTunnelSession>> mSessions;
    std::promise<void> mThreadDone;
    std::thread mThread;
};

} // namespace API
