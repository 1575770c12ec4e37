#ifndef KORVANTA_RPC_ABSTRACTMESSAGESESSION_H
#define KORVANTA_RPC_ABSTRACTMESSAGESESSION_H

#include <functional>
#include <memory>
#include <set>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

/// One accepted connection of the serving side: its socket, its session number and the
/// handler to which it reports. Used on the server's loop thread only.
class AbstractMessageSession {
public:
    /// Receives everything the sessions of a server report (implemented by the server).
    class MessageHandler {
    public:
        /// A complete, decoded request frame; `reply` sends one reply frame carrying the
        /// request's message identifier (and drops it once the session is gone).
        virtual void handleRequest(AbstractMessageSession& session, const std::string& payload,
                                   std::function<void(std::string)> reply) = 0;
        /// The session ended (read or write failure, or shut down).
        virtual void notifySessionClosed(AbstractMessageSession& session) = 0;
        /// A connection was accepted and is about to start.
        virtual void notifySessionCreated(AbstractMessageSession& session) = 0;
        virtual ~MessageHandler() = default;
    };

    /// Takes the next session number; the socket is not connected yet. Logs at INFO.
    /// Non-blocking; throws only std::bad_alloc.
    AbstractMessageSession(boost::asio::io_context& loop, MessageHandler& handler);
    /// Closes the socket. Logs at INFO. Never throws.
    virtual ~AbstractMessageSession();

    AbstractMessageSession(const AbstractMessageSession&) = delete;
    AbstractMessageSession& operator=(const AbstractMessageSession&) = delete;

    /// The next session number of the process: 0, 1, 2, ... Thread-safe, never throws.
    static long long getId();

    /// This session's number. Never throws.
    long long id() const noexcept { return id_; }

    /// The message identifier of the request last handed to handleRequest(). Never throws.
    unsigned currentRequestId() const noexcept { return currentRequestId_; }

    /// Shuts the connection down in the given direction(s); errors (such as a socket that
    /// is already closed) are ignored. Non-blocking, never throws.
    void shutdown(boost::asio::socket_base::shutdown_type what) noexcept;

    boost::asio::ip::tcp::socket& socket() noexcept { return socket_; }

protected:
    boost::asio::io_context& loop_;
    boost::asio::ip::tcp::socket socket_;
    MessageHandler& handler_;
    const long long id_;
    unsigned currentRequestId_ = 0;
};

/// The sessions a listener keeps alive between their start and their end.
using SessionList = std::set<std::shared_ptr<AbstractMessageSession>>;

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta

#endif
