#pragma once

// The requests of a traffic server's ScheduleGroup service: each acts on the listed streams,
// HTTP clients and schedules of that server together (ScheduleGroup.Prepare, ...). None has a
// result value.

#include <tuple>
#include <vector>

#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace ScheduleGroup {

struct Prepare {
    using argument_type = std::tuple<std::vector<RPC::RemoteId>>;
    using result_type = void;
};

struct Start {
    using argument_type = std::tuple<std::vector<RPC::RemoteId>>;
    using result_type = void;
};

struct Stop {
    using argument_type = std::tuple<std::vector<RPC::RemoteId>>;
    using result_type = void;
};

} // namespace ScheduleGroup
} // namespace Communication
} // namespace Korvanta
