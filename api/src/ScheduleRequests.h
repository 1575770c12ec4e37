#pragma once

// The requests of a traffic server's Schedule service, each applied to one server-side schedule
// (Schedule.Prepare, Schedule.Start, ...). None has a result value.

#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace Schedule {

/// Removes the schedule from the server.
struct Destroy : ObjectRequest<void()> {};
/// The wait before the schedule acts once started, in nanoseconds.
struct SetInitialTimeToWait : ObjectRequest<void(long long)> {};
/// Readies, starts and stops the schedule.
struct Prepare : ObjectRequest<void()> {};
struct Start : ObjectRequest<void()> {};
struct Stop : ObjectRequest<void()> {};

} // namespace Schedule
} // namespace Communication
} // namespace Korvanta
