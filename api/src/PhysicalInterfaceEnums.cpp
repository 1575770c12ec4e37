#include "PhysicalInterfaceEnums.h"

#include <ostream>

#include "Exception.h"
#include "InvalidEnumException.h"
#include "StringUtils.h"

namespace API {

namespace {

template <class E>
struct EnumRow {
    E value;
    const char* text;
};

const EnumRow<PhysicalInterfaceType> kPhysicalInterfaceTypes[] = {
    {PhysicalInterfaceType::Trunk, "trunk"},
    {PhysicalInterfaceType::NonTrunk, "nontrunk"},
    {PhysicalInterfaceType::NonTrunkUSB, "usb"},
};

const EnumRow<LinkStatus> kLinkStatuses[] = {
    {LinkStatus::Offline, "Offline"},
    {LinkStatus::Online, "Online"},
    {LinkStatus::Unplugged, "Unplugged"},
    {LinkStatus::Unknown, "Unknown"},
};

const EnumRow<LinkType> kLinkTypes[] = {
    {LinkType::Ethernet, "Ethernet"},
    {LinkType::USB, "USB"},
};

template <class E, std::size_t N>
std::string TextOf(const EnumRow<E> (&rows)[N], E value)
{
    for (const EnumRow<E>& row : rows)
        if (row.value == value)
            return row.text;
    throw InvalidEnumerator(value);
}

/// The first row whose text equals `text` when both are lower-cased; the error's info keeps the
/// caller's text unchanged after the prefix.
template <class E, std::size_t N>
E Parse(const EnumRow<E> (&rows)[N], const std::string& text, const char* prefix)
{
    const std::string lowered = StringToLower(text);
    for (const EnumRow<E>& row : rows)
        if (StringToLower(row.text) == lowered)
            return row.value;
    throw PrivateExceptions::ParseEnumException(prefix + text);
}

} // namespace

std::string ConvertPhysicalInterfaceTypeToString(PhysicalInterfaceType type)
{
    return TextOf(kPhysicalInterfaceTypes, type);
}

PhysicalInterfaceType ParsePhysicalInterfaceType(const std::string& text)
{
    return Parse(kPhysicalInterfaceTypes, text, "PhysicalInterfaceType: ");
}

std::string ConvertLinkStatusToString(LinkStatus status)
{
    return TextOf(kLinkStatuses, status);
}

LinkStatus ParseLinkStatus(const std::string& text)
{
    return Parse(kLinkStatuses, text, "LinkStatus: ");
}

std::string ConvertLinkTypeToString(LinkType type)
{
    return TextOf(kLinkTypes, type);
}

LinkType ParseLinkType(const std::string& text)
{
    return Parse(kLinkTypes, text, "LinkType: ");
}

std::ostream& operator<<(std::ostream& out, LinkType type)
{
    return out << ConvertLinkTypeToString(type);
}

} // namespace API
