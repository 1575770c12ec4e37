/*
 * Maps time units to their short texts and back, and gives the nanoseconds in one unit. Both text
 * directions share one table, so a text that is written can also be parsed.
 */
#include "TimeUnit.h"

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

constexpr auto kTimeUnits = Korvanta::MakeEnumNames<TimeUnit>({
    {TimeUnit::Seconds, "s"},
    {TimeUnit::Milliseconds, "ms"},
    {TimeUnit::Microseconds, "us"},
    {TimeUnit::Nanoseconds, "ns"},
});

} // namespace

std::string ConvertTimeUnitToString(TimeUnit unit)
{
    return kTimeUnits.Text(unit, InvalidEnumerator<TimeUnit>);
}

TimeUnit ParseTimeUnitFromString(const std::string& text)
{
    return kTimeUnits.ParseExact(text, [](const std::string& given) {
        return PrivateExceptions::ParseEnumException("Failed to parse TimeUnit: " + given +
                                                     ". Valid units are: s, ms, us and ns.");
    });
}

std::int64_t ToNanoseconds(TimeUnit unit)
{
    switch (unit) {
    case TimeUnit::Seconds:
        return 1000000000;
    case TimeUnit::Milliseconds:
        return 1000000;
    case TimeUnit::Microseconds:
        return 1000;
    case TimeUnit::Nanoseconds:
        return 1;
    }
    // Reached when a number outside the enumerators was cast to TimeUnit. With no default label,
    // compilers can warn when a new enumerator lacks a case.
    throw InvalidEnumerator(unit);
}

} // namespace API
