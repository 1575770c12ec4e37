#include "TimeUnit.h"

#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

struct TimeUnitRow
{
    TimeUnit unit;
    const char* text;
    std::int64_t nanoseconds;
};

const TimeUnitRow kTimeUnits[] = {
    {TimeUnit::Seconds, "s", 1000000000},
    {TimeUnit::Milliseconds, "ms", 1000000},
    {TimeUnit::Microseconds, "us", 1000},
    {TimeUnit::Nanoseconds, "ns", 1},
};

const TimeUnitRow& RowOf(TimeUnit unit)
{
    for (const TimeUnitRow& row : kTimeUnits)
        if (row.unit == unit)
            return row;
    throw InvalidEnumerator(unit);
}

} // namespace

std::string ConvertTimeUnitToString(TimeUnit unit)
{
    return RowOf(unit).text;
}

TimeUnit ParseTimeUnitFromString(const std::string& text)
{
    for (const TimeUnitRow& row : kTimeUnits)
        if (text == row.text)
            return row.unit;
    throw PrivateExceptions::ParseEnumException("Failed to parse TimeUnit: " + text +
                                                ". Valid units are: s, ms, us and ns.");
}

std::int64_t ToNanoseconds(TimeUnit unit)
{
    return RowOf(unit).nanoseconds;
}

} // namespace API
