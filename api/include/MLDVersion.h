#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

/// The MLD version of a multicast listener session. 0 is no version.
enum class MLDVersion : std::uint8_t {
    MLDv1 = 1,
    MLDv2 = 2,
};

/// The version whose text is exactly "1" or "2". Does not block. Throws
/// PrivateExceptions::ParseEnumException for any other text.
MLDVersion ParseMLDVersion(const std::string& text);

/// "1" or "2". Does not block. Throws InvalidEnumException<MLDVersion> for any other value.
std::string MLDVersionToString(MLDVersion version);

/// Writes MLDVersionToString(version) and nothing else. Does not block. Throws as
/// MLDVersionToString, writing nothing then.
std::ostream& operator<<(std::ostream& out, MLDVersion version);

} // namespace API
