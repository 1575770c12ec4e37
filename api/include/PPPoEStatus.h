#pragma once

#include <iosfwd>
#include <string>

namespace API {

/// The state of a PPPoE client, as its server reports it.
enum class PPPoEStatus {
    Initial = 0,
    Discovering = 1,
    Requesting = 2,
    SessionActive = 3,
    Terminated = 4,
};

/// "Initial", "Discovering", "Requesting", "SessionActive" or "Terminated". Does not block.
/// Throws InvalidEnumException<PPPoEStatus> for any other value.
std::string ConvertPPPoEStatusToString(PPPoEStatus status);

/// Writes ConvertPPPoEStatusToString(status), without a line end. Throws as that function does
/// (writing nothing then).
std::ostream& operator<<(std::ostream& out, PPPoEStatus status);

} // namespace API
