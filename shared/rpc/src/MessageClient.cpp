#include "MessageClient.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <future>
#include <typeinfo>
#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "CloseOnExec.h"
#include "Demangle.h"
#include "Logger.h"
#include "PendingReply.h"

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

namespace asio = boost::asio;
using boost::system::error_code;

struct MessageClient::Socket {
    explicit Socket(asio::io_context& io) : socket(io), deadline(io) {}

    asio::ip::tcp::socket socket;
    asio::deadline_timer deadline;
};

namespace {

// How long a graceful close waits for the peer to close its side after ours is shut down.
const boost::posix_time::time_duration closeGrace = boost::posix_time::milliseconds(500);

// Logs a failure of one step of close(): "<prefix>caught <type>: <what>".
template <typename Step>
void LogFailureOf(char const* prefix, Step&& step)
{
    try {
        step();
    } catch (std::exception const& e) {
        KORVANTA_LOG(Logging::ERROR) << prefix << "caught " << Demangle(typeid(e).name()) << ": " << e.what();
    } catch (...) {
        KORVANTA_LOG(Logging::ERROR) << prefix << "caught unknown exception";
    }
}

} // namespace

MessageClient::MessageClient(Private, asio::io_context& io) : io_(io), socket_(new Socket(io)) {}

MessageClient::~MessageClient() = default;

std::shared_ptr<MessageClient> MessageClient::Create(asio::io_context& io, const std::string& host,
                                                     unsigned short port, int timeoutSeconds)
{
    try {
        auto client = std::make_shared<MessageClient>(Private(), io);
        client->connect(host, port, boost::posix_time::microseconds(static_cast<long long>(timeoutSeconds) * 1000000));
        return client;
    } catch (ConnectionError const&) {
        throw;
    } catch (...) {
        throw ConnectionError(host, port);
    }
}

void MessageClient::connect(const std::string& host, unsigned short port,
                            const boost::posix_time::time_duration& timeout)
{
    host_ = host;
    port_ = port;

    // The lookup reads the name up to its first NUL: such a text would reach another host than
    // the one it names. It names none.
    if (host.find('\0') != std::string::npos)
        throw ConnectionError(host, port);
    asio::ip::tcp::resolver resolver(io_);
    auto const endpoints =
        resolver.resolve(host, std::to_string(port), asio::ip::resolver_base::address_configured);

    auto self = shared_from_this();
    socket_->deadline.expires_from_now(timeout);
    socket_->deadline.async_wait([self](error_code const& error) {
        if (!error) {
            KORVANTA_LOG(Logging::INFO) << "Connection timeout detected. Closing the socket!";
            error_code ignored;
            self->socket_->socket.close(ignored);
        } else if (error != asio::error::operation_aborted) {
            KORVANTA_LOG(Logging::ERROR) << "Unexpected error_code in connection timeout handler: "
                                         << error.message();
        }
    });

    // Each address in turn, on a socket opened with close-on-exec (a program another thread
    // starts meanwhile must not inherit the connection), until one connects or the deadline closes
    // the socket.
    error_code result = asio::error::host_not_found;
    for (auto const& entry : endpoints) {
        error_code ignored;
        socket_->socket.close(ignored);
        try {
            OpenCloseOnExec(socket_->socket, entry.endpoint().protocol());
        } catch (...) {
            socket_->deadline.cancel(ignored);
            throw;
        }
        result = asio::error::would_block;
        socket_->socket.async_connect(entry.endpoint(), [&result](error_code const& error) { result = error; });
        while (result == asio::error::would_block) {
            error_code runError;
            std::size_t const ran = io_.run_one(runError);
            if (runError)
                throw boost::system::system_error(runError);
            if (ran == 0)
                break;  // nothing left to run: the attempt cannot complete
        }
        if (!result || result == asio::error::would_block || !socket_->socket.is_open())
            break;
    }

    if (!result && socket_->socket.is_open()) {
        KORVANTA_LOG(Logging::TRACE) << "Timer: Connection succeeded. Canceling the timer.";
        socket_->deadline.cancel();
        // Requests are small and pipelined: do not hold one back until the previous is acknowledged.
        // Non-blocking mode lets the I/O thread take what the socket holds (or takes) at once.
        error_code ignored;
        socket_->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        socket_->socket.non_blocking(true, ignored);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            descriptor_ = socket_->socket.native_handle();
            accepting_ = true;
        }
        read();
        return;
    }
    // The attempt may still be in flight when the loop ran dry; its handler refers to `result`.
    error_code ignored;
    socket_->deadline.cancel(ignored);
    socket_->socket.close(ignored);
    while (result == asio::error::would_block && io_.run_one(ignored) != 0) {
    }
    throw ConnectionTimeout(host, port);
}

