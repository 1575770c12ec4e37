/* The wireless-endpoint hub and its endpoints: the hub connection with its endpoint registry,
 * group start and prepare, users and service information, and the endpoint with its lock,
 * heartbeat, state, log, capabilities and scenario control. Hubs are added and removed through
 * the root, endpoints through their hub, users by the hub's user query; scripts construct and
 * delete none of them. */

%{
#include "Capability.h"
#include "DeviceStatus.h"
#include "LatencyBasicMobile.h"
#include "LatencyDistributionMobile.h"
#include "LogLevel.h"
#include "Trystwell.h"
#include "TrystwellServiceInfo.h"
#include "UserMobile.h"
#include "WirelessEndpoint.h"
%}

/* The hub. */
PV_DOC(API::Trystwell::DeviceListLengthGet, "Returns the number of devices the hub knows. Asks the hub on each call.

:returns: the count (int).")
PV_DOC(API::Trystwell::DeviceGet, "Returns the endpoint of a device identifier (UUID), creating the client's representation of it
on the first call; later calls return the same endpoint.

:param identifier: the device identifier.
:type identifier: str
:returns: the endpoint (WirelessEndpoint), owned by the hub.
:raises ConfigError: when the hub knows no endpoint of that identifier.

Example::

    endpoint = hub.DeviceGet(\"0f6e5a8c-1d2b-4c3e-9f00-123456789abc\")")
PV_DOC(API::Trystwell::DeviceListGet, "Discovers the endpoints the hub holds for this client and returns every endpoint the client
knows at the hub, in identifier order.

:returns: a copy of the list taken now (WirelessEndpointList).")
PV_DOC(API::Trystwell::DeviceDestroy, "Destroys the client's representation of an endpoint and everything created on it; the
endpoint's handles are invalid afterwards. An endpoint the hub does not hold (another hub's included) is
ignored.

:param endpoint: the endpoint.
:type endpoint: WirelessEndpoint")
PV_DOC(API::Trystwell::DeviceIdentifiersGet, "Returns the device identifiers of the endpoints registered at the hub.

:returns: the identifiers (StringList).")
PV_DOC(API::Trystwell::TimestampGet, "Returns the hub's current time in nanoseconds since the epoch, in the hub's own clock: the
reference of the start instants of ``DevicesStart`` and ``WirelessEndpoint.Start``.

:returns: the time (int).")
PV_DOC(API::Trystwell::ServiceInfoGet, "Returns the service information of the hub.

:returns: the service information (TrystwellServiceInfo), owned by the hub.")
PV_DOC(API::Trystwell::UsersGet, "Returns which clients use which endpoints of the hub: one entry per pair of endpoint UUID and
client name. The entries of the previous call are destroyed first.

:returns: the users (UserMobileList).")
PV_DOC(API::Trystwell::ResultsRefreshAll, "Refreshes every result object below the hub in one batch. The endpoints are not asked to send
their results to the hub.")
PV_DOC(API::Trystwell::DevicesStart, "Starts the listed endpoints of this hub together with one request.

:param endpoints: the endpoints, all of this hub.
:type endpoints: WirelessEndpointList
:returns: the start instant in nanoseconds since the epoch, in the hub's clock (int).
:raises TechnicalError: when an endpoint belongs to another hub (nothing is started).

Example::

    hub.DevicesStart(WirelessEndpointList([first, second]))")
PV_DOC(API::Trystwell::DevicesPrepare, "Prepares the listed endpoints one after the other, each waiting like
``WirelessEndpoint.Prepare``; the first error ends the operation.

:param endpoints: the endpoints.
:type endpoints: WirelessEndpointList
:raises ResponseTimeout: when an endpoint does not answer in time.")
PV_DOC(API::Trystwell::DevicesPrepareAsync, "Asks each listed endpoint to prepare and returns at once; a later ``DevicesPrepare`` of the same
endpoints collects the answers.

:param endpoints: the endpoints.
:type endpoints: WirelessEndpointList")
PV_DOC(API::Trystwell::DevicesStartAll, "Starts every endpoint of the hub together, in the order they were made.

:returns: the start instant in nanoseconds since the epoch, in the hub's clock (int).")

/* The hub's service information and users. */
PV_DOC(API::TrystwellServiceInfo::ManagementIPAddressGet, "Returns the hub's management IP addresses. Asks the hub on each call.

:returns: the addresses (StringList).")
PV_DOC(API::TrystwellServiceInfo::ConnectionHostGet, "Returns the host (name or address) given to connect to the hub.

:returns: the host (str).")
PV_DOC(API::TrystwellServiceInfo::ConnectionIPAddressGet, "Returns the IPv4 address the host resolved to when the hub was connected (the host itself when
it did not resolve to one).

:returns: the address (str).")
PV_DOC(API::TrystwellServiceInfo::ConnectionPortNumberGet, "Returns the TCP port given to connect to the hub.

:returns: the port (int).")
PV_DOC(API::UserMobile::NameGet, "Returns the name of the client that uses the endpoint.

:returns: the name (str).")
PV_DOC(API::UserMobile::UUIDGet, "Returns the UUID of the endpoint the client uses.

:returns: the UUID (str).")

/* The endpoint. */
PV_DOC(API::WirelessEndpoint::TrystwellGet, "Returns the hub from which the endpoint was obtained.

:returns: the hub (Trystwell).")
PV_DOC(API::WirelessEndpoint::AppVersionGet, "Returns the version of the endpoint's app. Asks the hub on each call.

:returns: the version (str).")
PV_DOC(API::WirelessEndpoint::DeviceIdentifierGet, "Returns the device identifier: a UUID, unique per instance of the app.

:returns: the identifier (str).")
PV_DOC(API::WirelessEndpoint::CapabilityListGet, "Returns the endpoint's capabilities.

:returns: a copy of the list taken now (CapabilityList).")
PV_DOC(API::WirelessEndpoint::CapabilityGetByName, "Returns the capability of that name.

:param name: the capability name, such as \"IPv6\" (letter case counts).
:type name: str
:returns: the capability (Capability).
:raises ConfigError: when the endpoint has no capability of that name.")
PV_DOC(API::WirelessEndpoint::CapabilityIsSupported, "Tells whether the endpoint has the named capability and it is set: a true flag, a number
above 0 or a non-empty text.

:param name: the capability name.
:type name: str
:returns: True or False.")
PV_DOC(API::WirelessEndpoint::DeviceInfoGet, "Returns the endpoint's device information: battery level, device type, given name, operating
system and network information.

:returns: the device information (DeviceInfo), owned by the endpoint.")
PV_DOC(API::WirelessEndpoint::HeartbeatCountGet, "Returns the number of contact attempts the endpoint made.

:returns: the count (int).")
PV_DOC(API::WirelessEndpoint::HeartbeatIntervalGet, "Returns the nanoseconds between two contact attempts while no scenario runs.

:returns: the interval (int).")
PV_DOC(API::WirelessEndpoint::HeartbeatIntervalSet, "Sets the nanoseconds between two contact attempts while no scenario runs (default 1 s); the
device raises a value below its minimum to that minimum.

:param interval: the interval in nanoseconds.
:type interval: int")
PV_DOC(API::WirelessEndpoint::HeartbeatMaxFailcountGet, "Returns the number of failed contact attempts after which the app considers the link broken.

:returns: the count (int).")
PV_DOC(API::WirelessEndpoint::HeartbeatMaxFailcountSet, "Sets the number of failed contact attempts after which the app considers the link broken and
returns to its initial state.

:param count: the count.
:type count: int")
PV_DOC(API::WirelessEndpoint::HeartbeatTimestampLastGet, "Returns the time of the last contact attempt received, in nanoseconds since the epoch.

:returns: the time (int).")
PV_DOC(API::WirelessEndpoint::Lock, "Locks (True) or unlocks (False) the endpoint. The hub refuses changes of the scenario from a
client that does not hold the lock.

:param lock: True or False (no other value).
:type lock: bool

Example::

    endpoint.Lock(True)")
PV_DOC(API::WirelessEndpoint::LockGet, "Tells whether the endpoint is locked.

:returns: True or False.")
PV_DOC(API::WirelessEndpoint::LockOwnerGet, "Returns the client that holds the lock, as its login name, an at sign and its host name.

:returns: the owner (str).")
PV_DOC(API::WirelessEndpoint::LockIsOwner, "Tells whether this client holds the lock.

:returns: True or False.")
PV_DOC(API::WirelessEndpoint::LockTry, "Sets the lock state only when the endpoint is in the expected lock state now.

:param lock: the wanted state.
:type lock: bool
:param expected: the state the endpoint must be in.
:type expected: bool
:returns: True when the lock was changed.")
PV_DOC(API::WirelessEndpoint::LogGet, "Returns the log messages of the endpoint's app.

:returns: the log (str).")
PV_DOC(API::WirelessEndpoint::LogClear, "Empties the log of the endpoint's app.")
PV_DOC(API::WirelessEndpoint::LogLevelGet, "Returns the log level of the endpoint's app.

:returns: a ``LogLevel_*`` constant (int).
:raises RuntimeError: when the hub reports a level outside the enumeration.")
PV_DOC(API::WirelessEndpoint::LogLevelSet, "Sets the log level of the endpoint's app; a value outside the enumeration is sent as Debug.

:param level: a ``LogLevel_*`` constant.
:type level: int")
PV_DOC(API::WirelessEndpoint::RxTriggerBasicAdd, "Adds a basic trigger to the endpoint, which counts the frames the endpoint receives from one
source address on one UDP source and destination port. Blocks until the hub has made it.

:returns: the trigger (TriggerBasicMobile), owned by the endpoint.

Example::

    trigger = endpoint.RxTriggerBasicAdd()
    trigger.FilterSourceAddressSet('10.0.0.2')
    trigger.FilterUdpSourcePortSet(4096)
    trigger.FilterUdpDestinationPortSet(4097)")
PV_DOC(API::WirelessEndpoint::RxTriggerBasicGet, "Returns the endpoint's basic triggers in the order they were added.

:returns: a copy of the list taken now (TriggerBasicMobileList); the triggers belong to the endpoint.")
PV_DOC(API::WirelessEndpoint::RxTriggerBasicRemove, "Removes a basic trigger from the endpoint (and from the hub), with its results; a trigger of
another endpoint is ignored. A proxy of it, its snapshot or history raises ReferenceError afterwards.

:param trigger: the trigger.
:type trigger: TriggerBasicMobile
:raises ValueError: for None.
:raises TypeError: for an object that is not a TriggerBasicMobile.")
PV_DOC(API::WirelessEndpoint::RxLatencyBasicAdd, "Creates a basic latency analyser on the endpoint.

:returns: the analyser (LatencyBasicMobile), owned by the endpoint.

Example::

    latency = endpoint.RxLatencyBasicAdd()")
PV_DOC(API::WirelessEndpoint::RxLatencyBasicGet, "Returns the endpoint's basic latency analysers in the order they were made.

:returns: a copy of the list taken now (LatencyBasicMobileList).")
PV_DOC(API::WirelessEndpoint::RxLatencyBasicRemove, "Removes a basic latency analyser from the endpoint and destroys it; its handles are refused
afterwards. An analyser the endpoint does not hold is ignored.

:param analyser: the analyser.
:type analyser: LatencyBasicMobile")
PV_DOC(API::WirelessEndpoint::RxLatencyDistributionAdd, "Creates a latency distribution on the endpoint, reading its range from the hub.

:returns: the distribution (LatencyDistributionMobile), owned by the endpoint.")
PV_DOC(API::WirelessEndpoint::RxLatencyDistributionGet, "Returns the endpoint's latency distributions in the order they were made.

:returns: a copy of the list taken now (LatencyDistributionMobileList).")
PV_DOC(API::WirelessEndpoint::RxLatencyDistributionRemove, "Removes a latency distribution from the endpoint and destroys it; its handles are refused
afterwards. A distribution the endpoint does not hold is ignored.

:param distribution: the distribution.
:type distribution: LatencyDistributionMobile")
PV_DOC(API::WirelessEndpoint::ProtocolHttpClientAdd, "Creates an HTTP client on the endpoint; the endpoint's scenario runs its request.

:returns: the client (HTTPClientMobile).

Example::

    client = endpoint.ProtocolHttpClientAdd()
    client.RemoteAddressSet(\"10.0.0.1\")
    client.RemotePortSet(80)")
PV_DOC(API::WirelessEndpoint::ProtocolHttpClientGet, "Returns the endpoint's HTTP clients in the order they were created, as they are now: clients
added or removed later do not show in the list.

:returns: the clients (HTTPClientMobileList).")
PV_DOC(API::WirelessEndpoint::ProtocolHttpClientRemove, "Removes an HTTP client from the endpoint and destroys it with its session information; its
handles are invalid afterwards. A client of another endpoint is ignored.

:param client: the client.
:type client: HTTPClientMobile")
PV_DOC(API::WirelessEndpoint::Prepare, "Has the hub validate the scenario and configure it on the app (needs the lock). Waits for the
answer, or collects the one ``PrepareAsync`` asked for, at most the response time-out: 10 s, or
twice the heartbeat interval (or the scenario heartbeat interval) when that is longer.

:raises ResponseTimeout: when no answer came in time; the request stays pending and the next
    call collects its answer.")
PV_DOC(API::WirelessEndpoint::PrepareAsync, "Asks the hub to prepare the scenario and returns at once, unless a prepare is pending.")
PV_DOC(API::WirelessEndpoint::Start, "Starts the scenario a little in the future, so that the app can fetch it. Waits like
``Prepare``.

:returns: the start instant in nanoseconds since the epoch, in the hub's clock (int).
:raises ResponseTimeout: when no answer came in time.")
PV_DOC(API::WirelessEndpoint::StartAsync, "Asks the hub to start the scenario and returns at once, unless a start is pending.")
PV_DOC(API::WirelessEndpoint::Stop, "Signals the endpoint to stop at its next contact. Waits like ``Prepare``.

:raises UnsupportedFeature: when the hub cannot stop endpoints.
:raises ResponseTimeout: when no answer came in time.")
PV_DOC(API::WirelessEndpoint::StopAsync, "Asks the hub to stop the scenario and returns at once, unless a stop is pending.

:raises UnsupportedFeature: when the hub cannot stop endpoints.")
PV_DOC(API::WirelessEndpoint::ResultGet, "Asks the hub to fetch the endpoint's results and waits like ``Prepare``. Deprecated: the hub
fetches the results after a test by itself.")
PV_DOC(API::WirelessEndpoint::ResultAsyncGet, "Asks the hub to fetch the endpoint's results and returns at once, unless that is pending.
Deprecated.")
PV_DOC(API::WirelessEndpoint::ResultClear, "Clears the results on the hub and on the endpoint.")
PV_DOC(API::WirelessEndpoint::StatusGet, "Returns the state of the endpoint's app.

:returns: a ``DeviceStatus_*`` constant (int).
:raises RuntimeError: when the hub reports a state outside the enumeration.")
PV_DOC(API::WirelessEndpoint::ScenarioDurationGet, "Returns the total duration of the scenario in nanoseconds.

:returns: the duration (int).")
PV_DOC(API::WirelessEndpoint::ScenarioDurationSet, "Sets the total duration of the scenario in nanoseconds; longer than its objects need keeps the
endpoint running.

:param duration: the duration.
:type duration: int")
PV_DOC(API::WirelessEndpoint::ScenarioHeartbeatIntervalGet, "Returns the nanoseconds between contact attempts while a scenario runs; 0 when the hub does not
know it.

:returns: the interval (int).")
PV_DOC(API::WirelessEndpoint::ScenarioHeartbeatIntervalSet, "Sets the nanoseconds between contact attempts while a scenario runs, 0 (none) to one day.

:param interval: the interval.
:type interval: int
:raises UnsupportedFeature: when the hub does not know it.")

namespace API {

/* The enumerations cross as numbers; their constants are among the module's constants. */
%ignore LogLevel::Debug;
%ignore LogLevel::Info;
%ignore LogLevel::Warning;
%ignore LogLevel::Error;
%ignore LogLevel::Critical;
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Critical = 4 };
%ignore DeviceStatus::Unavailable;
%ignore DeviceStatus::Available;
%ignore DeviceStatus::Reserved;
%ignore DeviceStatus::Starting;
%ignore DeviceStatus::Running;
enum class DeviceStatus { Unavailable = 0, Available = 1, Reserved = 2, Starting = 3, Running = 4 };

class TrystwellServiceInfo;
class DeviceInfo;
class TriggerBasicMobile;
class UserMobile;
class WirelessEndpoint;
class LatencyBasicMobile;
class LatencyDistributionMobile;
class HTTPClientMobile;
class StreamMobile;

%nodefaultctor Trystwell;
%nodefaultdtor Trystwell;
class Trystwell : public API::AbstractObject
{
public:
    int64_t DeviceListLengthGet() const;
    API::WirelessEndpoint *DeviceGet(std::string identifier);
    std::vector< API::WirelessEndpoint * > DeviceListGet();
    void DeviceDestroy(API::WirelessEndpoint &endpoint);
    std::vector< std::string > DeviceIdentifiersGet() const;
    int64_t TimestampGet() const;
    API::TrystwellServiceInfo *ServiceInfoGet();
    std::vector< API::UserMobile * > UsersGet();
    void ResultsRefreshAll();
    int64_t DevicesStart(std::vector< API::WirelessEndpoint * > const &endpoints);
    void DevicesPrepare(std::vector< API::WirelessEndpoint * > const &endpoints);
    void DevicesPrepareAsync(std::vector< API::WirelessEndpoint * > const &endpoints);
    int64_t DevicesStartAll();
};

%nodefaultctor TrystwellServiceInfo;
%nodefaultdtor TrystwellServiceInfo;
class TrystwellServiceInfo : public API::ServiceInfo
{
public:
    std::vector< std::string > ManagementIPAddressGet() const;
    std::string ConnectionHostGet() const;
    std::string ConnectionIPAddressGet() const;
    int ConnectionPortNumberGet() const;
};

%nodefaultctor UserMobile;
%nodefaultdtor UserMobile;
class UserMobile : public API::AbstractObject
{
public:
    std::string const &NameGet() const;
    std::string const &UUIDGet() const;
};

%nodefaultctor WirelessEndpoint;
%nodefaultdtor WirelessEndpoint;
class WirelessEndpoint : public API::AbstractObject
{
public:
    API::Trystwell *TrystwellGet();
    std::string AppVersionGet() const;
    std::string DeviceIdentifierGet() const;
    std::vector< API::Capability * > CapabilityListGet() const;
    API::Capability *CapabilityGetByName(std::string const &name) const;
    bool CapabilityIsSupported(std::string const &name) const;
    API::DeviceInfo *DeviceInfoGet() const;
    int64_t HeartbeatCountGet() const;
    int64_t HeartbeatIntervalGet() const;
    void HeartbeatIntervalSet(int64_t interval);
    int64_t HeartbeatMaxFailcountGet() const;
    void HeartbeatMaxFailcountSet(int64_t count);
    int64_t HeartbeatTimestampLastGet() const;
    void Lock(bool lock) const;
    bool LockGet() const;
    std::string LockOwnerGet() const;
    bool LockIsOwner() const;
    bool LockTry(bool lock, bool expected) const;
    std::string LogGet() const;
    void LogClear() const;
    API::LogLevel LogLevelGet() const;
    void LogLevelSet(API::LogLevel level) const;
    API::HTTPClientMobile *ProtocolHttpClientAdd();
    std::vector< API::HTTPClientMobile * > ProtocolHttpClientGet();
    void ProtocolHttpClientRemove(API::HTTPClientMobile &client);
    API::TriggerBasicMobile *RxTriggerBasicAdd();
    std::vector< API::TriggerBasicMobile * > RxTriggerBasicGet();
    void RxTriggerBasicRemove(API::TriggerBasicMobile &trigger);
    API::LatencyBasicMobile *RxLatencyBasicAdd();
    std::vector< API::LatencyBasicMobile * > RxLatencyBasicGet();
    void RxLatencyBasicRemove(API::LatencyBasicMobile &analyser);
    API::LatencyDistributionMobile *RxLatencyDistributionAdd();
    std::vector< API::LatencyDistributionMobile * > RxLatencyDistributionGet();
    void RxLatencyDistributionRemove(API::LatencyDistributionMobile &distribution);
    API::StreamMobile *TxStreamAdd();
    std::vector< API::StreamMobile * > TxStreamGet();
    void TxStreamRemove(API::StreamMobile &stream);
    void Prepare();
    void PrepareAsync();
    int64_t Start();
    void StartAsync();
    void Stop();
    void StopAsync();
    void ResultGet();
    void ResultAsyncGet();
    void ResultClear();
    API::DeviceStatus StatusGet() const;
    int64_t ScenarioDurationGet() const;
    void ScenarioDurationSet(std::int64_t duration) const;
    int64_t ScenarioHeartbeatIntervalGet() const;
    void ScenarioHeartbeatIntervalSet(std::int64_t interval);
};

/* The texts of the endpoint app's log level. */
std::string ConvertToString(API::LogLevel level);
API::LogLevel ConvertLogLevelFromString(std::string const &text);

}
