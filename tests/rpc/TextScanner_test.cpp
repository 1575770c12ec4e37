/*
 * Checks the values a scanner reads from text and how far it advances. Numbers too large for the
 * result do not fail: decimal ones stop at the 64-bit maximum, hexadecimal ones wrap to 32 bits,
 * and the surplus digits are consumed in both cases.
 */
#include "TextScanner.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

using Korvanta::TextScanner;

TEST(TextScanner, DecimalNumbersOfAnyLengthNeverOverflow)
{
    struct Case {
        const char* text;
        bool negative;
        std::uint64_t magnitude;
        std::size_t consumed;
    };
    // Leading spaces, the sign and leading zeros count as consumed, but the zeros do not bring the
    // limit closer: the last row consumes 26 characters and yields 1.
    const Case cases[] = {
        {"99999999999.", false, 99999999999ull, 11},
        {"4294967296", false, 4294967296ull, 10},
        {" -4294967295", true, 4294967295ull, 12},
        {"18446744073709551615", false, UINT64_MAX, 20},
        {"184467440737095516160000", false, UINT64_MAX, 24},
        {"-0000000000000000000000001", true, 1, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        TextScanner scanner(text);
        // Starts as the opposite of the expected sign, so the check fails unless readDecimal
        // writes it.
        bool negative = !c.negative;
        std::uint64_t magnitude = 0;
        ASSERT_TRUE(scanner.readDecimal(negative, magnitude));
        EXPECT_EQ(negative, c.negative);
        EXPECT_EQ(magnitude, c.magnitude);
        EXPECT_EQ(scanner.position(), c.consumed);
    }
}

TEST(TextScanner, HexadecimalNumbersKeepTheirLow32Bits)
{
    struct Case {
        const char* text;
        std::size_t width;
        std::uint32_t value;
        std::size_t consumed;
    };
    // Width 0 sets no limit; otherwise sign and prefix use it up too. With width 2, "-1a" is read
    // as -1, and "0x1" ends after the prefix with value 0.
    const Case cases[] = {
        {"123456789", 0, 0x23456789u, 9},
        {"0x1234567890abcdef1234", 0, 0xcdef1234u, 22},
        {"-123456789", 0, 0u - 0x23456789u, 10},
        {"fffffffffffffffffffffff", 0, 0xffffffffu, 23},
        {"123", 2, 0x12u, 2},
        {"-1a", 2, 0xffffffffu, 2},
        {"0x1", 2, 0u, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        TextScanner scanner(text);
        std::uint32_t value = 0;
        ASSERT_TRUE(scanner.readHex(value, c.width));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(scanner.position(), c.consumed);
    }
}

TEST(TextScanner, AZeroByteEndsTheInput)
{
    // The explicit length keeps the zero byte inside the string, and splitting the literal stops
    // \0 and 2 from merging into one octal escape.
    const std::string text("1\0" "2", 3);
    TextScanner scanner(text);
    bool negative = false;
    std::uint64_t magnitude = 0;
    ASSERT_TRUE(scanner.readDecimal(negative, magnitude));
    EXPECT_EQ(magnitude, 1u);
    EXPECT_FALSE(scanner.skipRun(std::string("\0", 1).c_str()));
    std::uint32_t value = 0;
    // The 2 behind the zero byte would be a valid digit, so a scanner that went on would succeed
    // here.
    EXPECT_FALSE(scanner.readHex(value));
    EXPECT_EQ(scanner.position(), 1u);
}
