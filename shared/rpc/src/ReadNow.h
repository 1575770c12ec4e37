#ifndef KORVANTA_RPC_READNOW_H
#define KORVANTA_RPC_READNOW_H

#include <cstddef>
#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/asio/read.hpp>
#include <boost/system/error_code.hpp>

namespace Korvanta {
namespace RPC {
namespace MessageProtocol {

/// Reads exactly `size` bytes to `data`: first what the socket holds already (no completion
/// handler, no trip through the event loop), the rest asynchronously with its completion to
/// `handler` (error_code, bytes). Returns true when everything was there at once; the handler
/// is then not called. An error of the first step is left to the asynchronous read to report.
/// The socket must be in non-blocking mode for the first step, else everything is read
/// asynchronously. Non-blocking; throws only std::bad_alloc.
template <class Socket, class Handler>
bool ReadNow(Socket& socket, char* data, std::size_t size, Handler&& handler)
{
    std::size_t got = 0;
    if (socket.non_blocking()) {
        boost::system::error_code ec;
        got = socket.read_some(boost::asio::buffer(data, size), ec);
        if (ec)
            got = 0;
        else if (got == size)
            return true;
    }
    boost::asio::async_read(socket, boost::asio::buffer(data + got, size - got), std::forward<Handler>(handler));
    return false;
}

} // namespace MessageProtocol
} // namespace RPC
} // namespace Korvanta

#endif
