/*
 * Checks that the four time units convert to their short text, back from it, and to nanoseconds,
 * and that unknown texts and enum values outside the four throw instead of giving a default.
 */
#include "TimeUnit.h"

#include "Exception.h"
#include "InvalidEnumException.h"

#include <gtest/gtest.h>

namespace {

using API::TimeUnit;

struct UnitRow
{
    TimeUnit unit;
    const char* text;
    std::int64_t nanoseconds;
};

const UnitRow kUnits[] = {
    {TimeUnit::Seconds, "s", 1000000000},
    {TimeUnit::Milliseconds, "ms", 1000000},
    {TimeUnit::Microseconds, "us", 1000},
    {TimeUnit::Nanoseconds, "ns", 1},
};

TEST(TimeUnit, PrintsParsesAndScalesEveryUnit)
{
    // With Seconds at 0 and Nanoseconds at 3, the values 4 and -1 used in the last test are the
    // nearest ones outside the enum.
    EXPECT_EQ(0, static_cast<int>(TimeUnit::Seconds));
    EXPECT_EQ(3, static_cast<int>(TimeUnit::Nanoseconds));
    for (const UnitRow& row : kUnits) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.text, API::ConvertTimeUnitToString(row.unit));
        EXPECT_EQ(row.unit, API::ParseTimeUnitFromString(row.text));
        EXPECT_EQ(row.nanoseconds, API::ToNanoseconds(row.unit));
    }
}

TEST(TimeUnit, ParseRefusesAnyOtherText)
{
    // Parsing needs an exact match: case, blanks and a trailing newline all count. The "m" that
    // TimeConvertor takes in "2m" is no unit here.
    for (const char* text : {"MS", "S", "Ns", " s", "s ", "", "m", "sec", "ms\n"}) {
        SCOPED_TRACE(text);
        try {
            API::ParseTimeUnitFromString(text);
            ADD_FAILURE() << "accepted";
        } catch (const API::PrivateExceptions::ParseEnumException& e) {
            EXPECT_EQ("ConfigError", e.getPublicName());
            EXPECT_EQ("ParseEnumException", e.GetCode());
            EXPECT_EQ(std::string("Failed to parse enum string: Failed to parse TimeUnit: ") + text +
                          ". Valid units are: s, ms, us and ns.",
                      e.what());
        }
    }
}

TEST(TimeUnit, ValueOutsideTheUnitsIsRefused)
{
    const auto bad = static_cast<TimeUnit>(4);
    // The full message has three fields separated by tabs; GetAdditionalInfo below returns just
    // the last, the type and the refused number.
    const std::string message = "localhost\tInvalidEnumException\tAPI::TimeUnit: 4";
    try {
        API::ConvertTimeUnitToString(bad);
        ADD_FAILURE() << "accepted";
    } catch (const API::InvalidEnumException<TimeUnit>& e) {
        EXPECT_EQ(message, e.what());
    }
    try {
        API::ToNanoseconds(bad);
        ADD_FAILURE() << "accepted";
    } catch (const API::InvalidEnumException<TimeUnit>& e) {
        EXPECT_EQ("API::TimeUnit: 4", e.GetAdditionalInfo());
    }
    EXPECT_THROW(API::ToNanoseconds(static_cast<TimeUnit>(-1)), API::InvalidEnumException<TimeUnit>);
}

} // namespace
