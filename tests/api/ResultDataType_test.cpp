/*
 * Checks the stream output of the result data type: a named value prints its name, and a number
 * without a name prints in parentheses after the type, as in ResultDataType(7).
 */
#include "ResultDataType.h"

#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

TEST(ResultDataType, Text)
{
    const std::pair<API::ResultDataType, std::string> cases[] = {
        {API::ResultDataType::Cumulative, "Cumulative"},
        {API::ResultDataType::Interval, "Interval"},
        {static_cast<API::ResultDataType>(7), "ResultDataType(7)"},
        {static_cast<API::ResultDataType>(-1), "ResultDataType(-1)"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        out << c.first;
        EXPECT_EQ(c.second, out.str());
    }
}

} // namespace
