/*
 * Splits a received byte stream into frames along two paths that share frame_ for the header
 * check. Uncompressed frames that fit the buffer are handed out in place, as pointers into the
 * bytes between begin_ and end_. Compressed frames and those larger than the buffer are gathered
 * in frame_ and leave through finish(), which decodes them.
 */
#include "FrameReader.h"

#include <algorithm>
#include <cstring>

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

FrameReader::FrameReader() : buffer_(new char[buffer_size]) {}

std::pair<char*, std::size_t> FrameReader::space()
{
    payload_ = nullptr;
    payloadSize_ = 0;
    if (piecewise_) {
        // The rest of the piece offered last, or the next piece of the body.
        if (pieceLeft_ == 0)
            pieceLeft_ = frame_.next_body_chunk().second;
        // The unfilled part is the tail of frame_: with 400 of a 1000-byte piece received, the
        // last 600 bytes are offered.
        return {frame_.data() + frame_.size() - pieceLeft_, pieceLeft_};
    }
    // What is left is at most one incomplete frame: move it to the front.
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    return {buffer_.get() + end_, buffer_size - end_};
}

void FrameReader::received(std::size_t n) noexcept
{
    if (piecewise_) {
        pieceLeft_ -= std::min(n, pieceLeft_);
    } else {
        end_ += n;
    }
}

FrameReader::Status FrameReader::next()
{
    if (piecewise_) {
        if (pieceLeft_ > 0 || !frame_.body_complete())
            return Status::More;
        piecewise_ = false;
        return finish();
    }
    std::size_t const available = end_ - begin_;
    if (available < Message::header_size)
        return Status::More;
    const char* const start = buffer_.get() + begin_;
    std::memcpy(frame_.data(), start, Message::header_size);
    if (!frame_.check_header())
        return Status::Bad;
    std::size_t const total = frame_.total_length();
    if (available >= total) {
        // Only the index moves; the bytes at start stay put until space() shifts the buffer.
        begin_ += total;
        if ((frame_.flags() & Message::compressed_flag) != 0) {
            take_body(start + Message::header_size, total - Message::header_size);
            return finish();
        }
        id_ = frame_.get_id();
        payload_ = start + Message::header_size;
        payloadSize_ = total - Message::header_size;
        return Status::Frame;
    }
    // Even a frame of exactly buffer_size can wait here, because space() moves its start to the
    // front.
    if (total <= buffer_size)
        return Status::More;
    // Too large for the buffer: what has arrived moves into frame_, the rest follows it there.
    pieceLeft_ = take_body(start + Message::header_size, available - Message::header_size);
    // With available below total, every buffered byte belonged to this frame, so nothing of a
    // later one is dropped.
    begin_ = end_ = 0;
    piecewise_ = true;
    return Status::More;
}

std::size_t FrameReader::take_body(const char* data, std::size_t size)
{
    std::size_t left = 0;
    while (size > 0) {
        std::pair<char*, std::size_t> const piece = frame_.next_body_chunk();
        std::size_t const n = std::min(size, piece.second);
        std::memcpy(piece.first, data, n);
        // If 300 bytes go into a 1000-byte piece, 700 remain for space() to offer.
        left = piece.second - n;
        data += n;
        size -= n;
    }
    return left;
}

FrameReader::Status FrameReader::finish()
{
    if (!frame_.decode_body())
        return Status::Bad;
    id_ = frame_.get_id();
    payload_ = frame_.payload_data();
    payloadSize_ = frame_.payload_size();
    return Status::Frame;
}

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta
