#pragma once

// The requests of a traffic server's IPv6 service. IPv6.AddIPv6Protocol applies to the port the
// protocol is made on; the others to the protocol itself. Address lists come in full notation,
// each address followed by a slash and its prefix length.

#include <string>
#include <vector>

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace IPv6 {

/// A new IPv6 protocol on the port.
struct AddIPv6Protocol : ObjectRequest<RPC::RemoteId()> {};
/// The link-local address, in full notation without a prefix length.
struct GetLinkLocalIP : ObjectRequest<std::string()> {};
/// The manual, autoconfigured and DHCPv6 addresses.
struct GetManualIPs : ObjectRequest<std::vector<std::string>()> {};
struct GetStatelessIPs : ObjectRequest<std::vector<std::string>()> {};
struct GetDHCPIPs : ObjectRequest<std::vector<std::string>()> {};
/// Adds a manual address with its prefix length; removes one (the text as given); removes all.
struct AddManualIP : ObjectRequest<void(std::string, int)> {};
struct RemoveManualIP : ObjectRequest<void(std::string)> {};
struct ClearManualIPs : ObjectRequest<void()> {};
/// The manual gateway; an empty text when none is set.
struct GetGateway : ObjectRequest<std::string()> {};
struct SetGateway : ObjectRequest<void(std::string)> {};
/// The routers the port has learned.
struct GetRouters : ObjectRequest<std::vector<std::string>()> {};
/// Runs stateless address autoconfiguration.
struct StatelessAutoconfiguration : ObjectRequest<void()> {};
/// The MAC address of a neighbour: always by discovery, or from the neighbour cache first.
struct NeighborDiscovery : ObjectRequest<std::string(std::string)> {};
struct Resolve : ObjectRequest<std::string(std::string)> {};
/// The source address the port's stack would use for a destination.
struct SelectSourceAddress : ObjectRequest<std::string(std::string)> {};

} // namespace IPv6
} // namespace Communication
} // namespace Korvanta
