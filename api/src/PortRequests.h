#pragma once

// The requests of a traffic server's Port service (Port.Create, Port.Destroy, ...). All but
// Port.Create carry the port's own identifier first. The counter requests and their records are
// in PortRecords.h.

#include <string>
#include <tuple>

#include "CapabilityRecords.h"
#include "PortRecords.h"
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

/// The largest frame the port sends, in bytes (header included, CRC excluded).
struct GetMDL {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = int;
};

/// The largest MDL the port's interface allows.
struct GetMaximumMDL {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = int;
};

/// Sets the MDL; the server refuses a value above its maximum.
struct SetMDL {
    using argument_type = std::tuple<RPC::RemoteId, int>;
    using result_type = void;
};

/// Starts (stops) every transmit stream and schedulable object of the port.
struct Start {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = void;
};
struct Stop {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = void;
};

/// Sets the port's receive counters and sample buffer back to zero.
struct ResetCounters {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = void;
};

/// The capabilities the server reports for the port.
struct CapabilitiesGet {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = CapabilityList;
};

/// The sampling interval of the port's counter history, in nanoseconds.
struct GetIntervalDuration {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = long long;
};
struct SetIntervalDuration {
    using argument_type = std::tuple<RPC::RemoteId, long long>;
    using result_type = void;
};

/// The number of samples the server keeps for the port's counter history.
struct GetIntervalCount {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = long long;
};
struct SetIntervalCount {
    using argument_type = std::tuple<RPC::RemoteId, long long>;
    using result_type = void;
};

} // namespace Port
} // namespace Communication
} // namespace Korvanta
