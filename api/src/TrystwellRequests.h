#pragma once

// The requests of a hub's TWDaemon service (TWDaemon.GetDevices, ...), sent on the hub's client
// with no object identifier of their own.

#include <map>
#include <string>
#include <vector>

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace TWDaemon {

/// The hub's clock, in nanoseconds since the epoch.
struct GetCurrentTimestamp : Request<long long()> {};
/// The handles of the endpoints the hub holds for the given user identity.
struct GetDevices : Request<std::vector<RPC::RemoteId>(std::string)> {};
/// The number of devices the hub knows.
struct GetDeviceListSize : Request<long long()> {};
/// The identifiers of the devices registered at the hub.
struct GetRegisteredDeviceIdentifiers : Request<std::vector<std::string>()> {};
/// Starts the given endpoints together; answers their start instant in the hub's clock.
struct StartMobileDevices : Request<long long(std::vector<RPC::RemoteId>)> {};
/// Per endpoint identifier, the names of the clients that use it.
struct GetUsers : Request<std::map<std::string, std::vector<std::string>>()> {};
/// The kind of hub; older hubs answer with series and type in one text, separated by blanks.
struct GetType : Request<std::string()> {};
/// The product series (absent from older hubs).
struct GetSeries : Request<std::string()> {};
/// The software version.
struct GetVersion : Request<std::string()> {};
/// The identity of the machine the hub runs on.
struct GetMachineId : Request<std::string()> {};
/// The identity of the hub instance (absent from older hubs).
struct GetServiceID : Request<std::string()> {};
/// The hub's management addresses.
struct GetManagementIPAddresses : Request<std::vector<std::string>()> {};

} // namespace TWDaemon
} // namespace Communication
} // namespace Korvanta
