/*
 * Prints a device's operating system type by its name, found in a table built at compile time.
 */
#include "DeviceOsType.h"

#include <ostream>

#include "EnumNames.h"

namespace API {

namespace {

constexpr auto kOsTypes = Korvanta::MakeEnumNames<DeviceOsType>({
    {DeviceOsType::Android, "Android"},
    {DeviceOsType::iOS, "iOS"},
    {DeviceOsType::OSx, "OSx"},
    {DeviceOsType::Linux, "Linux"},
    {DeviceOsType::Windows, "Windows"},
    {DeviceOsType::Unknown, "Unknown"},
});

} // namespace

std::ostream& operator<<(std::ostream& out, DeviceOsType type)
{
    if (const char* text = kOsTypes.Find(type))
        return out << text;
    // A value without a table entry prints as its number: an unlisted 42 gives "(Invalid: 42)".
    return out << "(Invalid: " << static_cast<int>(type) << ")";
}

} // namespace API
