/*
 * Exercises a wrapper around POSIX regular expressions: the constructor compiles a pattern, and
 * matches() and getMatches() then run it against a text. The flags shared by the tests select
 * extended syntax and ignore letter case.
 */
#include "RegexHelper.h"

#include <regex.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

const int kFlags = REG_EXTENDED | REG_ICASE;

TEST(RegexHelper, CompileErrorThrows)
{
    try {
        RegexHelper broken("(unclosed", kFlags);
        FAIL() << "compiled";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Failed to compile the regular expression.", e.what());
    }
}

TEST(RegexHelper, Matches)
{
    const RegexHelper digits("^[0-9]+$", kFlags);
    EXPECT_TRUE(digits.matches("123"));
    EXPECT_FALSE(digits.matches("12a"));
    EXPECT_FALSE(digits.matches(""));

    const RegexHelper unit("^ms$", kFlags);
    EXPECT_TRUE(unit.matches("MS")); // case ignored
}

TEST(RegexHelper, GetMatchesReturnsGroupsUpToFirstUnmatched)
{
    // The pattern has two groups, so three slots hold the whole match and both groups, while a
    // limit of 2 cuts off the unit.
    const RegexHelper time("^([0-9]+)(ns|ms|us|s|m|h|d|y)$", kFlags);
    EXPECT_EQ((Texts{"10ms", "10", "ms"}), time.getMatches("10ms", 3));
    EXPECT_EQ((Texts{"10ms", "10"}), time.getMatches("10ms", 2));
    EXPECT_EQ((Texts{"10ms", "10", "ms"}), time.getMatches("10ms", 5)); // surplus slots are unused
    EXPECT_EQ(Texts{}, time.getMatches("10ms", 0));
    EXPECT_EQ(Texts{}, time.getMatches("10 ms", 3));

    // For "b" the first group takes no part in the match, so collecting stops there and the "b" of
    // the second group is not returned.
    const RegexHelper optional("(a)?(b)", kFlags);
    EXPECT_EQ(Texts{"b"}, optional.getMatches("b", 3)); // the unmatched group hides the later one
    EXPECT_EQ((Texts{"ab", "a", "b"}), optional.getMatches("ab", 3));
}

} // namespace
