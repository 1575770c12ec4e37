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
    read();
}

void MessageSession::read()
{
    // The first attempt is made at once; only a socket with nothing to read waits for more.
    std::pair<char*, std::size_t> const space = reader_.space();
    socket_.async_read_some(boost::asio::buffer(space.first, space.second),
                            [self = shared_from_this()](const boost::system::error_code& ec, std::size_t n) {
                                self->on_read(ec, n);
                            });
}

void MessageSession::on_read(const boost::system::error_code& ec, std::size_t n)
{
    if (ec) {
        leave();
        return;
    }
    reader_.received(n);
    // Replies made while the requests of this read are handed over leave together afterwards.
    holdWrites_ = true;
    FrameReader::Status status;
    while ((status = reader_.next()) == FrameReader::Status::Frame)
        hand_over();
    holdWrites_ = false;
    if (!writeQueue_.idle() && !writeQueue_.in_flight())
        write_next();
    if (status == FrameReader::Status::Bad) {
        leave();
        return;
    }
    read();
}

void MessageSession::hand_over()
{
    const unsigned id = reader_.id();
    std::string payload = reader_.payload();
    std::weak_ptr<MessageSession> weak = shared_from_this();
    auto reply = [weak, id](std::string bytes) {
        if (std::shared_ptr<MessageSession> self = weak.lock())
            self->write(id, bytes);
    };
    currentRequestId_ = id;
    handler_.handleRequest(*this, payload, std::move(reply));
}

void MessageSession::write(unsigned id, const std::string& payload)
{
    Message frame(payload);
    frame.set_id(id);
    if (writeQueue_.push(std::move(frame)) && !holdWrites_)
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
