#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

/// The IGMP version of a multicast member session. 0 is no version.
enum class IGMPVersion : std::uint8_t {
    IGMPv1 = 1,
    IGMPv2 = 2,
    IGMPv3 = 3,
};

/// The version whose text is exactly "1", "2" or "3" (no trimming, no case folding, no number
/// parsing). Does not block. Throws PrivateExceptions::ParseEnumException for any other text.
IGMPVersion ParseIGMPVersion(const std::string& text);

/// "1", "2" or "3". Does not block. Throws InvalidEnumException<IGMPVersion> for any other value.
std::string IGMPVersionToString(IGMPVersion version);

/// Writes IGMPVersionToString(version) and nothing else. Does not block. Throws as
/// IGMPVersionToString, writing nothing then.
std::ostream& operator<<(std::ostream& out, IGMPVersion version);

} // namespace API
