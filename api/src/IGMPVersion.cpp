/*
 * Converts IGMP versions to and from one-digit texts through a single table, which keeps parsing,
 * printing and streaming consistent.
 */
#include "IGMPVersion.h"

#include <ostream>

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

constexpr auto kIGMPVersions = Korvanta::MakeEnumNames<IGMPVersion>({
    {IGMPVersion::IGMPv1, "1"},
    {IGMPVersion::IGMPv2, "2"},
    {IGMPVersion::IGMPv3, "3"},
});

} // namespace

IGMPVersion ParseIGMPVersion(const std::string& text)
{
    // The lambda returns the exception, with the rejected text in it, and leaves throwing to the
    // parser. "2" gives IGMPv2.
    return kIGMPVersions.ParseExact(text, [](const std::string& given) {
        return PrivateExceptions::ParseEnumException("Not a valid IGMP version: " + given);
    });
}

std::string IGMPVersionToString(IGMPVersion version)
{
    return kIGMPVersions.Text(version, InvalidEnumerator<IGMPVersion>);
}

std::ostream& operator<<(std::ostream& out, IGMPVersion version)
{
    return out << IGMPVersionToString(version);
}

} // namespace API
