#pragma once

#include <iosfwd>
#include <string>

namespace API {

/// The kind of a network interface of a wireless endpoint's device.
enum class NetworkInterfaceType {
    Unknown = 0,
    Loopback = 1,
    Ethernet = 2,
    WiFi = 3,
};

/// The band of a Wi-Fi link.
enum class WiFiBand {
    Unknown = 0,
    Band_2_4_GHz = 1,
    Band_5_GHz = 2,
    Band_6_GHz = 3,
    Band_60_GHz = 4,
};

/// The state of a Wi-Fi link.
enum class WiFiLinkState {
    Unknown = 0,
    Invalid = 1,
    Unassociated = 2,
    Idle = 3,
    Active = 4,
};

/// "Unknown", "Loopback", "Ethernet" or "WiFi"; "unknown" (lower case) for any other value. Does
/// not block; may throw std::bad_alloc.
std::string NetworkInterfaceTypeToString(NetworkInterfaceType type);

/// Write the texts: NetworkInterfaceTypeToString for the type; "2.4 GHz", "5 GHz", "6 GHz",
/// "60 GHz" and otherwise "Unknown" for the band; "Invalid", "Unassociated", "Idle", "Active" and
/// otherwise "Unknown" for the state. Do not throw beyond the stream's own errors.
std::ostream& operator<<(std::ostream& out, NetworkInterfaceType type);
std::ostream& operator<<(std::ostream& out, WiFiBand band);
std::ostream& operator<<(std::ostream& out, WiFiLinkState state);

namespace Detail {

/// The interface type of a wire InterfaceType value: 100, 200, 300, otherwise Unknown.
NetworkInterfaceType NetworkInterfaceTypeFromWire(long long wire) noexcept;
/// The band of a link's FrequencyBand value in MHz, matched exactly: 2400, 5000, 6000, 60000.
WiFiBand WiFiBandFromWire(long long megahertz) noexcept;
/// The state of a link's State value: 0..3 become Invalid..Active, anything else Unknown.
WiFiLinkState WiFiLinkStateFromWire(long long wire) noexcept;

} // namespace Detail

} // namespace API
