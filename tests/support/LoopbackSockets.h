#ifndef PV_TESTS_LOOPBACKSOCKETS_H
#define PV_TESTS_LOOPBACKSOCKETS_H

// Plain TCP sockets on loopback addresses for the suites that probe ports: a listener that counts
// the connections made to it, and a port that refuses connections. Header-only.

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace pvtest {

/// A loopback address of its own for this test process (127.77.<n>.<host>), so that suites
/// running in parallel do not meet each other's listeners on fixed ports.
inline std::string ProcessLoopbackAddress(int host)
{
    return "127.77." + std::to_string(static_cast<int>(::getpid() % 250) + 1) + "." + std::to_string(host);
}

/// A bound TCP socket on address:port (0: a free port); listening or not.
class LoopbackSocket {
public:
    LoopbackSocket(const std::string& address, unsigned short port, bool listening)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0)
            throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
            fail("bad address " + address);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            fail("bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno));
        if (listening && ::listen(fd_, 16) != 0)
            fail(std::string("listen: ") + std::strerror(errno));
        socklen_t length = sizeof local;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
        port_ = ntohs(local.sin_port);
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~LoopbackSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    unsigned short port() const { return port_; }

    /// Accepts (and closes) the connections waiting now; returns how many there were.
    int acceptWaiting()
    {
        int count = 0;
        for (int connection; (connection = ::accept(fd_, nullptr, nullptr)) >= 0; ++count)
            ::close(connection);
        return count;
    }

private:
    [[noreturn]] void fail(const std::string& text)
    {
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error(text);
    }

    int fd_ = -1;
    unsigned short port_ = 0;
};

} // namespace pvtest

#endif
