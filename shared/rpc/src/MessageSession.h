#ifndef KORVANTA_RPC_MESSAGESESSION_H
#define KORVANTA_RPC_MESSAGESESSION_H

#include <cstddef>
#include <memory>
#include <string>

#include <boost/system/error_code.hpp>

#include "AbstractMessageSession.h"
#include "FrameReader.h"
#include "Message.h"
#include "WriteQueue.h"

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

/// One connection of the serving side: reads what the socket holds and hands every request
/// frame in it to the handler in turn, and sends reply frames in the order they are queued, one
/// write in flight at a time (the replies made while one receive's requests are handed over,
/// and those queued during a write, leave together). Several requests of one connection may be in progress at once, since
/// reading goes on as soon as a request has been handed over. Always held by shared pointers;
/// all operations run on the server's loop thread.
class MessageSession : public AbstractMessageSession, public std::enable_shared_from_this<MessageSession> {
public:
    /// A session whose socket is not yet connected. Non-blocking; throws only std::bad_alloc.
    MessageSession(boost::asio::io_context& loop, SessionList& sessions, MessageHandler& handler);
    /// Closes the socket and drops frames still queued. Never throws.
    ~MessageSession() override;

    /// Turns keep-alive and no-delay on and sets the socket non-blocking, enters the session
    /// into the list and starts reading. A socket whose options cannot be set (the peer already
    /// gone) ends the session at once.
    /// Non-blocking; throws only std::bad_alloc.
    void start();

    /// Queues one reply frame carrying `id`. Non-blocking; throws std::runtime_error
    /// "Message is too long: <n>" for a payload above the frame limit (nothing is queued).
    void write(unsigned id, const std::string& payload);

    /// Reports the end to the handler (once) and leaves the list. Never throws except what
    /// the handler throws.
    void leave();

private:
    void read();
    void on_read(const boost::system::error_code& ec, std::size_t n);
    void hand_over();
    void write_next();
    void on_written(const boost::system::error_code& ec, std::size_t n);

    SessionList& sessions_;
    WriteQueue writeQueue_;  // replies queued meanwhile leave together in the next write
    FrameReader reader_;     // one receive serves every request it holds
    bool holdWrites_ = false;  // replies wait until the requests of one receive are handed over
    bool left_ = false;
};

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta

#endif