void MessageClient::read()
{
    // The first attempt is made at once; only a socket with nothing to read waits for more.
    std::pair<char*, std::size_t> const space = reader_.space();
    auto self = shared_from_this();
    socket_->socket.async_read_some(asio::buffer(space.first, space.second),
                                    [self](error_code const& error, std::size_t n) { self->handle_read(error, n); });
}

void MessageClient::handle_read(const error_code& error, std::size_t n)
{
    if (error) {
        handle_error();
        return;
    }
    reader_.received(n);
    // The callers of the replies of this read are woken once all of them are delivered, and once
    // the next read has been tried: on a socket that has nothing more that attempt fails, and
    // where a caller shares the CPU with this thread, it need not wait for the attempt.
    PendingReply::HeldWakeups const held;
    FrameReader::Status status;
    while ((status = reader_.next()) == FrameReader::Status::Frame)
        deliver();
    if (status == FrameReader::Status::Bad)
        handle_error();
    else
        read();
}

void MessageClient::deliver()
{
    unsigned const id = reader_.id();
    try {
        Waiter waiter;
        bool oneShot;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            oneShot = oneShot_.take(id, waiter);
        }
        if (oneShot) {
            if (waiter.reply)
                waiter.reply->set(reader_.payload(), nullptr);
            else
                waiter.callback(Expected<std::string>(reader_.payload()));
        } else {
            auto persistent = persistent_.find(id);
            if (persistent != persistent_.end())
                persistent->second(Expected<std::string>(reader_.payload()));
            else
                KORVANTA_LOG(Logging::ERROR) << "Client received response with unknown message id: " << id;
        }
    } catch (std::exception const& e) {
        KORVANTA_LOG(Logging::ERROR) << "Caught exception from the client callback: " << e.what();
    }
}

void MessageClient::throw_closed() const
{
    KORVANTA_LOG(Logging::ERROR) << "RPC::MessageProtocol::MessageClient: send failed because socket is not open.";
    throw ConnectionError(host_, port_);
}

unsigned MessageClient::send(std::string payload, Callback callback, bool persistent)
{
    if (!persistent)
        return send_one_shot(std::move(payload), Waiter{nullptr, std::move(callback)}, false);
    if (!accepting_.load(std::memory_order_relaxed))
        throw_closed();
    Message frame(std::move(payload));
    unsigned const id = frame.get_id();
    std::unique_lock<std::mutex> lock(mutex_);
    if (!accepting_) {
        lock.unlock();
        throw_closed();
    }
    // After the counter has wrapped an old entry may still hold the identifier; it keeps it.
    persistent_.emplace(id, std::move(callback));
    queue_frame(std::move(frame), false);
    return id;
}

unsigned MessageClient::send(std::string payload, std::shared_ptr<PendingReply> reply, bool now)
{
    return send_one_shot(std::move(payload), Waiter{std::move(reply), nullptr}, now);
}

unsigned MessageClient::send_one_shot(std::string payload, Waiter waiter, bool now)
{
    if (!accepting_.load(std::memory_order_relaxed))
        throw_closed();  // before the frame is made: a closed connection is the error to report
    Message frame(std::move(payload));  // framed (and compressed) outside the lock
    unsigned const id = frame.get_id();
    std::unique_lock<std::mutex> lock(mutex_);
    if (!accepting_) {
        lock.unlock();
        throw_closed();
    }
    // After the counter has wrapped an old entry may still hold the identifier; it keeps it, and
    // the newer request's reply could never be told apart: it fails at once.
    bool const registered = oneShot_.insert(id, std::move(waiter));
    queue_frame(std::move(frame), now);
    lock.unlock();
    if (!registered && waiter.reply)
        waiter.reply->set(std::string(), std::make_exception_ptr(std::future_error(std::future_errc::broken_promise)));
    return id;
}

void MessageClient::queue_frame(Message frame, bool now)
{
    if (now && writeQueue_.idle() && !flushPosted_) {
        // Nothing is ahead of this frame: it leaves from here, without waking the I/O thread.
        // An error is left to the I/O thread's write of the rest, which reports it.
        ssize_t const sent = ::send(descriptor_, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent == static_cast<ssize_t>(frame.size()))
            return;
        writeQueue_.push_started(std::move(frame), sent > 0 ? static_cast<std::size_t>(sent) : 0);
    } else {
        writeQueue_.push(std::move(frame));
    }
    if (!writeQueue_.in_flight() && !flushPosted_) {
        asio::post(io_, [self = shared_from_this()] { self->flush(); });
        flushPosted_ = true;
    }
}

