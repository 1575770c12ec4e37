#pragma once

#include <cstdint>
#include <functional>

namespace API {
namespace Detail {

/// The local clock of the multi-session result snapshots' refresh time stamps, in ns since the
/// Unix epoch: by default the system wall clock. Replaceable (tests set fixed times); set it only
/// while no refresh runs. Does not block; does not throw.
std::function<int64_t()>& HttpMultiClock();

} // namespace Detail
} // namespace API
