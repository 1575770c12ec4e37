/*
 * Makes and accepts TCP sockets at the system-call level, then hands the raw descriptor to the
 * Boost.Asio object. Close-on-exec is requested in the same call that creates the descriptor, so
 * no other thread can fork and exec between the two. Until `assign` succeeds the descriptor
 * belongs to this code, which closes it on failure; afterwards the Asio object owns it.
 */
#include "CloseOnExec.h"

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/error.hpp>
#include <boost/system/system_error.hpp>

namespace Korvanta {
namespace RPC {

namespace {

int NewDescriptor(const boost::asio::ip::tcp& protocol)
{
    const int descriptor = ::socket(protocol.family(), protocol.type() | SOCK_CLOEXEC, protocol.protocol());
    if (descriptor < 0)
        throw boost::system::system_error(errno, boost::system::system_category(), "open");
    return descriptor;
}

template <class Socket>
void Adopt(Socket& socket, const boost::asio::ip::tcp& protocol, int descriptor)
{
    boost::system::error_code error;
    socket.assign(protocol, descriptor, error);
    // A failed `assign` leaves ownership here, so the descriptor is closed before the throw. The
    // reason is held in `error`, not `errno`, so `close` cannot overwrite it.
    if (error) {
        ::close(descriptor);
        throw boost::system::system_error(error, "open");
    }
}

} // namespace

void OpenCloseOnExec(boost::asio::ip::tcp::socket& socket, const boost::asio::ip::tcp& protocol)
{
    Adopt(socket, protocol, NewDescriptor(protocol));
}

void OpenCloseOnExec(boost::asio::ip::tcp::acceptor& acceptor, const boost::asio::ip::tcp& protocol)
{
    Adopt(acceptor, protocol, NewDescriptor(protocol));
}

boost::system::error_code AcceptCloseOnExec(boost::asio::ip::tcp::acceptor& acceptor,
                                            boost::asio::ip::tcp::socket& socket) noexcept
{
    boost::system::error_code error;
    // A connection that goes away between the readiness and the accept must not block the caller.
    acceptor.non_blocking(true, error);
    if (error)
        return error;
    int descriptor;
    do {
        descriptor = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return boost::system::error_code(errno, boost::system::system_category());
    // `assign` needs the address family, IPv4 or IPv6, which is taken from the listening endpoint.
    // If that lookup fails, `protocol` is not used and the new connection is closed below.
    const boost::asio::ip::tcp protocol =
        acceptor.local_endpoint(error).protocol();
    if (!error)
        socket.assign(protocol, descriptor, error);
    if (error)
        ::close(descriptor);
    return error;
}

bool AcceptCanWait(const boost::system::error_code& error) noexcept
{
    // Other errors, such as running out of descriptors, give false, and so does success.
    return error == boost::asio::error::would_block || error == boost::asio::error::try_again ||
           error == boost::asio::error::connection_aborted || error == boost::asio::error::interrupted;
}

} // namespace RPC
} // namespace Korvanta
