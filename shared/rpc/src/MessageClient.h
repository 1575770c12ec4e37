#ifndef KORVANTA_RPC_MESSAGECLIENT_H
#define KORVANTA_RPC_MESSAGECLIENT_H

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Expected.h"
#include "FrameReader.h"
#include "IdTable.h"
#include "Message.h"
#include "WriteQueue.h"

namespace boost {
namespace asio {
class io_context;
} // namespace asio
namespace posix_time {
class time_duration;
} // namespace posix_time
namespace system {
class error_code;
} // namespace system
} // namespace boost

namespace Korvanta {
namespace RPC {

class PendingReply;

namespace MessageProtocol {

/// The socket side of one RPC connection: connects with a deadline, keeps one read outstanding
/// (each takes what the socket holds and serves every frame in it), writes queued frames in
/// order with one write in flight at a time (frames queued meanwhile leave together) and hands
/// each reply to the callback registered under its message identifier. Never reconnects: after a read or write error
/// the socket is closed and every pending one-shot request fails with ConnectionError.
///
/// One-shot requests may be sent from any thread: the frame is queued and the I/O thread woken
/// once for all the frames queued before it gets to them, or, for a caller that is about to wait
/// for its reply while nothing else is queued, written at once on the calling thread. Every
/// other member runs on the thread that runs the I/O context (Create before anything runs it).
class MessageClient : public std::enable_shared_from_this<MessageClient> {
public:
    /// The socket error of a request that was pending when its connection broke.
    /// Not a Korvanta::RPC::Exception: it carries host and port, no chain or message.
    class ConnectionError : public virtual std::exception {
    public:
        /// Non-blocking; throws only std::bad_alloc.
        ConnectionError(const std::string& host_, int port_) : host(host_), port(port_) {}

        /// "ConnectionError". Non-blocking, never throws.
        const char* what() const noexcept override { return "ConnectionError"; }

        std::string host;
        int port;
    };

    /// The connection attempt did not complete within its deadline.
    class ConnectionTimeout : public ConnectionError {
    public:
        /// Non-blocking; throws only std::bad_alloc.
        ConnectionTimeout(const std::string& host_, int port_) : ConnectionError(host_, port_) {}

        /// "ConnectionTimeout". Non-blocking, never throws.
        const char* what() const noexcept override { return "ConnectionTimeout"; }
    };

    /// Receives a reply payload, or the error that replaced it.
    using Callback = std::function<void(Expected<std::string>)>;

    /// Tag that only Create can make, so that the object is always shared and connected.
    class Private {
        friend class MessageClient;
        Private() {}  // user-provided, so that no aggregate initialisation gets round it
    };

    /// Use Create. Never throws beyond std::bad_alloc.
    MessageClient(Private, boost::asio::io_context& io);
    ~MessageClient();

    MessageClient(const MessageClient&) = delete;
    MessageClient& operator=(const MessageClient&) = delete;

    /// Connects to host:port within timeoutSeconds, driving the I/O context on the calling
    /// thread (before anything else runs it), and starts reading. Blocks up to the timeout.
    /// Throws ConnectionTimeout when no connection is made in time (refused, unreachable,
    /// deadline passed) and ConnectionError for every other failure (name resolution; a host text
    /// holding a NUL character resolves to nothing).
    static std::shared_ptr<MessageClient> Create(boost::asio::io_context& io, const std::string& host,
                                                 unsigned short port, int timeoutSeconds);

    /// Frames the payload, registers the callback under the new frame's identifier (in the
    /// persistent map when `persistent`, else as one-shot), queues the frame and returns the
    /// identifier. Any thread for a one-shot request, the I/O thread for a persistent one;
    /// non-blocking. Throws ConnectionError (after an ERROR line) when the socket is closed or
    /// closing, and the errors of framing (payload too long, compression); in both cases
    /// nothing is registered.
    unsigned send(std::string payload, Callback callback, bool persistent);

    /// The same for a one-shot request whose outcome goes straight to `reply` (the reply
    /// payload, or ConnectionError when the connection breaks first): no callback to make.
    /// With `now`, a caller that waits for the reply next writes the frame itself when no other
    /// frame is queued or being written (what the socket does not take at once is left to the
    /// I/O thread). Any thread; non-blocking; throws as the other overload.
    unsigned send(std::string payload, std::shared_ptr<PendingReply> reply, bool now = false);

    /// Fails every pending one-shot request with ConnectionError and closes the socket, as a
    /// broken connection does; for the owner of a loop that has ended. Any thread once the
    /// loop has ended; never throws.
    void abort() noexcept;

    /// Shuts the socket down and closes it; harmless when already closed. I/O thread (or any
    /// thread once the loop has ended); non-blocking; never throws (failures are logged).
    void close();

    /// Lets the frames already queued leave, shuts the sending side down, and once the peer has
    /// closed its side (or a read or write error ends the connection first) closes as close()
    /// does and calls `closed`; at once when the socket is already closed. Replies arriving
    /// meanwhile are delivered. A later call replaces an earlier `closed`.
    /// I/O thread only; non-blocking; throws only std::bad_alloc.
    void close_after_writes(std::function<void()> closed);

    /// Forgets a persistent callback. I/O thread only; non-blocking; never throws.
    void remove_persistent(unsigned id) noexcept;

    /// Host and port as given to Create. Never throw.
    const std::string& host() const noexcept { return host_; }
    int port() const noexcept { return port_; }

private:
    struct Socket;

    void connect(const std::string& host, unsigned short port, const boost::posix_time::time_duration& timeout);
    void read();
    void handle_read(const boost::system::error_code& error, std::size_t n);
    // A one-shot request's recipient: its pending reply, or else its callback.
    struct Waiter {
        std::shared_ptr<PendingReply> reply;
        Callback callback;
    };

    unsigned send_one_shot(std::string payload, Waiter waiter, bool now);
    // Queues the frame, or writes it at once (`now`); under mutex_.
    void queue_frame(Message frame, bool now);
    void flush();
    void write_front();
    void handle_write(const boost::system::error_code& error);
    void handle_error() noexcept;
    void close_socket() noexcept;
    void deliver();
    void stop_sending();
    void finish_close_after_writes();
    [[noreturn]] void throw_closed() const;

    boost::asio::io_context& io_;
    std::string host_;
    int port_ = 0;
    FrameReader reader_;  // one receive serves every frame it holds
    std::map<unsigned, Callback> persistent_;
    std::unique_ptr<Socket> socket_;  // the Asio socket and the connect deadline
    std::function<void()> closedAfterWrites_;  // set while close_after_writes waits for the queue

    // What the calling threads share with the I/O thread. The socket is closed under the lock,
    // so a descriptor written to under it is still this connection's.
    std::mutex mutex_;
    WriteQueue writeQueue_;  // frames queued meanwhile leave together in the next write
    IdTable<Waiter> oneShot_;  // allocates nothing per request once grown
    int descriptor_ = -1;      // the connected socket's, while it is open for sending
    std::atomic<bool> accepting_{false};  // open, and no close has begun (written under the lock)
    bool flushPosted_ = false;  // the I/O thread will look at the queue
};

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta

#endif
