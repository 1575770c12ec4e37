#pragma once

// The requests of a traffic server's telnet client service. Telnet.Client.Create applies to the
// port the client is made on, the others to the client itself. Texts travel unchanged.

#include <string>
#include <vector>

#include "RangedValue.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace Telnet {

/// A TCP port as the client side checks it: 1 or more.
using PortNumber = RangedValue<int, 1, 2147483647>;

namespace Client {

struct Destroy;
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
/// Received bytes, then transmitted bytes.
struct GetByteCounters : ObjectRequest<std::vector<long long>()> {};
struct SetRemoteAddress : ObjectRequest<void(std::string)> {};
struct GetRemoteAddress : ObjectRequest<std::string()> {};
struct SetRemotePort : ObjectRequest<void(int)> {};
struct GetRemotePort : ObjectRequest<int()> {};
struct SetLocalPort : ObjectRequest<void(int)> {};
struct GetLocalPort : ObjectRequest<int()> {};
struct Open : ObjectRequest<void()> {};
struct Send : ObjectRequest<void(std::string)> {};
struct Receive : ObjectRequest<std::string()> {};
struct Close : ObjectRequest<void()> {};
/// The state as the server numbers it (1 CLOSED ... 11 TIME_WAIT).
struct GetConnectionState : ObjectRequest<int()> {};

} // namespace Client
} // namespace Telnet
} // namespace Communication
} // namespace Korvanta
