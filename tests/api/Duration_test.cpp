/*
 * Checks a nanosecond count as text, in larger units and in comparisons. Text moves from ns to us,
 * ms and s at powers of 1000 and keeps two decimals even for ns; negative durations stay in ns
 * whatever their size.
 */
#include "Duration.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "TextForm.h"

namespace {

// For example, 999999 is below the ms threshold, so it is shown in us and rounds to 1000.00us.
struct DurationText
{
    int64_t nanoseconds;
    const char* text;
};

// No blank before the unit; the unit is picked on the exact value, before rounding.
const DurationText kDurationTexts[] = {
    {0, "0.00ns"},
    {999, "999.00ns"},
    {1000, "1.00us"},
    {1500, "1.50us"},
    {999999, "1000.00us"},
    {1000000, "1.00ms"},
    {2500000, "2.50ms"},
    {999999999, "1000.00ms"},
    {1000000000, "1.00s"},
    {2500000000, "2.50s"},
    {-1, "-1.00ns"},
    {-5000000000, "-5000000000.00ns"},
};

class DurationTextTest : public ::testing::TestWithParam<DurationText>
{
};

TEST_P(DurationTextTest, ToStringAndStreamAgree)
{
    pvtest::ExpectTextForm(API::Duration(GetParam().nanoseconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, DurationTextTest, ::testing::ValuesIn(kDurationTexts));

TEST(Duration, GettersScaleByPowersOfTen)
{
    const API::Duration duration(1500000000);
    EXPECT_EQ(duration.NanosecondsGet(), 1500000000);
    EXPECT_DOUBLE_EQ(duration.MicrosecondsGet(), 1500000.0);
    EXPECT_DOUBLE_EQ(duration.MillisecondsGet(), 1500.0);
    EXPECT_DOUBLE_EQ(duration.SecondsGet(), 1.5);
    // The getters, unlike the text, scale negative values: -250 ns is -0.25 us.
    EXPECT_DOUBLE_EQ(API::Duration(-250).MicrosecondsGet(), -0.25);
}

TEST(Duration, ComparisonIsSigned)
{
    // The sign has to count: compared as unsigned numbers, -1 would be the larger.
    EXPECT_TRUE(API::Duration(-1) < API::Duration(1));
    EXPECT_FALSE(API::Duration(1) < API::Duration(-1));
    // Less-than is strict, so equal durations are unordered.
    EXPECT_FALSE(API::Duration(3) < API::Duration(3));
    EXPECT_TRUE(API::Duration(3) == API::Duration(3));
    EXPECT_FALSE(API::Duration(-3) == API::Duration(3));
}

}  // namespace
