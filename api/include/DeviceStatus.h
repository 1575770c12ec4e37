#pragma once

#include <iosfwd>

namespace API {

/// The state of a wireless endpoint's app, as the library reports it.
enum class DeviceStatus {
    Unavailable = 0,
    Available = 1,
    Reserved = 2,
    Starting = 3,
    Running = 4,
};

/// Writes "Unavailable", "Available", "Reserved", "Starting" or "Running", and "(Invalid: <n>)"
/// for any other value; no line end. Does not throw beyond the stream's own errors.
std::ostream& operator<<(std::ostream& out, DeviceStatus status);

} // namespace API
