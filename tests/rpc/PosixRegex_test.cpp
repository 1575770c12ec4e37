/*
 * Checks matching from an offset, the spans reported for groups, text with an embedded zero byte
 * and the error for a bad pattern.
 */
#include "PosixRegex.h"

#include <regex.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Korvanta::PosixRegex;

TEST(PosixRegex, ReportsGroupSpansInTheWholeTextFromAnOffset)
{
    const PosixRegex regex("^([a-z]+)(:[0-9]+)?$", REG_EXTENDED);
    std::vector<PosixRegex::Span> groups;
    const std::string text = "xx=host:80";
    // The search starts after "xx=" and ^ matches there, yet spans count from the start of the
    // text: "host" is 3 to 7, ":80" is 7 to 10.
    ASSERT_TRUE(regex.match(text, 3, groups));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].begin, 3);
    EXPECT_EQ(groups[0].end, 10);
    EXPECT_EQ(groups[1].begin, 3);
    EXPECT_EQ(groups[1].end, 7);
    EXPECT_EQ(groups[2].begin, 7);

    ASSERT_TRUE(regex.match("host", 0, groups));
    EXPECT_FALSE(groups[2].present());
    EXPECT_FALSE(regex.match(text, 0, groups));
    // An offset past the end is an ordinary mismatch, not an error.
    EXPECT_FALSE(regex.match(text, text.size() + 1, groups));
}

TEST(PosixRegex, ReadsTheTextUpToItsFirstZeroByte)
{
    const PosixRegex regex("^ab$", REG_EXTENDED | REG_ICASE);
    std::vector<PosixRegex::Span> groups;
    EXPECT_TRUE(regex.match(std::string("AB\0cd", 5), 0, groups));
}

TEST(PosixRegex, RefusesAPatternThatDoesNotCompile)
{
    try {
        PosixRegex regex("([a-z", REG_EXTENDED);
        ADD_FAILURE() << "compiled";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to compile the regular expression: ([a-z");
    }
}
