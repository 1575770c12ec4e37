#pragma once

// The requests of a traffic server's Port service (Port.Create, Port.Destroy, ...). All but
// Port.Create carry the port's own identifier first.

#include <string>
#include <tuple>

#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace Port {

/// A new port on the slot, for the given user identity ("login@host").
struct Create {
    using argument_type = std::tuple<RPC::RemoteId, std::string>;
    using result_type = RPC::RemoteId;
};

/// Removes the port from the server.
struct Destroy {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = void;
};

} // namespace Port
} // namespace Communication
} // namespace Korvanta