void MessageClient::flush()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        flushPosted_ = false;
    }
    write_front();
}

void MessageClient::write_front()
{
    bool idle;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!writeQueue_.idle() && !writeQueue_.in_flight() && socket_->socket.is_open()) {
            auto self = shared_from_this();
            writeQueue_.write(socket_->socket,
                              [self](error_code const& error, std::size_t) { self->handle_write(error); });
        }
        idle = writeQueue_.idle();
    }
    // Everything may have left at once, without a completion to come: a close waiting for the
    // writes goes on now.
    if (idle && closedAfterWrites_)
        stop_sending();
}

void MessageClient::handle_write(const error_code& error)
{
    if (error) {
        handle_error();
        return;
    }
    bool more;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        more = writeQueue_.written();
    }
    if (more)
        write_front();
    else if (closedAfterWrites_)
        stop_sending();
}

void MessageClient::close_after_writes(std::function<void()> closed)
{
    closedAfterWrites_ = std::move(closed);
    bool open, idle;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        accepting_ = false;  // what is queued now is the last to leave
        open = socket_->socket.is_open();
        idle = writeQueue_.idle();
    }
    if (!open)
        finish_close_after_writes();
    else if (idle)
        stop_sending();
}

void MessageClient::stop_sending()
{
    // A graceful end: the peer reads everything sent so far, then sees the end of the stream and
    // closes its side, which ends the outstanding read (handle_error closes and reports). Closing
    // at once instead would reset the connection if a reply were still unread here, and the peer
    // would lose requests it had not read yet.
    error_code error;
    socket_->socket.shutdown(asio::ip::tcp::socket::shutdown_send, error);
    if (error) {
        handle_error();
        return;
    }
    // A peer that keeps its side open gets a short grace; the connect deadline is free by now.
    auto self = shared_from_this();
    socket_->deadline.expires_from_now(closeGrace);
    socket_->deadline.async_wait([self](error_code const& expired) {
        if (!expired && self->closedAfterWrites_)
            self->handle_error();
    });
}

void MessageClient::finish_close_after_writes()
{
    error_code ignored;
    socket_->deadline.cancel(ignored);
    close();
    std::function<void()> closed;
    closed.swap(closedAfterWrites_);
    if (closed)
        closed();
}

void MessageClient::handle_error() noexcept
{
    std::vector<Waiter> pending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            pending = oneShot_.take_all();
        } catch (std::exception const& e) {
            KORVANTA_LOG(Logging::ERROR) << "MessageClient::handle_error: " << e.what();
        }
        close_socket();
    }
    for (Waiter& waiter : pending) {
        try {
            if (waiter.reply)
                waiter.reply->set(std::string(), std::make_exception_ptr(ConnectionError(host_, port_)));
            else
                waiter.callback(Expected<std::string>::fromException(ConnectionError(host_, port_)));
        } catch (std::exception const& e) {
            KORVANTA_LOG(Logging::ERROR)
                << "MessageClient::handle_error: caught exception from the client callback. Reason: " << e.what();
        } catch (...) {
            KORVANTA_LOG(Logging::ERROR) << "MessageClient::handle_error: caught exception from the client "
                                            "callback. Reason: unknown exception.";
        }
    }
    if (closedAfterWrites_) {
        try {
            finish_close_after_writes();
        } catch (...) {
            KORVANTA_LOG(Logging::ERROR) << "MessageClient::handle_error: the close callback failed";
        }
    }
}

void MessageClient::abort() noexcept
{
    handle_error();
}

void MessageClient::close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    close_socket();
}

void MessageClient::close_socket() noexcept
{
    accepting_ = false;
    descriptor_ = -1;
    auto& socket = socket_->socket;
    if (!socket.is_open())
        return;
    LogFailureOf("MessageClient::close: socket::shutdown: ",
                 [&] { socket.shutdown(asio::ip::tcp::socket::shutdown_both); });
    if (socket.is_open())
        LogFailureOf("MessageClient::close: socket::close: ", [&] { socket.close(); });
    else
        KORVANTA_LOG(Logging::WARNING) << "MessageClient::close: Socket is no longer open after shutdown.";
}

void MessageClient::remove_persistent(unsigned id) noexcept
{
    persistent_.erase(id);
}

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta
