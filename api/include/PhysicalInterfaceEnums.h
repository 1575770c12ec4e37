#pragma once

#include <iosfwd>
#include <string>

namespace API {

/// The kind of a physical interface: a trunk has a switch behind it and hosts one slot per switch
/// interface; the others host exactly one slot.
enum class PhysicalInterfaceType {
    Trunk = 0,
    NonTrunk = 1,
    NonTrunkUSB = 2,
};

/// The link state a traffic server reports for a physical interface.
enum class LinkStatus {
    Offline = 0,
    Online = 1,
    Unplugged = 2,
    Unknown = 3,
};

/// The link technology of a physical interface.
enum class LinkType {
    Ethernet = 0,
    USB = 1,
};

/// "trunk", "nontrunk" or "usb". Does not block.
/// Throws InvalidEnumException<PhysicalInterfaceType> for any other value.
std::string ConvertPhysicalInterfaceTypeToString(PhysicalInterfaceType type);

/// The type whose text equals `text` ignoring letter case (whole text, no trimming). Does not block.
/// Throws PrivateExceptions::ParseEnumException "PhysicalInterfaceType: <text>" for any other text.
PhysicalInterfaceType ParsePhysicalInterfaceType(const std::string& text);

/// "Offline", "Online", "Unplugged" or "Unknown". Does not block.
/// Throws InvalidEnumException<LinkStatus> for any other value.
std::string ConvertLinkStatusToString(LinkStatus status);

/// The status whose text equals `text` ignoring letter case. Does not block.
/// Throws PrivateExceptions::ParseEnumException "LinkStatus: <text>" for any other text.
LinkStatus ParseLinkStatus(const std::string& text);

/// "Ethernet" or "USB". Does not block.
/// Throws InvalidEnumException<LinkType> for any other value.
std::string ConvertLinkTypeToString(LinkType type);

/// The link type whose text equals `text` ignoring letter case. Does not block.
/// Throws PrivateExceptions::ParseEnumException "LinkType: <text>" for any other text.
LinkType ParseLinkType(const std::string& text);

/// Writes ConvertLinkTypeToString(type). Throws as that function does.
std::ostream& operator<<(std::ostream& out, LinkType type);

} // namespace API
