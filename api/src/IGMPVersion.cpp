#include "IGMPVersion.h"

#include <ostream>

#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

const std::string IGMPVersion1 = "1";
const std::string IGMPVersion2 = "2";
const std::string IGMPVersion3 = "3";

} // namespace

IGMPVersion ParseIGMPVersion(const std::string& text)
{
    if (text == IGMPVersion1)
        return IGMPVersion::IGMPv1;
    if (text == IGMPVersion2)
        return IGMPVersion::IGMPv2;
    if (text == IGMPVersion3)
        return IGMPVersion::IGMPv3;
    throw PrivateExceptions::ParseEnumException("Not a valid IGMP version: " + text);
}

std::string IGMPVersionToString(IGMPVersion version)
{
    switch (version) {
    case IGMPVersion::IGMPv1:
        return IGMPVersion1;
    case IGMPVersion::IGMPv2:
        return IGMPVersion2;
    case IGMPVersion::IGMPv3:
        return IGMPVersion3;
    }
    throw InvalidEnumerator(version);
}

std::ostream& operator<<(std::ostream& out, IGMPVersion version)
{
    return out << IGMPVersionToString(version);
}

} // namespace API
