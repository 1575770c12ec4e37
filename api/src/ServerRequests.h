#pragma once

// The requests of a traffic server's Server service (Server.GetInterfaces, ...), sent on the
// server's client with no object identifier of their own.

#include <map>
#include <string>
#include <vector>

#include "PhysicalInterfaceDescriptor.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace Server {

/// The server's physical interfaces, in the server's order.
struct GetInterfaces : Request<std::vector<PhysicalInterfaceDescriptor>()> {};
/// Starts (stops) the given ports together.
struct StartPorts : Request<void(std::vector<RPC::RemoteId>)> {};
struct StopPorts : Request<void(std::vector<RPC::RemoteId>)> {};
/// The server's clock, in nanoseconds since the epoch.
struct GetCurrentTimestamp : Request<long long()> {};
/// Per slot, the names of the client connections that have ports on it.
struct GetUsers : Request<std::map<RPC::RemoteId, std::vector<std::string>>()> {};
/// The kind of service.
struct GetServiceType : Request<std::string()> {};
/// The product series.
struct GetSeries : Request<std::string()> {};
/// The older combined form: type and series in one text, separated by blanks.
struct GetType : Request<std::string()> {};
/// The software version.
struct GetVersion : Request<std::string()> {};
/// The identity of the machine the service runs on.
struct GetMachineId : Request<std::string()> {};
/// The identity of the service instance, stable across its restarts.
struct GetServiceID : Request<std::string()> {};

} // namespace Server
} // namespace Communication
} // namespace Korvanta
