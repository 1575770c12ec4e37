/*
 * Builds and reads frames that keep header and payload in one string. Sending compresses the
 * payload if that helps, checks its size and then fills in the header. Receiving validates the
 * header, grows the buffer for the body and finally inflates it. The length in bytes 8 to 11 sets
 * the buffer size while receiving, so the header must be checked before the body is read.
 */
#include "Message.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "Compress.h"
#include "Logger.h"

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

namespace {

std::atomic<unsigned> messageIdCounter{0};

constexpr std::size_t minBodyChunk = 64 * 1024;

unsigned readBigEndian32(char const* p) noexcept
{
    // Going through unsigned char keeps a byte such as 0xFF from being sign-extended over the
    // higher bits.
    auto const* u = reinterpret_cast<unsigned char const*>(p);
    return (static_cast<unsigned>(u[0]) << 24) | (static_cast<unsigned>(u[1]) << 16) |
           (static_cast<unsigned>(u[2]) << 8) | static_cast<unsigned>(u[3]);
}

void writeBigEndian32(char* p, unsigned value) noexcept
{
    p[0] = static_cast<char>((value >> 24) & 0xFF);
    p[1] = static_cast<char>((value >> 16) & 0xFF);
    p[2] = static_cast<char>((value >> 8) & 0xFF);
    p[3] = static_cast<char>(value & 0xFF);
}

} // namespace

Message::Message() : bytes_(header_size, '\0') {}

Message::Message(std::string payload)
{
    bool compressed = false;
    if (payload.size() >= compression_threshold) {
        std::string packed = Compress(payload);
        // A packed form that is no smaller is dropped, and the payload then goes out as given with
        // the flag clear.
        if (packed.size() < payload.size()) {
            payload = std::move(packed);
            compressed = true;
        }
    }
    // The limit applies after compression, so a longer payload passes if its packed form fits;
    // 104857588 plus 12 header bytes is exactly max_total_length.
    if (payload.size() > max_payload_size)
        throw std::runtime_error("Message is too long: " + std::to_string(payload.size()));

    bytes_.reserve(header_size + payload.size());
    bytes_.assign(header_size, '\0');
    bytes_.append(payload);

    bytes_[0] = 1;
    bytes_[1] = static_cast<char>(compressed ? compressed_flag : 0);
    set_id(get_unique_id());
    writeBigEndian32(&bytes_[8], static_cast<unsigned>(bytes_.size()));
}

bool Message::check_header()
{
    auto const version = static_cast<unsigned char>(bytes_[0]);
    if (version != 1) {
        KORVANTA_LOG(Logging::ERROR) << "RPC Error: unsupported version: " << static_cast<unsigned>(version);
        return false;
    }
    if (bytes_[2] != 0 || bytes_[3] != 0) {
        KORVANTA_LOG(Logging::ERROR) << "RPC Error: Unsupported Message options detected.";
        return false;
    }
    std::size_t const total = total_length();
    if (total > max_total_length) {
        KORVANTA_LOG(Logging::ERROR) << "RPC Error: Message exceeds maximum allowed length " << total << "/"
                                     << max_payload_size;
        return false;
    }
    // A smaller length would make decode_header() cut into the header itself.
    if (total < header_size) {
        KORVANTA_LOG(Logging::ERROR) << "RPC Error: Message is shorter than its header: " << total;
        return false;
    }
    // Shrinking with resize() need not release memory, so above 256 KiB a fresh string holding
    // just the header is swapped in.
    if (bytes_.capacity() > 4 * minBodyChunk)
        std::string(bytes_.data(), header_size).swap(bytes_); // let a big earlier frame's memory go
    else
        bytes_.resize(header_size);
    return true;
}

bool Message::decode_header()
{
    if (!check_header())
        return false;
    bytes_.resize(total_length());
    return true;
}

std::pair<char*, std::size_t> Message::next_body_chunk()
{
    std::size_t const total = total_length();
    std::size_t const have = bytes_.size();
    if (have >= total)
        return {nullptr, 0};
    // The buffer at most doubles after the first piece, so an announced length alone reserves
    // little. For a total of 200012 the pieces are 65536, 65548 and 68916 bytes.
    std::size_t const chunk = std::min(total - have, std::max(minBodyChunk, have));
    bytes_.resize(have + chunk);
    return {&bytes_[have], chunk};
}

bool Message::decode_body()
{
    if ((flags() & compressed_flag) == 0)
        return true;
    try {
        // Inflating into a separate string keeps the received frame intact if this throws.
        std::string inflated = Uncompress(payload_data(), bytes_.data() + bytes_.size(), max_payload_size);
        bytes_.resize(header_size);
        bytes_.append(inflated);
        // Clearing the bit makes a second call return early instead of inflating plain data; bytes
        // 8 to 11 keep the length as received.
        bytes_[1] = static_cast<char>(flags() & ~compressed_flag);
        return true;
    } catch (std::exception const& e) {
        KORVANTA_LOG(Logging::CRITICAL) << "RPC Error: Message decompression failed. Reason: " << e.what();
        return false;
    }
}

unsigned Message::get_unique_id() noexcept
{
    return messageIdCounter.fetch_add(1);
}

unsigned Message::get_id() const noexcept
{
    return readBigEndian32(&bytes_[4]);
}

void Message::set_id(unsigned id) noexcept
{
    writeBigEndian32(&bytes_[4], id);
}

std::size_t Message::total_length() const noexcept
{
    return readBigEndian32(&bytes_[8]);
}

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta
