#include "MessageSession.h"

#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "Logger.h"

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
    std::pair<char*, std::size_t> chunk = incoming_.next_body_chunk();
    if (chunk.second == 0) {
        on_read_body(boost::system::error_code());
        return;
    }
    boost::asio::async_read(socket_, boost::asio::buffer(chunk.first, chunk.second),
                            [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                                self->on_read_body(ec);
                            });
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
    const bool idle = writeQueue_.empty();
    writeQueue_.push_back(std::move(frame));
    if (idle)
        write_next();
}

void MessageSession::write_next()
{
    const Message& front = writeQueue_.front();
    boost::asio::async_write(socket_, boost::asio::buffer(front.data(), front.size()),
                             [self = shared_from_this()](const boost::system::error_code& ec, std::size_t n) {
                                 self->on_written(ec, n);
                             });
}

void MessageSession::on_written(const boost::system::error_code& ec, std::size_t)
{
    if (ec) {
        leave();
        return;
    }
    writeQueue_.pop_front();
    if (!writeQueue_.empty())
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
