/*
 * Prints a device status by its name, found in a table built at compile time.
 */
#include "DeviceStatus.h"

#include <ostream>

#include "EnumNames.h"

namespace API {

namespace {

constexpr auto kDeviceStatuses = Korvanta::MakeEnumNames<DeviceStatus>({
    {DeviceStatus::Unavailable, "Unavailable"},
    {DeviceStatus::Available, "Available"},
    {DeviceStatus::Reserved, "Reserved"},
    {DeviceStatus::Starting, "Starting"},
    {DeviceStatus::Running, "Running"},
});

} // namespace

std::ostream& operator<<(std::ostream& out, DeviceStatus status)
{
    if (const char* text = kDeviceStatuses.Find(status))
        return out << text;
    // A status added to the enum but not to the table ends up here and prints as a number.
    return out << "(Invalid: " << static_cast<int>(status) << ")";
}

} // namespace API
