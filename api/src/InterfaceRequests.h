#pragma once

// The requests of a traffic server's Interface service, applied to one port-hosting slot
// (Interface.GetSpeed, Interface.GetSwitchId).

#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace Interface {

/// The most the slot can transmit, in bits per second, VLAN overhead not counted.
struct GetSpeed : ObjectRequest<long long()> {};
/// The identifier of the switch the slot sits on.
struct GetSwitchId : ObjectRequest<long long()> {};

} // namespace Interface
} // namespace Communication
} // namespace Korvanta
