#pragma once

// The requests of a traffic server's PPP service: the session made on a PPPoE client, and its
// authentication (PAP, CHAP) and network-control protocols (IPCP, IPv6CP), all of which apply to
// the session. Addresses and interface identifiers travel as text both ways.

#include <string>

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace PPP {

/// A new PPP session on top of the PPPoE client.
struct CreateOnTopOfPPPoE : ObjectRequest<RPC::RemoteId()> {};

namespace PAP {
/// The peer identifier and the password, always together.
struct SetConfig : ObjectRequest<void(std::string, std::string)> {};
} // namespace PAP

namespace CHAP {
/// The CHAP secret.
struct SetSecret : ObjectRequest<void(std::string)> {};
} // namespace CHAP

namespace IPv4CP {
/// Opens (closes) IPCP on the session.
struct Open : ObjectRequest<void()> {};
struct Close : ObjectRequest<void()> {};
/// The local IPv4 address.
struct GetLocalIPAddress : ObjectRequest<std::string()> {};
struct SetLocalIPAddress : ObjectRequest<void(std::string)> {};
/// The peer's IPv4 address.
struct GetRemoteIPAddress : ObjectRequest<std::string()> {};
/// Takes the local address the peer offers.
struct SetLocalIPAddressPeerProvided : ObjectRequest<void()> {};
} // namespace IPv4CP

namespace IPv6CP {
/// Opens (closes) IPv6CP on the session.
struct Open : ObjectRequest<void()> {};
struct Close : ObjectRequest<void()> {};
/// The local (the peer's) interface identifier.
struct GetLocalInterfaceId : ObjectRequest<std::string()> {};
struct GetRemoteInterfaceId : ObjectRequest<std::string()> {};
} // namespace IPv6CP

} // namespace PPP
} // namespace Communication
} // namespace Korvanta
