#pragma once

#include <cstdint>
#include <functional>

namespace API {
namespace Detail {

/// How the HTTP client's waits sleep the calling thread between two polls, given nanoseconds: by
/// default the thread sleeps that long. Replaceable (tests count the sleeps instead of taking
/// them); set it only while no wait runs. Does not block; does not throw.
std::function<void(int64_t)>& HttpWaitSleep();

} // namespace Detail
} // namespace API
