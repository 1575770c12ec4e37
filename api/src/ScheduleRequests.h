#pragma once

// The requests of a traffic server's Schedule service, each bound to one server-side schedule
// (Schedule.Prepare, Schedule.Start, ...). None has a result value.

#include <tuple>

#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace Schedule {

struct Destroy {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = void;
};

/// The wait before the schedule acts once started, in nanoseconds.
struct SetInitialTimeToWait {
    using argument_type = std::tuple<RPC::RemoteId, long long>;
    using result_type = void;
};

struct Prepare {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = void;
};

struct Start {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = void;
};

struct Stop {
    using argument_type = std::tuple<RPC::RemoteId>;
    using result_type = void;
};

} // namespace Schedule
} // namespace Communication
} // namespace Korvanta
