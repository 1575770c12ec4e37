#include "MessageSession.h"

#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "Logger.h"
#include "ReadNow.h"

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

MessageSession::MessageSession(boost::asio::io_context& loop, SessionList& sessions, MessageHandler& handler)
    : AbstractMessageSession(loop, handler), sessions_(sessions)
{
    KORVANTA_LOG(Logging::TRACE) << "Creating MessageSession";
}

MessageSession::~MessageSession()
{
    KORVANTA_LOG(Logging::TRACE) << "Destroying MessageSession";
}

void MessageSession::start()
{
    boost::system::error_code ec;
    socket_.set_option(boost::asio::socket_base::keep_alive(true), ec);
    // Replies are small and pipelined: none waits for the acknowledgement of the one before.
    // Non-blocking mode lets the loop take what the socket holds (or takes) at once.
    if (!ec)
        socket_.set_option(boost::asio::ip::tcp::no_delay(true), ec);
    if (!ec)
        socket_.non_blocking(true, ec);
    sessions_.insert(shared_from_this());
    if (ec) {
        // The peer reset the connection before it started: nothing to serve.
        leave();
        return;
    }
    read_header();
}

void MessageSession::read_header()
{
    boost::asio::async_read(socket_, boost::asio::buffer(incoming_.data(), Message::header_size),
                            [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                                self->on_read_header(ec);
                            });
}

void MessageSession::on_read_header(const boost::system::error_code& ec)
{
    // check_header() keeps the buffer at the header; the body then grows as it arrives, so a
    // peer that only announces a large frame makes nobody allocate it.
    if (ec || !incoming_.check_header()) {
        leave();
        return;
    }
    read_body();
}

void MessageSession::read_body()
{
    // A request's body usually arrives with its header: it is taken at once, and only a body
    // still on its way is waited for.
    auto self = shared_from_this();
    while (!incoming_.body_complete()) {
        std::pair<char*, std::size_t> chunk = incoming_.next_body_chunk();
        if (!ReadNow(socket_, chunk.first, chunk.second,
                     [self](const boost::system::error_code& ec, std::size_t) { self->on_read_body(ec); }))
            return;
    }
    on_read_body(boost::system::error_code());
}

void MessageSession::on_read_body(const boost::system::error_code& ec)
{
    if (ec) {
        leave();
        return;
    }
    if (!incoming_.body_complete()) {
        read_body();
        return;
    }
    if (!incoming_.decode_body()) {
        leave();
        return;
    }
    const unsigned id = incoming_.get_id();
    std::string payload = incoming_.payload();
    std::weak_ptr<MessageSession> weak = shared_from_this();
    auto reply = [weak, id](std::string bytes) {
        if (std::shared_ptr<MessageSession> self = weak.lock())
            self->write(id, bytes);
    };
    currentRequestId_ = id;
    handler_.handleRequest(*this, payload, std::move(reply));
    read_header();
}

void MessageSession::write(unsigned id, const std::string& payload)
{
    Message frame(payload);
    frame.set_id(id);
    if (writeQueue_.push(std::move(frame)))
        write_next();
}

void MessageSession::write_next()
{
    writeQueue_.write(socket_, [self = shared_from_this()](const boost::system::error_code& ec, std::size_t n) {
        self->on_written(ec, n);
    });
}

void MessageSession::on_written(const boost::system::error_code& ec, std::size_t)
{
    if (ec) {
        leave();
        return;
    }
    if (writeQueue_.written())
        write_next();
}

void MessageSession::leave()
{
    // Both directions may fail for one session (a failed write, later the failed read);
    // the handler hears of the end once.
    if (!left_) {
        left_ = true;
        handler_.notifySessionClosed(*this);
    }
    auto self = shared_from_this();
    sessions_.erase(self);
}

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta
