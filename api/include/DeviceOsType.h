#pragma once

#include <iosfwd>

namespace API {

/// The operating system of a wireless endpoint's device.
enum class DeviceOsType {
    Android = 0,
    iOS = 1,
    OSx = 2,
    Linux = 3,
    Windows = 4,
    Unknown = 5,
};

/// Writes "Android", "iOS", "OSx", "Linux", "Windows" or "Unknown", and "(Invalid: <n>)" for any
/// other value. Does not throw beyond the stream's own errors.
std::ostream& operator<<(std::ostream& out, DeviceOsType type);

} // namespace API
