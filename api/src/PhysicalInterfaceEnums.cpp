/*
 * Converts the physical interface type, link status and link type enums to text and back. One
 * constexpr table per enum serves both directions, so the two cannot drift apart. The converters
 * hand InvalidEnumerator to the table for a value without a name, the parsers hand it the refusal
 * made by ParseError().
 */
#include "PhysicalInterfaceEnums.h"

#include <ostream>

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

constexpr auto kPhysicalInterfaceTypes = Korvanta::MakeEnumNames<PhysicalInterfaceType>({
    {PhysicalInterfaceType::Trunk, "trunk"},
    {PhysicalInterfaceType::NonTrunk, "nontrunk"},
    {PhysicalInterfaceType::NonTrunkUSB, "usb"},
});

// Unknown is an entry like the others: the text "Unknown" parses to it, while a text missing from
// the table is refused and does not become Unknown.
constexpr auto kLinkStatuses = Korvanta::MakeEnumNames<LinkStatus>({
    {LinkStatus::Offline, "Offline"},
    {LinkStatus::Online, "Online"},
    {LinkStatus::Unplugged, "Unplugged"},
    {LinkStatus::Unknown, "Unknown"},
});

constexpr auto kLinkTypes = Korvanta::MakeEnumNames<LinkType>({
    {LinkType::Ethernet, "Ethernet"},
    {LinkType::USB, "USB"},
});

/// The refusal of a text: the prefix and the caller's text unchanged.
auto ParseError(const char* prefix)
{
    // Captures the pointer, not the characters, so the prefix must outlive the lambda; the string
    // literals passed below do. The prefix "LinkType: " and the text "x" give "LinkType: x".
    return [prefix](const std::string& text) { return PrivateExceptions::ParseEnumException(prefix + text); };
}

} // namespace

std::string ConvertPhysicalInterfaceTypeToString(PhysicalInterfaceType type)
{
    return kPhysicalInterfaceTypes.Text(type, InvalidEnumerator<PhysicalInterfaceType>);
}

PhysicalInterfaceType ParsePhysicalInterfaceType(const std::string& text)
{
    return kPhysicalInterfaceTypes.Parse(text, ParseError("PhysicalInterfaceType: "));
}

std::string ConvertLinkStatusToString(LinkStatus status)
{
    return kLinkStatuses.Text(status, InvalidEnumerator<LinkStatus>);
}

LinkStatus ParseLinkStatus(const std::string& text)
{
    return kLinkStatuses.Parse(text, ParseError("LinkStatus: "));
}

std::string ConvertLinkTypeToString(LinkType type)
{
    return kLinkTypes.Text(type, InvalidEnumerator<LinkType>);
}

LinkType ParseLinkType(const std::string& text)
{
    return kLinkTypes.Parse(text, ParseError("LinkType: "));
}

std::ostream& operator<<(std::ostream& out, LinkType type)
{
    return out << ConvertLinkTypeToString(type);
}

} // namespace API
