#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

/// The source filter mode of a multicast membership: listen to every source except the listed
/// ones, or to the listed ones only. The same numbers go on the wire.
enum class MulticastSourceFilter : std::uint8_t {
    Exclude = 0,
    Include = 1,
};

/// "include" or "exclude" in any mix of letter case (surrounding blanks are not removed). Does
/// not block. Throws PrivateExceptions::ParseEnumException, naming the text as given, for any
/// other text.
MulticastSourceFilter ParseMulticastFilter(const std::string& text);

/// "exclude" or "include". Does not block. Throws InvalidEnumException<MulticastSourceFilter>
/// for any other value.
std::string MulticastFilterToString(MulticastSourceFilter filter);

/// Writes MulticastFilterToString(filter) and nothing else. Does not block. Throws as
/// MulticastFilterToString, writing nothing then.
std::ostream& operator<<(std::ostream& out, MulticastSourceFilter filter);

} // namespace API
