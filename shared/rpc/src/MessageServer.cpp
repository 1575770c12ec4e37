#include "MessageServer.h"

#include <chrono>
#include <memory>

#include <boost/asio/error.hpp>
#include <boost/system/system_error.hpp>

#include "CloseOnExec.h"
#include "Logger.h"
#include "MessageSession.h"

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

namespace {
constexpr int listenBacklog = 128;
// After a failed accept (for instance no file descriptor left) accepting resumes after this
// pause instead of never, so the listener does not go deaf for good.
constexpr std::chrono::milliseconds acceptRetryDelay(100);
} // namespace

MessageServer::MessageServer(boost::asio::io_context& loop, unsigned short port,
                             AbstractMessageSession::MessageHandler& handler)
    : MessageServer(loop, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::any(), port), handler)
{
}

MessageServer::MessageServer(boost::asio::io_context& loop, const boost::asio::ip::tcp::endpoint& endpoint,
                             AbstractMessageSession::MessageHandler& handler, ListeningFunction listening)
    : loop_(loop), acceptor_(loop), handler_(handler), retryTimer_(loop)
{
    open(endpoint);
    if (listening)
        listening(acceptor_.local_endpoint().port());
    start_accept();
    run();
}

MessageServer::~MessageServer()
{
    boost::system::error_code ignored;
    acceptor_.close(ignored);
}

void MessageServer::open(const boost::asio::ip::tcp::endpoint& endpoint)
{
    OpenCloseOnExec(acceptor_, endpoint.protocol());
    acceptor_.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(listenBacklog);
}

void MessageServer::run()
{
    try {
        boost::system::error_code ec;
        loop_.run(ec);
        if (ec)
            throw boost::system::system_error(ec);
    } catch (...) {
        // Handlers still queued refer to this listener and its sessions: the loop must never
        // run them once this object is gone.
        loop_.stop();
        throw;
    }
}

void MessageServer::start_accept()
{
    KORVANTA_LOG(Logging::TRACE) << "MessageServer::start_accept";
    auto session = std::make_shared<MessageSession>(loop_, sessions_, handler_);
    // Accepted by accept4 once a connection waits, so that its socket is close-on-exec at once.
    acceptor_.async_wait(boost::asio::ip::tcp::acceptor::wait_read, [this, session](boost::system::error_code ec) {
        if (!ec) {
            ec = AcceptCloseOnExec(acceptor_, session->socket());
            if (AcceptCanWait(ec)) {
                start_accept();
                return;
            }
        }
        if (!ec) {
            handler_.notifySessionCreated(*session);
            session->start();
            start_accept();
            return;
        }
        KORVANTA_LOG(Logging::CRITICAL) << "MessageServer::start_accept ERROR: " << ec.message();
        if (ec == boost::asio::error::operation_aborted || !acceptor_.is_open())
            return;
        retryTimer_.expires_after(acceptRetryDelay);
        retryTimer_.async_wait([this](const boost::system::error_code& waited) {
            if (!waited && acceptor_.is_open())
                start_accept();
        });
    });
}

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta
