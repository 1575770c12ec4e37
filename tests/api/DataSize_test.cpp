/*
 * Checks how a byte count is shown as text, scaled by powers of two and compared. Text switches
 * units at exact thresholds and leaves negative sizes in bytes, while the getters scale negative
 * values like positive ones.
 */
#include "DataSize.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "TextForm.h"

namespace {

struct SizeText
{
    int64_t bytes;
    const char* text;
};

// The unit is picked on the exact value, before rounding to two decimals.
const SizeText kSizeTexts[] = {
    {0, "0 B"},
    {1023, "1023 B"},
    {1024, "1.00 KiB"},
    {1536, "1.50 KiB"},
    {1048575, "1024.00 KiB"},
    {1048576, "1.00 MiB"},
    {1073741823, "1024.00 MiB"},
    {1073741824, "1.00 GiB"},
    {int64_t(1) << 40, "1024.00 GiB"},
    {-5, "-5 B"},
    {-2048, "-2048 B"},
    {INT64_MIN, "-9223372036854775808 B"},
    {INT64_MAX, "8589934592.00 GiB"},
};

class DataSizeText : public ::testing::TestWithParam<SizeText>
{
};

TEST_P(DataSizeText, ToStringAndStreamAgree)
{
    pvtest::ExpectTextForm(API::DataSize(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, DataSizeText, ::testing::ValuesIn(kSizeTexts));

TEST(DataSize, GettersScaleByPowersOfTwo)
{
    // The cast comes before the shift because 3 << 30 does not fit in a 32-bit int.
    const API::DataSize size(int64_t(3) << 30);
    EXPECT_EQ(size.BytesGet(), int64_t(3) << 30);
    EXPECT_DOUBLE_EQ(size.KibiBytesGet(), 3.0 * 1024 * 1024);
    EXPECT_DOUBLE_EQ(size.MebiBytesGet(), 3.0 * 1024);
    EXPECT_DOUBLE_EQ(size.GibiBytesGet(), 3.0);
    EXPECT_DOUBLE_EQ(API::DataSize(-512).KibiBytesGet(), -0.5);
}

TEST(DataSize, ComparisonIsSigned)
{
    // An unsigned comparison would put -1 above 1.
    EXPECT_TRUE(API::DataSize(-1) < API::DataSize(1));
    EXPECT_FALSE(API::DataSize(1) < API::DataSize(-1));
    // Equal sizes are not less than each other, as ordered containers and sorting require.
    EXPECT_FALSE(API::DataSize(7) < API::DataSize(7));
    EXPECT_TRUE(API::DataSize(7) == API::DataSize(7));
    EXPECT_FALSE(API::DataSize(-7) == API::DataSize(7));
}

}  // namespace
