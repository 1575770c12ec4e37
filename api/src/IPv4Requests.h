#pragma once

// The requests of a traffic server's IPv4 service. IPv4.AddIPv4Protocol applies to the port the
// protocol is made on; the others to the protocol itself.

#include <string>

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace IPv4 {

/// A new IPv4 protocol on the port.
struct AddIPv4Protocol : ObjectRequest<RPC::RemoteId()> {};
/// The port's address, as text.
struct SetIP : ObjectRequest<void(std::string)> {};
struct GetIP : ObjectRequest<std::string()> {};
/// The port's netmask, as dotted text.
struct SetNetmask : ObjectRequest<void(std::string)> {};
struct GetNetmask : ObjectRequest<std::string()> {};
/// The port's default gateway.
struct SetGateway : ObjectRequest<void(std::string)> {};
struct GetGateway : ObjectRequest<std::string()> {};
/// The MAC address of an IPv4 address; with the flag 1 the server may answer from its ARP cache,
/// with 0 it sends an ARP request now.
struct ResolveIP : ObjectRequest<std::string(std::string, int)> {};
/// Makes the port send one gratuitous ARP request (reply).
struct SendGratuitousARPRequest : ObjectRequest<void()> {};
struct SendGratuitousARPReply : ObjectRequest<void()> {};

} // namespace IPv4
} // namespace Communication
} // namespace Korvanta
