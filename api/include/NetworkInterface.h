#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "NetworkInterfaceEnums.h"
#include "Proxy.h"

namespace Korvanta::Communication::MobileDevice {
struct InterfaceExt;
}

namespace API {

class WiFiLink;

/// One network interface of a wireless endpoint's device as the device last reported it: type,
/// names, MAC and addresses, and for Wi-Fi the association, signal, rates, channel and links.
/// Built and updated by its owner (the network information or a monitor sample), which finds it
/// again by its name; sends no requests. Every getter answers from the stored values, does not
/// block and does not throw beyond std::bad_alloc.
class NetworkInterface : public AbstractObject, public proxy::Proxiable<NetworkInterface>
{
public:
    class Impl;

    /// From an extended record. Does not block; throws std::out_of_range "map::at:  key not
    /// found" when the record lacks its SSID or BSSID key, or a link its keys (no object then).
    NetworkInterface(AbstractObject& parent, const Korvanta::Communication::MobileDevice::InterfaceExt& record);
    /// From the members of an older record: type Unknown, SSID "", BSSID "00:00:00:00:00:00",
    /// RSSI -127, rates and channel -1, no links. Does not block; may throw std::bad_alloc.
    NetworkInterface(AbstractObject& parent, std::string name, std::string displayName, std::string mac,
                     std::vector<std::string> ipv4, std::vector<std::string> ipv6LinkLocal,
                     std::vector<std::string> ipv6Global);
    ~NetworkInterface() override;

    /// Registers "Type", "Name", "Displayname", "Mac", "IPv4", "IPv6 LinkLocal", "IPv6 Global",
    /// "WiFi SSID", "WiFi BSSID", "WiFi Rssi", "WiFi Transmit speed", "WiFi Receive speed",
    /// "WiFi Channel" and "Speed". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the links, the last first; they send nothing. Does not block; does not throw.
    bool Finalize() override;

    /// Takes an extended record: every member and the Wi-Fi values (an absent RSSI reads -127,
    /// absent rates and channel -1), then replaces all links (earlier link pointers die). Does
    /// not block. Throws std::out_of_range "map::at:  key not found" for a missing SSID or BSSID
    /// (what came before stays assigned, the numeric values and links are as they were) or a
    /// link's missing key (the old links are gone, the ones built before stay), and ReentrantCall
    /// when the release of a link is refused (nothing changes then).
    void Update(const Korvanta::Communication::MobileDevice::InterfaceExt& record);
    /// Refuses an Update of an extended record that a waiting call rules out (the release of a
    /// link), so that an owner that changes more than the interface admits it before its own
    /// first change. Changes nothing. Does not block; throws ReentrantCall, std::bad_alloc.
    void AdmitUpdate() const;
    /// Takes the six members of an older record; type, Wi-Fi values and links stay. Does not
    /// block; may throw std::bad_alloc.
    void Update(std::string name, std::string displayName, std::string mac, std::vector<std::string> ipv4,
                std::vector<std::string> ipv6LinkLocal, std::vector<std::string> ipv6Global);

    NetworkInterfaceType TypeGet() const;
    std::string NameGet() const;
    std::string DisplayNameGet() const;
    std::string MacGet() const;
    std::vector<std::string> IPv4Get() const;
    std::vector<std::string> IPv6LinkLocalGet() const;
    std::vector<std::string> IPv6GlobalGet() const;
    std::string WiFiSsidGet() const;
    std::string WiFiBssidGet() const;
    /// dBm.
    int64_t WiFiRssiGet() const;
    /// bits/s.
    int64_t WiFiTxRateGet() const;
    int64_t WiFiRxRateGet() const;
    int64_t WiFiChannelGet() const;
    /// The transmit rate: the interface keeps one value for both.
    int64_t SpeedGet() const;
    /// The links in link order (the interface keeps them).
    std::vector<WiFiLink*> WiFiLinkGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
