/*
 * Prints a ResultDataType by its name in a compile-time table.
 */
#include "ResultDataType.h"

#include <ostream>

#include "EnumNames.h"

namespace API {

namespace {

constexpr auto kResultDataTypes = Korvanta::MakeEnumNames<ResultDataType>({
    {ResultDataType::Cumulative, "Cumulative"},
    {ResultDataType::Interval, "Interval"},
});

} // namespace

std::ostream& operator<<(std::ostream& out, ResultDataType type)
{
    if (const char* text = kResultDataTypes.Find(type))
        return out << text;
    // A value without a table entry, such as 7, prints as "ResultDataType(7)" instead of failing.
    return out << "ResultDataType(" << static_cast<int>(type) << ")";
}

} // namespace API
