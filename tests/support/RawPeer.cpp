/*
 * Plays the server side of a framed RPC protocol by hand, one connection at a time. The Pb
 * functions build message bytes from the inside out: tags and varints form fields, fields form
 * nodes, and nodes form lists, replies and errors; Frame() then puts the header in front. In the
 * other direction accept() must come first, then read() fills a ReceivedFrame, whose payload
 * ParseRequest() takes apart. Listener and connection are separate descriptors, each -1 when
 * closed, so one can end while the other goes on.
 */
#include "RawPeer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace pvtest {

namespace Pb {

namespace {

// A protobuf tag: the field number above three bits of wire type. Field 2 with wire type 2 gives
// 0x12.
std::string Field(unsigned number, unsigned wireType)
{
    return Varint((static_cast<std::uint64_t>(number) << 3) | wireType);
}

std::string Delimited(unsigned number, const std::string& bytes)
{
    return Field(number, 2) + Varint(bytes.size()) + bytes;
}

std::string Type(unsigned type)
{
    return Field(1, 0) + Varint(type);
}

// Reads a varint at `pos`, advancing it.
std::uint64_t ReadVarint(const std::string& bytes, std::size_t& pos)
{
    // Seven bits per byte, lowest group first, up to ten bytes: AC 02 gives 0x2C + (2 << 7) = 300.
    std::uint64_t value = 0;
    for (unsigned shift = 0; shift < 64; shift += 7) {
        if (pos >= bytes.size())
            throw std::runtime_error("truncated varint");
        auto const byte = static_cast<unsigned char>(bytes[pos++]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return value;
    }
    throw std::runtime_error("overlong varint");
}

// The length-delimited fields with the given number, in order.
std::vector<std::string> DelimitedFields(const std::string& message, unsigned number)
{
    std::vector<std::string> found;
    std::size_t pos = 0;
    while (pos < message.size()) {
        std::uint64_t const key = ReadVarint(message, pos);
        switch (key & 7) {
        case 0:
            // Read just to move past it; the node's type number is such a field.
            ReadVarint(message, pos);
            break;
        case 2: {
            std::uint64_t const length = ReadVarint(message, pos);
            // Compared with what is left rather than by adding to pos, since a huge length could
            // make the sum wrap around.
            if (length > message.size() - pos)
                throw std::runtime_error("field past the end");
            if ((key >> 3) == number)
                found.push_back(message.substr(pos, length));
            pos += length;
            break;
        }
        default:
            // The node encoders here write just wire types 0 and 2, and the size of any other
            // field is not known to this loop, so it cannot be skipped.
            throw std::runtime_error("unexpected wire type");
        }
    }
    return found;
}

} // namespace

std::string Varint(std::uint64_t value)
{
    std::string bytes;
    // Runs at least once, so that 0 still yields one byte, 00. For 300 the first byte is 0x2C with
    // the continuation bit, AC, followed by 02.
    do {
        unsigned char byte = value & 0x7F;
        value >>= 7;
        if (value != 0)
            byte |= 0x80;
        bytes += static_cast<char>(byte);
    } while (value != 0);
    return bytes;
}

std::string List(const std::vector<std::string>& nodes)
{
    std::string bytes = Type(1);
    for (auto const& node : nodes)
        bytes += Delimited(2, node);
    return bytes;
}

std::string Int32(const std::vector<std::int32_t>& values)
{
    std::string packed;
    // Sign-extended to 64 bits first, as protobuf encodes a negative int32: -1 takes ten bytes,
    // not five.
    for (std::int32_t v : values)
        packed += Varint(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    // An empty array is the type number alone, with no packed field of length zero.
    return Type(2) + (values.empty() ? std::string() : Delimited(3, packed));
}

std::string Int64(const std::vector<std::int64_t>& values)
{
    std::string packed;
    for (std::int64_t v : values)
        packed += Varint(static_cast<std::uint64_t>(v));
    return Type(3) + (values.empty() ? std::string() : Delimited(4, packed));
}

std::string Strings(const std::vector<std::string>& values)
{
    std::string bytes = Type(5);
    // Strings are not packed: each has its own field, so an empty string still counts as an
    // element.
    for (auto const& v : values)
        bytes += Delimited(6, v);
    return bytes;
}

std::string Reply(std::int32_t code, const std::string& value)
{
    return List({Int32({code}), value});
}

std::string Error(const std::vector<std::string>& chain, const std::string& message)
{
    return List({Strings(chain), Strings({message})});
}

Request ParseRequest(const std::string& payload)
{
    std::vector<std::string> const elements = DelimitedFields(payload, 2);
    if (elements.size() != 2)
        throw std::runtime_error("a request is a list of two elements");
    std::vector<std::string> const name = DelimitedFields(elements[0], 6);
    if (name.size() != 1)
        throw std::runtime_error("the command is one string");
    return Request{name[0], elements[1]};
}

} // namespace Pb

// Writes the multi-byte fields high byte first, whatever the host's byte order. The total length
// is not checked against anything, so a test can announce a wrong one.
std::string Header(unsigned version, unsigned flags, unsigned options, std::uint32_t id, std::uint32_t totalLength)
{
    unsigned char const bytes[12] = {
        static_cast<unsigned char>(version),          static_cast<unsigned char>(flags),
        static_cast<unsigned char>(options >> 8),     static_cast<unsigned char>(options),
        static_cast<unsigned char>(id >> 24),          static_cast<unsigned char>(id >> 16),
        static_cast<unsigned char>(id >> 8),           static_cast<unsigned char>(id),
        static_cast<unsigned char>(totalLength >> 24), static_cast<unsigned char>(totalLength >> 16),
        static_cast<unsigned char>(totalLength >> 8),  static_cast<unsigned char>(totalLength),
    };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string Frame(std::uint32_t id, const std::string& payload, unsigned flags)
{
    // The flags are copied into the header without touching the payload; for a compressed frame
    // the caller passes bytes already run through Deflate(). A payload of 5 bytes gives a total
    // length of 17.
    return Header(1, flags, 0, id, static_cast<std::uint32_t>(12 + payload.size())) + payload;
}

std::string Deflate(const std::string& data)
{
    // compressBound() is the worst case, so one call has enough room; compress2() then sets size
    // to the length really used.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

// Needs a header already filled by a read(); the unsigned view avoids sign extension of high
// bytes.
std::uint32_t ReceivedFrame::id() const
{
    auto const* h = reinterpret_cast<const unsigned char*>(header.data());
    return (std::uint32_t(h[4]) << 24) | (std::uint32_t(h[5]) << 16) | (std::uint32_t(h[6]) << 8) | h[7];
}

unsigned ReceivedFrame::flags() const
{
    return static_cast<unsigned char>(header[1]);
}

namespace {

// Also true at the end of the stream or on a socket error, which the following recv() then tells
// apart. A descriptor of -1 is ignored by poll(), so the wait just times out.
bool WaitReadable(int fd, milliseconds timeout)
{
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

} // namespace

RawPeer::RawPeer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname() reads back into address after
    // the bind.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error(std::string("cannot listen: ") + std::strerror(errno));
    }
    port_ = ntohs(address.sin_port);
}

RawPeer::~RawPeer()
{
    closeConnection();
    stopListening();
}

bool RawPeer::accept(milliseconds timeout)
{
    if (listener_ < 0 || !WaitReadable(listener_, timeout))
        return false;
    int const fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return false;
    // The old connection is dropped once the new one is in hand, so a failed accept leaves it
    // usable.
    closeConnection();
    connection_ = fd;
    int const on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // each write leaves at once
    return true;
}

bool RawPeer::readExactly(char* data, std::size_t size, milliseconds timeout)
{
    // One deadline for all the pieces, so data trickling in cannot stretch the wait.
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    while (size > 0) {
        auto const left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !WaitReadable(connection_, left))
            return false;
        ssize_t const n = ::recv(connection_, data, size, 0);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool RawPeer::read(ReceivedFrame& frame, milliseconds timeout)
{
    if (connection_ < 0)
        return false;
    // Header and payload each get the full timeout. A compressed payload is left as it arrived,
    // flag included.
    frame.header.assign(12, '\0');
    if (!readExactly(&frame.header[0], 12, timeout))
        return false;
    auto const* h = reinterpret_cast<const unsigned char*>(frame.header.data());
    std::uint32_t const total = (std::uint32_t(h[8]) << 24) | (std::uint32_t(h[9]) << 16) |
                                (std::uint32_t(h[10]) << 8) | h[11];
    // Checked before the subtraction below, which would wrap for a total under 12, and before
    // memory is reserved for the payload.
    if (total < 12 || total > 104857600)
        return false;
    frame.payload.assign(total - 12, '\0');
    return total == 12 || readExactly(&frame.payload[0], total - 12, timeout);
}

bool RawPeer::write(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t const n = ::send(connection_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool RawPeer::silentFor(milliseconds time)
{
    return connection_ >= 0 && !WaitReadable(connection_, time);
}

bool RawPeer::waitForClose(milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        auto const left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !WaitReadable(connection_, left))
            return false;
        ssize_t const n = ::recv(connection_, buffer, sizeof buffer, 0);
        // A reset or other receive error counts as closed as well as an orderly end.
        if (n <= 0)
            return true;
    }
}

// The listener stays open, so the client can connect again and be taken by accept().
void RawPeer::closeConnection()
{
    if (connection_ >= 0) {
        ::close(connection_);
        connection_ = -1;
    }
}

// An accepted connection is not affected and can still be read and written.
void RawPeer::stopListening()
{
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
    }
}

} // namespace pvtest
