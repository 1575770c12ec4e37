#pragma once

// The requests of a hub's MobileDevice service: one wireless endpoint each, the endpoint's
// identifier first (except Create, which makes that identifier).

#include <cstdint>
#include <string>

#include "CapabilityRecords.h"
#include "NetworkInfoRecords.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace MobileDevice {

/// The state of the app as the hub sends it.
enum class DeviceState : std::int32_t {
    Unavailable = 100,
    Available = 200,
    Reserved = 300,
    Running = 400,
    Starting = 500,
};

/// The log level of the app as the hub sends it.
enum class LogLevel : std::int32_t {
    Debug = 100,
    Info = 200,
    Warning = 300,
    Error = 400,
    Critical = 500,
};

struct Destroy;
/// Makes the hub's object for the device identifier, on behalf of the user identity.
struct Create : Request<RPC::RemoteId(std::string, std::string)>, UndoneBy<Destroy> {};
/// The device identifier of the endpoint.
struct DeviceIdGet : ObjectRequest<std::string()> {};
/// Forgets the endpoint (sent without waiting).
struct Destroy : ObjectRequest<void()> {};
/// The version of the endpoint's app.
struct AppVersionGet : ObjectRequest<std::string()> {};
/// The capabilities of the endpoint's app.
struct CapabilitiesGet : ObjectRequest<CapabilityList()> {};

/// Takes (true) or releases (false) the endpoint's lock.
struct Lock : ObjectRequest<void(bool)> {};
/// Sets the lock state (first) only when the lock is in the state given second.
struct TryLock : ObjectRequest<bool(bool, bool)> {};
struct LockGet : ObjectRequest<bool()> {};
/// The user identity of the lock's owner.
struct LockOwnerGet : ObjectRequest<std::string()> {};
struct LockIsOwner : ObjectRequest<bool()> {};
/// A DeviceState.
struct StateGet : ObjectRequest<std::int32_t()> {};
/// Nanoseconds between heartbeats outside a scenario.
struct GetHeartbeatInterval : ObjectRequest<long long()> {};
struct SetHeartbeatInterval : ObjectRequest<void(long long)> {};
struct GetHeartbeatMaxFailCount : ObjectRequest<long long()> {};
struct SetHeartbeatMaxFailCount : ObjectRequest<void(long long)> {};
struct GetHeartbeatCount : ObjectRequest<long long()> {};
/// Nanoseconds since the epoch of the last heartbeat.
struct GetHeartbeatLastTimestamp : ObjectRequest<long long()> {};
struct LogGet : ObjectRequest<std::string()> {};
struct LogClear : ObjectRequest<void()> {};
/// A LogLevel.
struct LogLevelGet : ObjectRequest<std::int32_t()> {};
struct LogLevelSet : ObjectRequest<void(std::int32_t)> {};

/// The scenario: prepared, started (answering the start instant in the hub's clock), stopped,
/// its results fetched by the hub and cleared.
struct Prepare : ObjectRequest<void()> {};
struct Start : ObjectRequest<long long()> {};
struct Stop : ObjectRequest<void()> {};
struct GetResult : ObjectRequest<void()> {};
struct ClearResult : ObjectRequest<void()> {};
/// The scenario's duration in nanoseconds.
struct ScenarioDurationGet : ObjectRequest<long long()> {};
struct ScenarioDurationSet : ObjectRequest<void(long long)> {};
/// Nanoseconds between heartbeats while a scenario runs (absent from older hubs).
struct GetScenarioHeartbeatInterval : ObjectRequest<long long()> {};
struct SetScenarioHeartbeatInterval : ObjectRequest<void(long long)> {};

/// Device facts, asked on every read. The OS type is an OsType.
enum class OsType : std::int32_t {
    iOS = 100,
    Android = 200,
    OSx = 300,
    Linux = 400,
    Windows = 500,
    Unknown = 900,
};
struct DeviceBatteryLevelGet : ObjectRequest<long long()> {};
struct DeviceOsTypeGet : ObjectRequest<std::int32_t()> {};
struct DeviceOsVersionGet : ObjectRequest<std::string()> {};
struct DeviceTypeGet : ObjectRequest<std::string()> {};
struct DeviceGivenNameGet : ObjectRequest<std::string()> {};
/// The device's network, by hub generation: extended, older, or only the IPv4 address text.
struct NetworkInfoExtendGet : ObjectRequest<NetworkInfoExt()> {};
struct NetworkInfoGet : ObjectRequest<NetworkInfo()> {};
struct DeviceIPv4Get : ObjectRequest<std::string()> {};
struct NetworkInfoMonitorDestroy;
/// Network-information monitors: made under the endpoint (answering the monitor's identifier),
/// then addressed by their own identifier (their history request is NetworkInfoMonitorHistoryGet).
struct NetworkInfoMonitorCreate : ObjectRequest<RPC::RemoteId()>, UndoneBy<NetworkInfoMonitorDestroy> {};
struct NetworkInfoMonitorDestroy : ObjectRequest<void()> {};
struct NetworkInfoMonitorIntervalDurationGet : ObjectRequest<long long()> {};
struct NetworkInfoMonitorIntervalDurationSet : ObjectRequest<void(long long)> {};

} // namespace MobileDevice
} // namespace Communication
} // namespace Korvanta
