/*
 * Compares TextScanner with sscanf on 20000 short seeded texts. Each text is read as a decimal
 * number, as a hexadecimal number with and without a width of two, and as a run of separators,
 * each time with a new scanner. Both sides must agree on success, and after a success on value and
 * position; texts whose digit runs could overflow skip the number checks.
 */
#include "TextScanner.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "RandomText.h"

using Korvanta::TextScanner;

namespace {

/// True when no run of digits (of the given kind) is longer than `limit`, so that the C
/// library reads every number without overflow.
bool ShortNumbers(const std::string& text, bool hex, std::size_t limit)
{
    std::size_t run = 0;
    for (char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        run = digit ? run + 1 : 0;
        if (run > limit)
            return false;
    }
    return true;
}

const char* const Alphabet = "0123456789abcdefABCDEFxX+-.: \t\nzg";

} // namespace

// The C library's formatted input is the reference wherever it is well defined (no overflow).
TEST(TextScanner, ReadsLikeTheCLibraryOnRandomTexts)
{
    // The added NUL ends the text for sscanf, so the scanner, which is given the whole string, has
    // to stop there too.
    pvtest::RandomText random(20240611u, std::string(Alphabet) + '\0');
    for (int round = 0; round < 20000; ++round) {
        const std::string text = random.next(8);
        SCOPED_TRACE("text [" + text + "]");
        // Nine digits always fit an int, as 999999999 is less than 2147483647.
        if (ShortNumbers(text, false, 9)) {
            int expected = 0;
            int consumed = -1;
            const bool converted = std::sscanf(text.c_str(), "%d%n", &expected, &consumed) == 1;
            TextScanner scanner(text);
            bool negative = false;
            std::uint64_t magnitude = 0;
            ASSERT_EQ(scanner.readDecimal(negative, magnitude), converted) << "%d";
            if (converted) {
                EXPECT_EQ(negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude), expected);
                EXPECT_EQ(scanner.position(), static_cast<std::size_t>(consumed));
            } else {
                EXPECT_EQ(scanner.position(), 0u);
            }
        }
        if (ShortNumbers(text, true, 8)) {
            for (const char* format : {"%x%n", "%2x%n"}) {
                unsigned expected = 0;
                int consumed = -1;
                const bool converted = std::sscanf(text.c_str(), format, &expected, &consumed) == 1;
                TextScanner scanner(text);
                std::uint32_t value = 0;
                // A width of 0 stands for no limit, as in plain %x.
                ASSERT_EQ(scanner.readHex(value, format[1] == '2' ? 2 : 0), converted) << format;
                if (converted) {
                    EXPECT_EQ(value, expected) << format;
                    EXPECT_EQ(scanner.position(), static_cast<std::size_t>(consumed)) << format;
                }
            }
        }
        // The suppressed conversion adds nothing to the return value of sscanf, so %n tells the
        // outcome: consumed stays -1 when the set matches no character and the scan ends early.
        int consumed = -1;
        std::sscanf(text.c_str(), "%*[-.:]%n", &consumed);
        TextScanner scanner(text);
        EXPECT_EQ(scanner.skipRun("-.:"), consumed > 0);
        EXPECT_EQ(scanner.position(), static_cast<std::size_t>(consumed > 0 ? consumed : 0));
    }
}
