#ifndef KORVANTA_RPC_FRAMEREADER_H
#define KORVANTA_RPC_FRAMEREADER_H

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "Message.h"

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

/// Cuts frames out of the byte stream of one connection. A receive takes as much as the socket
/// holds (up to the buffer's size) and every complete frame in it is handed out in turn, so one
/// system call serves many frames. A frame larger than the buffer is received into its own
/// Message piece by piece, which grows only as its bytes arrive: an announced length costs no
/// memory by itself. Headers are checked and payloads inflated as Message does.
///
/// Use: receive into space(), report the bytes with received(), then call next() until it says
/// More. Used by one thread at a time.
class FrameReader {
public:
    /// What next() found.
    enum class Status {
        Frame,  ///< a complete frame: id() and payload() describe it
        More,   ///< no complete frame left: receive more
        Bad     ///< a header was refused or a payload did not inflate (logged): the stream is broken
    };

    /// Bytes a receive may take at most (a frame up to this size is cut in place).
    static constexpr std::size_t buffer_size = 64 * 1024;

    /// Throws only std::bad_alloc.
    FrameReader();

    /// Where the next receive goes and how much it may take (never empty). Invalidates the
    /// frame last handed out. Non-blocking; throws only std::bad_alloc.
    std::pair<char*, std::size_t> space();

    /// Reports that n bytes (at most the size space() gave) were received. Never throws.
    void received(std::size_t n) noexcept;

    /// Cuts the next complete frame out of the bytes received. Non-blocking; throws only
    /// std::bad_alloc.
    Status next();

    /// The message identifier of the frame next() handed out. Never throws.
    unsigned id() const noexcept { return id_; }

    /// The (inflated) payload of the frame next() handed out; valid until the next call of
    /// space() or next(). Never throw.
    const char* payload_data() const noexcept { return payload_; }
    std::size_t payload_size() const noexcept { return payloadSize_; }
    /// A copy of it. Throws only std::bad_alloc.
    std::string payload() const { return std::string(payload_, payloadSize_); }

private:
    Status finish();
    // Copies body bytes into frame_; returns how much of the last piece is still to receive.
    std::size_t take_body(const char* data, std::size_t size);

    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;  // first byte not cut yet
    std::size_t end_ = 0;    // end of the bytes received
    Message frame_;          // the header being checked; a frame received piecewise or inflated
    bool piecewise_ = false; // the rest of frame_'s body goes straight into frame_
    std::size_t pieceLeft_ = 0;  // bytes at the end of frame_ offered but not received yet
    unsigned id_ = 0;
    const char* payload_ = nullptr;
    std::size_t payloadSize_ = 0;
};

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta

#endif
