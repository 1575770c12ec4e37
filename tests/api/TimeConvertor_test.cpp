/*
 * Checks the conversion of duration texts to unsigned 64-bit nanoseconds, and between nanoseconds
 * and milliseconds. A text is digits with an optional unit directly behind them; without a unit
 * the number counts nanoseconds. Values that do not fit or would lose precision are refused rather
 * than wrapped or rounded, and the exception type depends on the step that fails.
 */
#include "TimeConvertor.h"

#include "Exception.h"

#include <boost/lexical_cast.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using API::TimeConvertor;
using API::PrivateExceptions::InvalidArgumentException;
using API::PrivateExceptions::InvalidConfig;
using API::PrivateExceptions::OutOfRange;

TEST(TimeConvertor, ParsesDurationTexts)
{
    struct Case
    {
        const char* text;
        std::uint64_t nanoseconds;
    };
    // The number is multiplied by its unit's nanoseconds, so 10ms gives 10 * 1000000. A year
    // counts as 365 days: 365 * 86400 s = 31536000 s. Leading zeros are ignored, as 007ms shows.
    const Case cases[] = {
        {"0", 0},
        {"0ns", 0},
        {"250", 250},
        {"10ms", 10000000},
        {"3us", 3000},
        {"2s", 2000000000},
        {"2m", 120000000000ULL},
        {"1d", 86400000000000ULL},
        {"1y", 31536000000000000ULL},
        {"007ms", 7000000},
        {"18446744073709551615", 18446744073709551615ULL},
        {"18446744073709551615ns", 18446744073709551615ULL},
        {"584y", 584ULL * 31536000000000000ULL}, // the most whole years that fit
        {"18446744073709551us", 18446744073709551000ULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.nanoseconds, TimeConvertor(c.text).GetNanoseconds());
    }
}

TEST(TimeConvertor, RefusesOtherTexts)
{
    // Units are case-sensitive and there is none for hours. The last row sits just past the limit
    // for most units: 18446744073709552us would be 18446744073709552000 ns, 385 above the largest
    // 64-bit value, and would wrap to 384 if the product were not checked.
    const char* const texts[] = {
        "", " 10ms", "10 ms", "10ms ", "1.5ms", "-1", "+1", "10x", "10cs", "ms", // no pattern matches
        "10h", "10MS", "10Ns", "10S",                                          // no such factor
        "585y", "213504d", "307445735m", "18446744073709552s", "18446744073709552us", // product overflows
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            TimeConvertor convertor(text);
            ADD_FAILURE() << "accepted as " << convertor.GetNanoseconds();
        } catch (const InvalidArgumentException& e) {
            EXPECT_EQ("ConfigError", e.getPublicName());
            EXPECT_EQ(text, e.getInfo());
            // An empty text leaves out the colon as well as the argument.
            EXPECT_EQ(*text ? std::string("Invalid argument: ") + text : "Invalid argument", e.what());
        }
    }
}

// The digits are 2^64, one more than fits. They fail while being read as a number, before any
// factor applies, so the exception differs from the one for an overflowing product.
TEST(TimeConvertor, DigitsBeyond64BitsFailTheNumberConversion)
{
    EXPECT_THROW(TimeConvertor("18446744073709551616"), boost::bad_lexical_cast);
    EXPECT_THROW(TimeConvertor("18446744073709551616ns"), boost::bad_lexical_cast);
}

TEST(TimeConvertor, ToMillisecondsNeedsWholeMilliseconds)
{
    EXPECT_EQ(2, TimeConvertor("2000000ns").ToMillisecondsLong());
    // This nanosecond count is above the signed 64-bit maximum, so the division has to be done
    // unsigned; the result in milliseconds fits a long long again.
    EXPECT_EQ(18446744073709LL, TimeConvertor("18446744073709000000").ToMillisecondsLong());
    try {
        TimeConvertor("1500000ns").ToMillisecondsLong();
        ADD_FAILURE() << "accepted";
    } catch (const InvalidConfig& e) {
        // 1500000 ns is 1.5 ms, and the remainder of 500000 is refused instead of cut off. The
        // message holds the nanosecond count, not the text given.
        EXPECT_STREQ("Invalid config: 1500000", e.what());
    }
    EXPECT_THROW(TimeConvertor("1500000ns").ToMillisecondsInt(), InvalidConfig);
}

TEST(TimeConvertor, ToMillisecondsIntStopsBelow2To32)
{
    EXPECT_EQ(0u, TimeConvertor("0").ToMillisecondsInt());
    // The result is unsigned, so the limit is 2^32 - 1 and not the signed int maximum. One
    // millisecond more is refused below, with the milliseconds in the message.
    EXPECT_EQ(4294967295u, TimeConvertor("4294967295ms").ToMillisecondsInt());
    try {
        TimeConvertor("4294967296ms").ToMillisecondsInt();
        ADD_FAILURE() << "accepted";
    } catch (const OutOfRange& e) {
        EXPECT_STREQ("Value outside of allowed range: 4294967296", e.what());
    }
}

TEST(TimeConvertor, MillisecondsToNanoseconds)
{
    EXPECT_EQ(-1000000, TimeConvertor::MillisecondsIntToNanoseconds(-1));
    // The product is about 2.1 * 10^15, so the int must be widened before it is multiplied by
    // 1000000.
    EXPECT_EQ(2147483647000000LL, TimeConvertor::MillisecondsIntToNanoseconds(std::numeric_limits<int>::max()));
    EXPECT_EQ(-2147483648000000LL, TimeConvertor::MillisecondsIntToNanoseconds(std::numeric_limits<int>::min()));

    // The largest whole milliseconds that fit: 9223372036854 * 1000000 stays below
    // 9223372036854775807, while one more millisecond, the first case of the next test, exceeds
    // it.
    EXPECT_EQ(9223372036854000000LL, TimeConvertor::MillisecondsLongToNanoseconds(9223372036854LL));
    EXPECT_EQ(-9223372036854000000LL, TimeConvertor::MillisecondsLongToNanoseconds(-9223372036854LL));
    EXPECT_EQ(0, TimeConvertor::MillisecondsLongToNanoseconds(0));
}

TEST(TimeConvertor, MillisecondsOutsideTheSignedRangeAreRefused)
{
    struct Case
    {
        long long ms;
        const char* message;
    };
    // The smallest long long has no positive counterpart, so a range check that negated its
    // argument first would overflow on the last row.
    const Case cases[] = {
        {9223372036855LL, "Invalid argument: 9223372036855"},
        {-9223372036855LL, "Invalid argument: -9223372036855"},
        {std::numeric_limits<long long>::max(), "Invalid argument: 9223372036854775807"},
        {std::numeric_limits<long long>::min(), "Invalid argument: -9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        try {
            TimeConvertor::MillisecondsLongToNanoseconds(c.ms);
            ADD_FAILURE() << "accepted";
        } catch (const InvalidArgumentException& e) {
            EXPECT_STREQ(c.message, e.what());
        }
    }
}

} // namespace
