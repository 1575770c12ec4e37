#include "TCPTunnelServer.h"

#include <exception>
#include <utility>

#include "CloseOnExec.h"
#include "Logger.h"
#include "TCPTunnelSession.h"

namespace API {

namespace {

/// The address the mapping listens on: this host only.
const char* const kListenAddress = "127.0.0.1";
constexpr int kBacklog = 128;

} // namespace

TCPTunnelServer::TCPTunnelServer(PacketvanePort& port, int localPort, std::string remoteAddress, int remotePort)
    : mPort(port),
      mRemotePort(remotePort),
      mRemoteAddress(std::move(remoteAddress)),
      mAcceptor(mContext),
      mAcceptSocket(mContext),
      mRetry(mContext)
{
    using boost::asio::ip::tcp;
    const tcp::endpoint endpoint(boost::asio::ip::make_address_v4(kListenAddress),
                                 static_cast<unsigned short>(localPort));
    Korvanta::RPC::OpenCloseOnExec(mAcceptor, endpoint.protocol());
    mAcceptor.set_option(tcp::acceptor::reuse_address(true));
    mAcceptor.bind(endpoint);
    mAcceptor.listen(kBacklog);
    doAccept();
    mThread = std::thread(&TCPTunnelServer::runThread, this);
}

TCPTunnelServer::~TCPTunnelServer()
{
    stop();
    // The thread is gone: no handler runs any more. Close the connections still open, then let the
    // context drop the handlers that hold them, which destroys them here, in the script's call.
    for (const std::weak_ptr<TCPTunnelSession>& held : mSessions) {
        if (std::shared_ptr<TCPTunnelSession> session = held.lock())
            session->abandon();
    }
    boost::system::error_code ignored;
    mAcceptor.close(ignored);
    mAcceptSocket.close(ignored);
}

void TCPTunnelServer::stop() noexcept
{
    mStopping.store(true);
    mContext.stop();
    if (!mThread.joinable())
        return;
    // Every handler returns promptly once stopping is set (set-up waits look at it in slices and
    // local writes are asynchronous), so the thread ends well within the bound.
    if (mThreadDone.get_future().wait_for(kStopBound) != std::future_status::ready) {
        KORVANTA_LOG(Korvanta::Logging::WARNING) << "TCP Tunnel: the tunnel thread did not stop in time.";
    }
    try {
        mThread.join();
    } catch (...) {
    }
}

void TCPTunnelServer::runThread() noexcept
{
    while (!mStopping.load()) {
        try {
            mContext.run();
            break;
        } catch (const std::exception& error) {
            KORVANTA_LOG(Korvanta::Logging::WARNING) << "TCP Tunnel: a tunnel handler failed. Reason: " << error.what();
        } catch (...) {
            KORVANTA_LOG(Korvanta::Logging::WARNING) << "TCP Tunnel: a tunnel handler failed.";
        }
    }
    mThreadDone.set_value();
}

void TCPTunnelServer::doAccept()
{
    // The connection is taken by accept4 once one waits, so that its socket is close-on-exec from
    // the start.
    mAcceptor.async_wait(boost::asio::ip::tcp::acceptor::wait_read,
                         [this](const boost::system::error_code& error) { onAccept(error); });
}

void TCPTunnelServer::onAccept(boost::system::error_code error)
{
    if (error == boost::asio::error::operation_aborted || mStopping.load())
        return;
    if (!error) {
        error = Korvanta::RPC::AcceptCloseOnExec(mAcceptor, mAcceptSocket);
        if (Korvanta::RPC::AcceptCanWait(error)) {
            doAccept();
            return;
        }
    }
    if (error) {
        // Accepting stays alive: try again after a short pause.
        KORVANTA_LOG(Korvanta::Logging::WARNING) << "TCP Tunnel: accept failed: " << error.message();
        mRetry.expires_after(kAcceptRetryDelay);
        mRetry.async_wait([this](const boost::system::error_code& waited) {
            if (!waited)
                doAccept();
        });
        return;
    }
    try {
        std::shared_ptr<TCPTunnelSession> session = TCPTunnelSession::Open(
            mPort, mContext, std::move(mAcceptSocket), mRemoteAddress, mRemotePort, mStopping);
        // Forget the connections that have ended.
        std::vector<std::weak_ptr<TCPTunnelSession>> live;
        for (const std::weak_ptr<TCPTunnelSession>& held : mSessions)
            if (!held.expired())
                live.push_back(held);
        live.push_back(session);
        mSessions.swap(live);
        session->start();
    } catch (const TCPTunnelSession::SetupAbandoned&) {
        return;
    } catch (const std::exception& failure) {
        KORVANTA_LOG(Korvanta::Logging::WARNING) << "TCP Tunnel: failed to create a connection to " << mRemoteAddress
                                                 << ":" << mRemotePort << ". Reason: " << failure.what();
    } catch (...) {
        KORVANTA_LOG(Korvanta::Logging::WARNING) << "TCP Tunnel: failed to create a connection to " << mRemoteAddress
                                                 << ":" << mRemotePort << ".";
    }
    mAcceptSocket = boost::asio::ip::tcp::socket(mContext);
    doAccept();
}

} // namespace API
