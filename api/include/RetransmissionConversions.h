#pragma once

#include <string>

namespace API {

/// How a DHCP client on a traffic server derives each retransmission timeout from the initial
/// timeout; the same for every message kind of the client. Unknown is read back from a server
/// whose policy the library does not know, and is never set.
enum class RetransmissionPolicy {
    Unknown = 0,
    RfcSuggested = 1,
    FixedTiming = 2,
};

/// "Unknown", "RfcSuggested" or "FixedTiming". Does not block. Throws
/// InvalidEnumException<RetransmissionPolicy> for any other value.
std::string ConvertRetransmissionPolicyToString(RetransmissionPolicy policy);

/// The policy whose text equals `text` in length and in bytes, letter case aside (blanks are not
/// trimmed). Does not block. Throws PrivateExceptions::ParseEnumException "RetransmissionPolicy:
/// <text>" for any other text.
RetransmissionPolicy ConvertRetransmissionPolicyFromString(const std::string& text);

} // namespace API
