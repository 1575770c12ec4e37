#ifndef KORVANTA_RPC_CLOSEONEXEC_H
#define KORVANTA_RPC_CLOSEONEXEC_H

// Sockets whose descriptors carry close-on-exec from the moment they exist: a program that
// another thread of the process starts (a fork, a shell command, a child that keeps the parent's
// descriptors) never inherits a connection or a listening port of the library.

#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

namespace Korvanta {
namespace RPC {

/// Opens the closed `socket` for `protocol` with close-on-exec set. Does not block. Throws
/// boost::system::system_error "open: <reason>" when no descriptor can be made.
void OpenCloseOnExec(boost::asio::ip::tcp::socket& socket, const boost::asio::ip::tcp& protocol);
/// The same for an acceptor.
void OpenCloseOnExec(boost::asio::ip::tcp::acceptor& acceptor, const boost::asio::ip::tcp& protocol);

/// Takes the next connection waiting on the listening `acceptor` into the closed `socket`, with
/// close-on-exec set. Does not block (the acceptor is switched to non-blocking mode): returns
/// boost::asio::error::would_block when no connection waits, the system's error when the accept
/// fails, and success otherwise. Never throws.
boost::system::error_code AcceptCloseOnExec(boost::asio::ip::tcp::acceptor& acceptor,
                                            boost::asio::ip::tcp::socket& socket) noexcept;

/// True when the accept error only means that no connection can be taken at this moment (none
/// waits, or the one that waited went away): the caller waits for the next one. Never throws.
bool AcceptCanWait(const boost::system::error_code& error) noexcept;

} // namespace RPC
} // namespace Korvanta

#endif
