#pragma once

// The requests of a traffic server's TCP socket service, through which a port mapping relays one
// connection. TCP.Socket.Create applies to the port, the others to the socket. Bytes travel as
// text values of exactly their length (zero bytes included).

#include <string>

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace TCP {
namespace Socket {

struct Destroy;
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct SetRemotePort : ObjectRequest<void(int)> {};
struct SetRemoteAddress : ObjectRequest<void(std::string)> {};
/// The server's port connects to the remote end.
struct Open : ObjectRequest<void()> {};
/// The bytes received since the last reply; empty once the remote end has finished sending.
struct Receive : ObjectRequest<std::string()> {};
struct Send : ObjectRequest<void(std::string)> {};
/// Ends the sending direction towards the remote end.
struct Shutdown : ObjectRequest<void()> {};
struct Destroy : ObjectRequest<void()> {};

} // namespace Socket
} // namespace TCP
} // namespace Communication
} // namespace Korvanta
