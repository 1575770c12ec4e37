#ifndef KORVANTA_RPC_MESSAGE_H
#define KORVANTA_RPC_MESSAGE_H

#include <cstddef>
#include <string>
#include <utility>

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

/// One framed message: the 12 header bytes immediately followed by the payload,
/// in one contiguous byte string.
///
/// Header (multi-byte fields big-endian):
///   byte 0      version, always 1
///   byte 1      flags; bit 0 set when the payload is zlib-compressed
///   bytes 2-3   options, always 0
///   bytes 4-7   message identifier
///   bytes 8-11  total length: 12 plus the payload length as sent
///
/// Reading a frame: read 12 bytes into data(), then either
///   - decode_header(), which sizes the buffer to the announced length, and read
///     the rest into data() + header_size; or
///   - check_header(), then next_body_chunk() and read into the region it returns
///     until body_complete(); the buffer then only grows as bytes arrive;
/// and finally decode_body(). The payload is then payload_data()/payload_size().
/// One Message is used by one thread at a time.
class Message {
public:
    static constexpr std::size_t header_size = 12;
    /// Payloads of this size or larger are offered to zlib.
    static constexpr std::size_t compression_threshold = 10000;
    /// Largest payload (as sent) a frame may carry.
    static constexpr std::size_t max_payload_size = 104857588;
    /// Largest total length a reader accepts.
    static constexpr std::size_t max_total_length = 104857600;
    /// The flag bit of a frame whose payload is zlib-compressed.
    static constexpr unsigned char compressed_flag = 0x01;

    /// A reading buffer: 12 zero bytes. Never throws except std::bad_alloc.
    Message();

    /// Frames the payload: compresses it when that pays off (10000 bytes or more),
    /// draws a fresh identifier and writes the header. Non-blocking; throws
    /// std::runtime_error "Message is too long: <n>" when the payload (after compression)
    /// exceeds max_payload_size, and the errors of Compress.
    explicit Message(std::string payload);

    /// Validates the first 12 bytes and, on success, resizes the buffer to the announced
    /// total length (new bytes zero). On failure logs why and leaves the buffer as it is.
    /// Non-blocking, never throws except std::bad_alloc.
    bool decode_header();

    /// Validates the first 12 bytes like decode_header() and, on success, cuts the buffer to
    /// the header alone so that the body can be received with next_body_chunk().
    /// Non-blocking, never throws.
    bool check_header();

    /// After check_header(): grows the buffer by the next piece of the body (at most as much
    /// as has already been received, at least 64 KiB, never past the announced length) and
    /// returns that region to read into; an empty region once the frame is complete.
    /// Non-blocking; throws only std::bad_alloc.
    std::pair<char*, std::size_t> next_body_chunk();

    /// True when the buffer holds the announced total length. Non-blocking, never throws.
    bool body_complete() const noexcept { return bytes_.size() >= total_length(); }

    /// Restores a received payload: when flag bit 0 is set, inflates it (at most
    /// max_payload_size bytes) and clears the bit. Returns false, after a CRITICAL log line,
    /// only when inflating fails; the buffer is then unchanged. Non-blocking, never throws
    /// except std::bad_alloc.
    bool decode_body();

    /// The process-wide identifier counter: each call returns the next value (starting at 0,
    /// wrapping after 2^32). Thread-safe, non-blocking, never throws.
    static unsigned get_unique_id() noexcept;

    /// The identifier of bytes 4 to 7. Never throws.
    unsigned get_id() const noexcept;
    /// Overwrites bytes 4 to 7 (a reply carries the identifier of its request). Never throws.
    void set_id(unsigned id) noexcept;
    /// The total length of bytes 8 to 11, as announced. Never throws.
    std::size_t total_length() const noexcept;
    /// The flags byte. Never throws.
    unsigned char flags() const noexcept { return static_cast<unsigned char>(bytes_[1]); }

    /// The whole frame (header and payload). Never throws.
    char* data() noexcept { return &bytes_[0]; }
    char const* data() const noexcept { return bytes_.data(); }
    std::size_t size() const noexcept { return bytes_.size(); }
    std::string const& bytes() const noexcept { return bytes_; }

    /// The payload: the bytes from offset 12 to the end. Never throws.
    char const* payload_data() const noexcept { return bytes_.data() + header_size; }
    std::size_t payload_size() const noexcept { return bytes_.size() - header_size; }
    /// A copy of the payload. Throws only std::bad_alloc.
    std::string payload() const { return bytes_.substr(header_size); }

private:
    std::string bytes_;
};

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta

#endif
