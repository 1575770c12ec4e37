#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "DeviceOsType.h"
#include "Proxy.h"

namespace API {

class NetworkInfo;
class NetworkInfoMonitor;
class WirelessEndpoint;

/// What a wireless endpoint's app reports about its device: battery, operating system, model and
/// given name, asked of the hub on every call with the endpoint's identifier; and the device's
/// network information and network-information monitors, which it owns. Has no object of its own
/// on the hub. Made by the endpoint while it is built; used from one thread at a time.
class DeviceInfo : public AbstractObject, public proxy::Proxiable<DeviceInfo>
{
public:
    class Impl;

    /// Builds the network information, which reads the device at once. Blocks on the hub; throws
    /// what NetworkInfo's constructor throws.
    explicit DeviceInfo(WirelessEndpoint& endpoint);
    ~DeviceInfo() override;

    /// Registers "DeviceBatteryLevel", "DeviceOsType", "DeviceOsVersion", "DeviceType" and
    /// "DeviceGivenName" (each printed by asking the hub). Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Drops the monitors (newest first, each sends its destroy request without waiting), then the
    /// network information. Does not block; does not throw.
    bool Finalize() override;

    // One blocking request each ("MobileDevice.DeviceBatteryLevelGet", "DeviceOsTypeGet",
    // "DeviceOsVersionGet", "DeviceTypeGet", "DeviceGivenNameGet"); each throws the hub's
    // translated errors.
    int64_t BatteryLevelGet() const;
    /// Also throws InvalidEnumException<MobileDevice::OsType> for a value outside its table.
    DeviceOsType OsTypeGet() const;
    std::string OsVersionGet() const;
    std::string TypeGet() const;
    std::string GivenNameGet() const;

    /// The device's network information, the same object for the whole life of this one. Does not
    /// block or throw.
    NetworkInfo* NetworkInfoGet() const;

    /// Makes a monitor on the device ("MobileDevice.NetworkInfoMonitorCreate") and appends it.
    /// Blocks on the hub; throws its translated errors (nothing is added then).
    NetworkInfoMonitor* NetworkInfoMonitorAdd();
    /// The monitors in order of creation (this object keeps them). Does not block; may throw
    /// std::bad_alloc.
    std::vector<NetworkInfoMonitor*> NetworkInfoMonitorGet();
    /// Drops that monitor (its history goes, then "MobileDevice.NetworkInfoMonitorDestroy" is sent
    /// without waiting); a monitor not held here changes nothing. Does not block; does not throw.
    void NetworkInfoMonitorRemove(NetworkInfoMonitor& monitor);

private:
    Impl& impl() const;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
