#ifndef KORVANTA_RPC_WRITEQUEUE_H
#define KORVANTA_RPC_WRITEQUEUE_H

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>
#include <boost/system/error_code.hpp>

#include "Message.h"

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

/// Frames waiting to be written to one socket, oldest first. With one write in flight at a
/// time, the frames queued meanwhile leave together in the next write (one gathering system
/// call instead of one per frame), still in the order in which they were queued.
/// Used by one thread at a time.
class WriteQueue {
public:
    /// Appends a frame. True when no write is in flight, so the caller starts one with
    /// write(). Throws only std::bad_alloc.
    bool push(Message frame)
    {
        queue_.push_back(std::move(frame));
        return inFlight_ == 0;
    }

    /// Queues a frame whose first `sent` bytes have left already (written by another road
    /// while the queue was idle); the next write starts after them. Only when idle().
    /// Throws only std::bad_alloc.
    void push_started(Message frame, std::size_t sent)
    {
        queue_.push_back(std::move(frame));
        frontSent_ = sent;
    }

    /// Writes queued frames: each batch first as far as the socket takes it at once (no
    /// completion handler, no trip through the event loop), the rest of a batch with an
    /// asynchronous write whose completion goes to `handler` (error_code, bytes). The socket
    /// must be in non-blocking mode for the first step, else every batch goes asynchronously.
    /// An error of the first step is left to the asynchronous write to report. Only when
    /// frames wait and none is in flight. Non-blocking; throws only std::bad_alloc.
    template <class Socket, class Handler>
    void write(Socket& socket, Handler&& handler)
    {
        for (;;) {
            next_batch();
            if (!socket.non_blocking())
                break;
            boost::system::error_code ec;
            std::size_t const n = socket.write_some(buffers_, ec);
            if (ec || n < batchSize_) {
                consume(ec ? 0 : n);
                break;
            }
            if (!written())
                return;
        }
        boost::asio::async_write(socket, buffers_, std::forward<Handler>(handler));
    }

    /// A write is in flight (its completion has not come yet). Never throws.
    bool in_flight() const noexcept { return inFlight_ != 0; }

    /// No write in flight and nothing queued. Never throws.
    bool idle() const noexcept { return inFlight_ == 0 && queue_.empty(); }

    /// The write in flight has completed: drops its frames. True when more frames wait.
    /// Never throws.
    bool written() noexcept
    {
        for (; inFlight_ > 0; --inFlight_)
            queue_.pop_front();
        frontSent_ = 0;
        return !queue_.empty();
    }

private:
    // Marks the frames at the front (at least one, up to a budget) as in flight and fills
    // buffers_ with them.
    const std::vector<boost::asio::const_buffer>& next_batch()
    {
        buffers_.clear();
        std::size_t bytes = 0;
        for (const Message& frame : queue_) {
            if (!buffers_.empty() && (bytes + frame.size() > batchBytes || buffers_.size() == batchFrames))
                break;
            std::size_t const skip = buffers_.empty() ? frontSent_ : 0;
            buffers_.emplace_back(frame.data() + skip, frame.size() - skip);
            bytes += frame.size() - skip;
        }
        inFlight_ = buffers_.size();
        batchSize_ = bytes;
        return buffers_;
    }

    // Drops the first n bytes of the batch's buffers (written already).
    void consume(std::size_t n)
    {
        std::size_t done = 0;
        while (done < buffers_.size() && n >= buffers_[done].size())
            n -= buffers_[done++].size();
        buffers_.erase(buffers_.begin(), buffers_.begin() + static_cast<std::ptrdiff_t>(done));
        if (!buffers_.empty())
            buffers_.front() += n;
    }

    static constexpr std::size_t batchBytes = 256 * 1024;
    static constexpr std::size_t batchFrames = 64;  // as many as one gathering call takes

    std::deque<Message> queue_;  // the first inFlight_ frames are being written
    std::size_t inFlight_ = 0;
    std::size_t frontSent_ = 0;  // bytes of the front frame that left before it was queued
    std::vector<boost::asio::const_buffer> buffers_;
    std::size_t batchSize_ = 0;
};

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta

#endif
