#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace API {
namespace Detail {

/// The wait limit, in milliseconds, of a wireless endpoint's synchronous scenario operations for
/// its heartbeat interval and scenario heartbeat interval (nanoseconds; the latter 0 when the hub
/// does not know it): 10000, or twice the heartbeat interval's whole milliseconds when those
/// exceed 10000, raised to twice the scenario interval's whole milliseconds when those exceed the
/// limit so far. Never overflows. Does not block or throw.
int64_t ScenarioResponseTimeout(int64_t heartbeatInterval, int64_t scenarioHeartbeatInterval) noexcept;

/// `start` plus the milliseconds (a negative count as none), saturating at the latest time the
/// clock can hold instead of overflowing. Does not block or throw.
std::chrono::steady_clock::time_point ScenarioDeadline(std::chrono::steady_clock::time_point start,
                                                       int64_t milliseconds) noexcept;

/// When set, the wait limit that every synchronous scenario operation uses instead of the
/// computed one: a test hook, never set by the library. Not thread-safe; set it before the
/// operations run.
std::optional<std::chrono::milliseconds>& ScenarioWaitOverride() noexcept;

} // namespace Detail
} // namespace API
