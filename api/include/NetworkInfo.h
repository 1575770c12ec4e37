#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

class DeviceInfo;
class NetworkInterface;
class WirelessEndpoint;

/// The network of a wireless endpoint's device as its app last reported it: the interfaces (which
/// only ever grow: an interface is found again by its name and updated in place) and the SSID and
/// BSSID of its Wi-Fi association. Read when it is built and on every refresh, with the request of
/// the hub's generation: "MobileDevice.NetworkInfoExtendGet" when the hub lists it, else
/// "MobileDevice.NetworkInfoGet", else "MobileDevice.DeviceIPv4Get" for one interface without a
/// name. Owned by the endpoint's device information. Used from one thread at a time.
class NetworkInfo : public AbstractObject, public proxy::Proxiable<NetworkInfo>
{
public:
    class Impl;

    /// Reads the device at once. Blocks on the hub; throws its translated errors, the errors of a
    /// malformed reply, and std::out_of_range "map::at:  key not found" for an extended
    /// interface record without its SSID or BSSID key.
    NetworkInfo(WirelessEndpoint& endpoint, DeviceInfo& deviceInfo);
    ~NetworkInfo() override;

    /// Registers "SSID" and "BSSID". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the interfaces, newest first. Does not block; does not throw.
    bool Finalize() override;
    /// Reads the device again. Blocks on the hub. Request and decoding errors come before
    /// anything changes; a record without a required key stops the merge there (the interfaces
    /// before it are taken, SSID and BSSID stay as they were on an extended hub).
    void RefreshImpl() override;

    /// The cached SSID and BSSID (a summary; each interface has its own). Do not block; may throw
    /// std::bad_alloc.
    std::string SSIDGet() const;
    std::string BSSIDGet() const;
    /// "MobileDevice.DeviceIPv4Get", asked on every call whatever the hub's generation. Blocks on
    /// the hub; throws its translated errors.
    std::string IPv4Get() const;
    /// The global and the link-local IPv6 addresses of all interfaces, in interface order,
    /// duplicates kept. Do not block; may throw std::bad_alloc.
    std::vector<std::string> IPv6GlobalGet() const;
    std::vector<std::string> IPv6LinkLocalGet() const;
    /// The interfaces in order of first appearance (the network information keeps them). Does not
    /// block; may throw std::bad_alloc.
    std::vector<NetworkInterface*> InterfaceGet() const;

private:
    Impl& impl() const;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
