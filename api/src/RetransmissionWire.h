#pragma once

// The retransmission policy on the wire, the same numbers for the DHCPv4 and DHCPv6 clients:
// 100 unknown, 110 RFC-suggested timing, 120 fixed timing.

#include "RetransmissionConversions.h"

namespace API {
namespace Detail {

/// The wire number of a policy that can be set: 110 or 120. Does not block. Throws
/// PrivateExceptions::InvalidArgumentException "Unknown policy cannot be set" for Unknown and
/// "Unknown policy!" for a value outside the enumeration.
int RetransmissionPolicyToWire(RetransmissionPolicy policy);

/// The policy of a wire number: 110 and 120 as above, every other number Unknown. Does not block
/// or throw.
RetransmissionPolicy RetransmissionPolicyFromWire(int wire) noexcept;

} // namespace Detail
} // namespace API
