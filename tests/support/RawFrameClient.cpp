/*
 * Drives the client side of a framed RPC protocol over one TCP socket. request() wraps a command
 * in a frame and passes it to write(); read() takes one whole frame back and inflates it if
 * needed, and replyTo() turns it into text. Replies are taken in arrival order, with no queue and
 * no matching by identifier. The methods share fd_, which is -1 once the connection is closed, and
 * the reading ones wait under a time limit.
 */
#include "RawFrameClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include "RecursiveAttribute.h"
#include "ValueText.h"

namespace pvtest {

namespace {

// The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the higher
// bits. Bytes 00 00 01 2C give 300.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

/// Inflates a zlib stream of at most 100 MiB; false when it is not one.
bool Inflate(const std::string& stream, std::string& out)
{
    // A zlib stream does not state its inflated size, so the buffer starts from a guess and grows
    // fourfold while uncompress() finds it too small: a 100-byte stream gets 464 bytes, then 1856.
    uLongf size = static_cast<uLongf>(stream.size() * 4 + 64);
    for (;;) {
        out.assign(size, '\0');
        int result = uncompress(reinterpret_cast<Bytef*>(&out[0]), &size,
                                reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
        if (result == Z_OK) {
            out.resize(size);
            return true;
        }
        if (result != Z_BUF_ERROR || size > 104857600)
            return false;
        size *= 4;
    }
}

} // namespace

RawFrameClient::RawFrameClient(const std::string& address, unsigned short port, milliseconds timeout)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1)
        throw std::runtime_error("RawFrameClient: not an IPv4 address: " + address);
    // Non-blocking during the connect, so that poll() can bound the wait.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0)
        throw std::runtime_error(std::string("RawFrameClient: socket: ") + std::strerror(errno));
    int result = ::connect(fd_, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    if (result != 0 && errno == EINPROGRESS) {
        pollfd p{fd_, POLLOUT, 0};
        // Becoming writable means just that the attempt has ended; SO_ERROR tells how. If poll()
        // times out, error stays 0 and the failure is reported as ETIMEDOUT.
        int error = 0;
        socklen_t length = sizeof error;
        if (::poll(&p, 1, static_cast<int>(timeout.count())) == 1 &&
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            result = 0;
        else
            errno = error ? error : ETIMEDOUT;
    }
    if (result != 0) {
        // Taken before close(), which may change errno. The destructor does not run when a
        // constructor throws, so the socket is closed here.
        const std::string reason = std::strerror(errno);
        close();
        throw std::runtime_error("RawFrameClient: cannot connect to " + address + ":" + std::to_string(port) + ": " +
                                 reason);
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

RawFrameClient::~RawFrameClient()
{
    close();
}

bool RawFrameClient::write(const std::string& bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (fd_ >= 0 && left > 0) {
        // send() may accept fewer bytes than offered. MSG_NOSIGNAL makes a broken connection an
        // error return instead of a SIGPIPE.
        ssize_t n = ::send(fd_, data, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
}

bool RawFrameClient::request(std::uint32_t id, const std::string& command, const std::string& arguments)
{
    return write(Frame(id, Pb::List({Pb::Strings({command}), arguments})));
}

std::string RawFrameClient::call(std::uint32_t id, const std::string& command, const std::string& arguments)
{
    request(id, command, arguments);
    return replyTo(id);
}

// Uses up the next frame whatever its identifier; one that does not match is not kept for a later
// call.
std::string RawFrameClient::replyTo(std::uint32_t id)
{
    ReceivedFrame frame;
    if (!read(frame))
        return "NO REPLY";
    if (frame.id() != id)
        return "WRONG ID " + std::to_string(frame.id()) + ": " + ReplyText(frame);
    return ReplyText(frame);
}

long RawFrameClient::receive(char* data, std::size_t size, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Recomputed from the fixed deadline, so interrupted calls do not extend the wait.
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return -1;
        ssize_t n = ::recv(fd_, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

bool RawFrameClient::read(ReceivedFrame& frame, milliseconds timeout)
{
    if (fd_ < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string bytes;
    // Starts as the header size and then becomes the frame's total length, which counts the
    // header: a length of 20 leaves 8 bytes to read, and 12 ends the loop.
    std::size_t wanted = 12;
    char chunk[65536];
    while (bytes.size() < wanted) {
        // Asking for no more than this frame needs leaves the bytes of a following one in the
        // socket for the next read().
        long n = receive(chunk, std::min(sizeof chunk, wanted - bytes.size()), deadline);
        if (n <= 0)
            return false;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() == 12 && wanted == 12) {
            wanted = BigEndian32(bytes, 8);
            if (wanted < 12 || wanted > 104857600)
                return false;
        }
    }
    frame.header = bytes.substr(0, 12);
    frame.payload = bytes.substr(12);
    if (frame.flags() & 1) {
        std::string inflated;
        if (!Inflate(frame.payload, inflated))
            return false;
        frame.payload = inflated;
        // The flag now matches the inflated payload, while the length field still counts the
        // compressed bytes.
        frame.header[1] = static_cast<char>(frame.flags() & ~1U);
    }
    return true;
}

bool RawFrameClient::silentFor(milliseconds time)
{
    pollfd p{fd_, POLLIN, 0};
    return fd_ >= 0 && ::poll(&p, 1, static_cast<int>(time.count())) == 0;
}

bool RawFrameClient::waitForClose(milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char chunk[4096];
    for (;;) {
        if (fd_ < 0)
            return false;
        pollfd p{fd_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        // An error such as a connection reset counts as closed too.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            return true;
    }
}

void RawFrameClient::shutdownWrite()
{
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_WR);
}

void RawFrameClient::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        // Lets the destructor call close() again without closing a descriptor that has since been
        // reused.
        fd_ = -1;
    }
}

std::string ReplyText(const ReceivedFrame& frame)
{
    try {
        return ValueText(Korvanta::RPC::Deserialize(frame.payload));
    } catch (const std::exception&) {
        return "UNDECODABLE";
    }
}

} // namespace pvtest
