#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "Proxy.h"
#include "ServerRequestSender.h"

namespace Korvanta {
namespace RPC {
class Client;
} // namespace RPC
} // namespace Korvanta

namespace API {

class Packetvane;
class TrystwellServiceInfo;
class UserMobile;
class WirelessEndpoint;

/// One connected wireless-endpoint hub: owns the connection (on which every endpoint and every
/// object on an endpoint sends its requests), the endpoint registry (one endpoint per device
/// identifier), the hub's users and its service information, and turns the hub's errors into API
/// exceptions once initialised. Only the root creates and removes it. Used from the interpreter's
/// threads, one call at a time.
class Trystwell : public AbstractObject, public ServerRequestSender, public proxy::Proxiable<Trystwell>
{
public:
    class Impl;

    /// Connects to host:port (the low 16 bits of the port) within the timeout (nanoseconds, in
    /// whole seconds; under one second means 10 s), fetches the hub's command list and creates
    /// the service information. Blocks while connecting. Throws
    /// Korvanta::RPC::Client::ConnectionTimeout or ConnectionError when no connection is made,
    /// Korvanta::RPC::MessageProtocol::MessageClient::ConnectionError when the hub closes before its command
    /// list, and the other errors of the command-list request, untranslated.
    Trystwell(Packetvane& root, const std::string& host, int port, int64_t timeout);
    /// Drops whatever Finalize() did not, closing the connection last. Blocks while the
    /// connection closes; does not throw.
    ~Trystwell() override;

    /// Registers "Timestamp" and installs the translation of the hub's errors. Does not block;
    /// may throw std::bad_alloc.
    bool Initialize() override;
    /// Puts the client's default error handling back, drops the endpoints (each sends
    /// "MobileDevice.Destroy" without waiting), the users and the service information; the
    /// connection closes with the destructor. Does not block; does not throw.
    bool Finalize() override;

    /// The hub's clock ("TWDaemon.GetCurrentTimestamp"), nanoseconds since the epoch in the hub's
    /// own time. Blocks on the hub; throws the hub's translated errors (TrystwellUnreachable
    /// after the connection was lost).
    int64_t TimestampGet() const;

    /// The connection (the hub keeps it); the hub's own requests, which name no object, go out
    /// as the hub's (send<Req>()). Does not block; throws std::logic_error after Finalize().
    Korvanta::RPC::Client& getClient() const override;

    /// Refreshes every result object below the hub through the root's batched refresh. Blocks on
    /// the hub; throws its translated errors.
    void ResultsRefreshAll();

    /// The registered endpoint of the device identifier, created (one "MobileDevice.Create" with
    /// the identifier and this user's identity) when there is none. Blocks on the hub; throws
    /// the hub's translated refusal (ConfigError for an identifier the hub does not know), and
    /// nothing is registered then.
    WirelessEndpoint* DeviceGet(std::string identifier);

    /// Discovers the endpoints the hub holds for this user ("TWDaemon.GetDevices"), registers
    /// those not yet held (one "MobileDevice.DeviceIdGet" each) and returns every registered
    /// endpoint, by identifier. Blocks on the hub; throws its translated errors (endpoints
    /// registered before the error stay registered).
    std::vector<WirelessEndpoint*> DeviceListGet();

    /// Releases the endpoint when it is the one registered under its identifier (it sends
    /// "MobileDevice.Destroy" without waiting, with everything on it); does nothing for an
    /// endpoint not registered here (another hub's included). Does not block; throws
    /// ReentrantCall when refused (nothing is released then).
    void DeviceDestroy(WirelessEndpoint& endpoint);

    /// The hub's device count ("TWDaemon.GetDeviceListSize"). Blocks on the hub; throws its
    /// translated errors.
    int64_t DeviceListLengthGet() const;

    /// The identifiers registered at the hub ("TWDaemon.GetRegisteredDeviceIdentifiers").
    /// Blocks on the hub; throws its translated errors.
    std::vector<std::string> DeviceIdentifiersGet() const;

    /// Starts the endpoints together ("TWDaemon.StartMobileDevices" with their handles in list
    /// order, also for an empty list); returns the start instant in the hub's clock. Blocks on
    /// the hub. Throws PrivateExceptions::NotImplemented "Unable to start Wireless Endpoints
    /// across multiple Trystwells" when an endpoint belongs to another hub, std::invalid_argument
    /// for a null endpoint (both before anything is sent), and the hub's translated errors.
    int64_t DevicesStart(const std::vector<WirelessEndpoint*>& endpoints);

    /// DevicesStart of every endpoint below the hub, in creation order. Blocks and throws as
    /// DevicesStart.
    int64_t DevicesStartAll();

    /// WirelessEndpoint::Prepare() (PrepareAsync()) of each endpoint in list order, stopping at
    /// the first error, which passes. Blocks as those; throws what they throw, and ReentrantCall
    /// when any endpoint named is refused (before the first request: nothing is sent then).
    void DevicesPrepare(const std::vector<WirelessEndpoint*>& endpoints);
    void DevicesPrepareAsync(const std::vector<WirelessEndpoint*>& endpoints);

    /// The service information (the hub keeps it). Does not block; throws std::logic_error after
    /// Finalize().
    TrystwellServiceInfo* ServiceInfoGet();

    /// Replaces the user list with a fresh report ("TWDaemon.GetUsers"): one UserMobile per
    /// endpoint identifier and user name, identifiers ascending; the users of the previous call
    /// are gone first. Blocks on the hub; throws its translated errors (the list is empty then).
    std::vector<UserMobile*> UsersGet();

private:
    Impl& impl() const;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
