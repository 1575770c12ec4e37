#ifndef KORVANTA_RPC_MESSAGESERVER_H
#define KORVANTA_RPC_MESSAGESERVER_H

#include <functional>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include "AbstractMessageSession.h"

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

/// The listener of the serving side: accepts TCP connections and turns each into a
/// MessageSession that reports to the handler. Constructing it runs the event loop.
class MessageServer {
public:
    /// Called with the bound port once the socket listens, before the loop runs.
    using ListeningFunction = std::function<void(unsigned short port)>;

    /// Opens, binds (IPv4 any-address, address reuse on) and listens on `port` with a backlog
    /// of 128, starts accepting, then runs `loop` on the calling thread until it stops.
    /// Blocks until then; throws boost::system::system_error when the socket cannot be
    /// opened, bound or put to listen, and whatever escapes a handler run by the loop (the
    /// loop is then stopped).
    MessageServer(boost::asio::io_context& loop, unsigned short port, AbstractMessageSession::MessageHandler& handler);

    /// The same on the given local address (port 0 picks a free port); `listening` learns
    /// the bound port before the loop runs.
    MessageServer(boost::asio::io_context& loop, const boost::asio::ip::tcp::endpoint& endpoint,
                  AbstractMessageSession::MessageHandler& handler, ListeningFunction listening = ListeningFunction());

    /// Closes the acceptor and releases the references to the sessions (a session with a
    /// read or write pending lives until it ends or the loop is destroyed). Never throws.
    ~MessageServer();

    MessageServer(const MessageServer&) = delete;
    MessageServer& operator=(const MessageServer&) = delete;

    /// Prepares the next session and waits for the next connection. Non-blocking; throws
    /// only std::bad_alloc.
    void start_accept();

private:
    void open(const boost::asio::ip::tcp::endpoint& endpoint);
    void run();

    boost::asio::io_context& loop_;
    boost::asio::ip::tcp::acceptor acceptor_;
    SessionList sessions_;
    AbstractMessageSession::MessageHandler& handler_;
    boost::asio::steady_timer retryTimer_;
};

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta

#endif
