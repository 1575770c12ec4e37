/*
 * Turns interface types, WiFi bands and link states into text, and numbers received on the wire
 * into those enumerations. The printing side looks values up in constant tables and falls back to
 * a fixed text when the lookup gives null. The wire side maps a number it does not know to Unknown
 * instead of failing.
 */
#include "NetworkInterfaceEnums.h"

#include <ostream>

#include "EnumNames.h"

namespace API {

namespace {

constexpr auto kInterfaceTypes = Korvanta::MakeEnumNames<NetworkInterfaceType>({
    {NetworkInterfaceType::Unknown, "Unknown"},
    {NetworkInterfaceType::Loopback, "Loopback"},
    {NetworkInterfaceType::Ethernet, "Ethernet"},
    {NetworkInterfaceType::WiFi, "WiFi"},
});

constexpr auto kBands = Korvanta::MakeEnumNames<WiFiBand>({
    {WiFiBand::Unknown, "Unknown"},
    {WiFiBand::Band_2_4_GHz, "2.4 GHz"},
    {WiFiBand::Band_5_GHz, "5 GHz"},
    {WiFiBand::Band_6_GHz, "6 GHz"},
    {WiFiBand::Band_60_GHz, "60 GHz"},
});

constexpr auto kLinkStates = Korvanta::MakeEnumNames<WiFiLinkState>({
    {WiFiLinkState::Unknown, "Unknown"},
    {WiFiLinkState::Invalid, "Invalid"},
    {WiFiLinkState::Unassociated, "Unassociated"},
    {WiFiLinkState::Idle, "Idle"},
    {WiFiLinkState::Active, "Active"},
});

} // namespace

std::string NetworkInterfaceTypeToString(NetworkInterfaceType type)
{
    // A value outside the table gives lower-case "unknown", whereas the enumerator Unknown gives
    // the table's "Unknown".
    const char* text = kInterfaceTypes.Find(type);
    return text != nullptr ? text : "unknown";
}

std::ostream& operator<<(std::ostream& out, NetworkInterfaceType type)
{
    return out << NetworkInterfaceTypeToString(type);
}

std::ostream& operator<<(std::ostream& out, WiFiBand band)
{
    // The null check is needed: inserting a null const char* into a stream is undefined behaviour.
    const char* text = kBands.Find(band);
    return out << (text != nullptr ? text : "Unknown");
}

std::ostream& operator<<(std::ostream& out, WiFiLinkState state)
{
    const char* text = kLinkStates.Find(state);
    return out << (text != nullptr ? text : "Unknown");
}

namespace Detail {

NetworkInterfaceType NetworkInterfaceTypeFromWire(long long wire) noexcept
{
    switch (wire) {
    case 100:
        return NetworkInterfaceType::Loopback;
    case 200:
        return NetworkInterfaceType::Ethernet;
    case 300:
        return NetworkInterfaceType::WiFi;
    default:
        return NetworkInterfaceType::Unknown;
    }
}

WiFiBand WiFiBandFromWire(long long megahertz) noexcept
{
    // Only the exact nominal values match: 5000 gives Band_5_GHz, while a channel frequency such
    // as 5180 gives Unknown.
    switch (megahertz) {
    case 2400:
        return WiFiBand::Band_2_4_GHz;
    case 5000:
        return WiFiBand::Band_5_GHz;
    case 6000:
        return WiFiBand::Band_6_GHz;
    case 60000:
        return WiFiBand::Band_60_GHz;
    default:
        return WiFiBand::Unknown;
    }
}

WiFiLinkState WiFiLinkStateFromWire(long long wire) noexcept
{
    // The range check comes first because the cast itself rejects nothing. Wire 0 becomes the
    // enumerator with value 1 and wire 3 the one with value 4, so renumbering WiFiLinkState
    // changes this mapping.
    if (wire < 0 || wire > 3)
        return WiFiLinkState::Unknown;
    return static_cast<WiFiLinkState>(wire + 1);
}

} // namespace Detail

} // namespace API
