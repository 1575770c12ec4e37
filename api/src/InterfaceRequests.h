#pragma once

// The requests of a traffic server's Interface service, bound to one port-hosting slot
// (Interface.GetSpeed, Interface.GetSwitchId).

#include <tuple>

#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace Interface {

/// The most the slot can transmit, in bits per second, VLAN overhead not counted.
struct GetSpeed {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = long long;
};

/// The identifier of the switch the slot sits on.
struct GetSwitchId {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = long long;
};

} // namespace Interface
} // namespace Communication
} // namespace Korvanta
