/*
 * Checks a data rate built from a size and a duration, both as text and as numbers. The two views
 * follow different rules: the text scales bytes by 1024 and gives "(unknown)" for a zero or
 * negative duration, while the numeric getters scale by 1000 and still return a number. Tables of
 * cases feed the parameterized tests, and separate tests cover stored parts and very large sizes.
 */
#include "DataRate.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "TextForm.h"

namespace {

// Nanoseconds in a second; being 64-bit, it keeps products such as 2 * kSecond from overflowing.
constexpr int64_t kSecond = 1000000000;

struct RateText
{
    int64_t bytes;
    int64_t nanoseconds;
    const char* text;
};

// The unit follows the rate, not the size: 3072 bytes in 2 s are 1536 B/s, shown as 1.50 KiB/s. In
// the kSecond / 1024 row, integer division gives 976562 ns, so the rate lands just above 1024 B/s
// and reaches KiB.
const RateText kRateTexts[] = {
    {1048576, kSecond, "1.00 MiB/s"},
    {100, kSecond, "100.00 B/s"},
    {0, kSecond, "0.00 B/s"},
    {125, kSecond, "125.00 B/s"},
    {1023, kSecond, "1023.00 B/s"},
    {1024, kSecond, "1.00 KiB/s"},
    {3072, 2 * kSecond, "1.50 KiB/s"},
    {1, kSecond / 1024, "1.00 KiB/s"},
    {int64_t(5) << 30, 2 * kSecond, "2.50 GiB/s"},
    {-100, kSecond, "-100.00 B/s"},
    {100, 0, "(unknown)"},
    {0, 0, "(unknown)"},
    {100, -kSecond, "(unknown)"},
};

class DataRateText : public ::testing::TestWithParam<RateText>
{
};

TEST_P(DataRateText, ToStringAndStreamAgree)
{
    pvtest::ExpectTextForm(
        API::DataRate(API::DataSize(GetParam().bytes), API::Duration(GetParam().nanoseconds)),
        GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Units, DataRateText, ::testing::ValuesIn(kRateTexts));

// One row holds the same rate in five units: 125 bytes in one second are 1000 bit/s, or 1 kbit/s.
struct RateGetters
{
    int64_t bytes;
    int64_t nanoseconds;
    double byteRate;
    double bitRate;
    double kbps;
    double mbps;
    double gbps;
};

// The getters use decimal multiples and divide by one second when the duration is zero;
// a negative duration enters the division unchanged.
const RateGetters kRateGetters[] = {
    {125, kSecond, 125.0, 1000.0, 1.0, 0.001, 0.000001},
    {250000000, 2 * kSecond, 125000000.0, 1e9, 1e6, 1000.0, 1.0},
    {100, 0, 100.0, 800.0, 0.8, 0.0008, 0.0000008},
    {100, -kSecond, -100.0, -800.0, -0.8, -0.0008, -0.0000008},
    {0, kSecond, 0.0, 0.0, 0.0, 0.0, 0.0},
};

class DataRateGetters : public ::testing::TestWithParam<RateGetters>
{
};

TEST_P(DataRateGetters, DecimalMultiples)
{
    const RateGetters& expected = GetParam();
    const API::DataRate rate(API::DataSize(expected.bytes), API::Duration(expected.nanoseconds));
    // Each rate has two getter names here, and both must return the same value.
    EXPECT_DOUBLE_EQ(rate.ByteRateGet(), expected.byteRate);
    EXPECT_DOUBLE_EQ(rate.byterate(), expected.byteRate);
    EXPECT_DOUBLE_EQ(rate.BitRateGet(), expected.bitRate);
    EXPECT_DOUBLE_EQ(rate.bitrate(), expected.bitRate);
    EXPECT_DOUBLE_EQ(rate.KbpsGet(), expected.kbps);
    EXPECT_DOUBLE_EQ(rate.MbpsGet(), expected.mbps);
    EXPECT_DOUBLE_EQ(rate.GbpsGet(), expected.gbps);
}

INSTANTIATE_TEST_SUITE_P(Rates, DataRateGetters, ::testing::ValuesIn(kRateGetters));

TEST(DataRate, StoresItsPartsUnchanged)
{
    // Negative parts are neither clamped nor rejected.
    const API::DataRate rate(API::DataSize(-3), API::Duration(-7));
    EXPECT_EQ(rate.SizeGet().BytesGet(), -3);
    EXPECT_EQ(rate.DurationGet().NanosecondsGet(), -7);
}

TEST(DataRate, HugeSizeDoesNotOverflowTheBitRate)
{
    const API::DataRate rate(API::DataSize(INT64_MAX), API::Duration(kSecond));
    // INT64_MAX times 8 is about 7.4e19, beyond 64-bit integers, so the multiplication has to
    // happen in floating point.
    EXPECT_GT(rate.BitRateGet(), 7e19);
}

}  // namespace
