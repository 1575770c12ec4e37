/*
 * Computes how long a synchronous scenario operation may wait and turns that limit into a
 * steady-clock deadline, with both calculations arranged so that extreme inputs cannot overflow.
 */
#include "ScenarioWait.h"

#include <limits>

namespace API {
namespace Detail {

int64_t ScenarioResponseTimeout(int64_t heartbeatInterval, int64_t scenarioHeartbeatInterval) noexcept
{
    // Whole milliseconds of any int64 are below a thousandth of its range, so doubling them
    // stays within it.
    int64_t limit = heartbeatInterval > 10000999999LL ? 2 * (heartbeatInterval / 1000000) : 10000;
    // A 15 s heartbeat has set the limit to 30000 by now; a 20 s scenario interval leaves it
    // there, a 40 s one raises it to 80000.
    const int64_t scenario = scenarioHeartbeatInterval / 1000000;
    if (limit < scenario)
        limit = 2 * scenario;
    return limit;
}

std::chrono::steady_clock::time_point ScenarioDeadline(std::chrono::steady_clock::time_point start,
                                                       int64_t milliseconds) noexcept
{
    using Clock = std::chrono::steady_clock;
    using Rep = Clock::duration::rep;
    const int64_t wanted = milliseconds > 0 ? milliseconds : 0;
    const Rep perMillisecond = std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(1)).count();
    const Rep now = start.time_since_epoch().count();
    // Subtracting a negative `now` would overflow, so the room is then capped at the largest
    // count.
    const Rep room = now < 0 ? std::numeric_limits<Rep>::max() : std::numeric_limits<Rep>::max() - now;
    // Dividing the room avoids the overflow that multiplying `wanted` first could cause.
    if (wanted > room / perMillisecond)
        return Clock::time_point::max();
    return start + Clock::duration(wanted * perMillisecond);
}

std::optional<std::chrono::milliseconds>& ScenarioWaitOverride() noexcept
{
    static std::optional<std::chrono::milliseconds> limit;
    return limit;
}

} // namespace Detail
} // namespace API
