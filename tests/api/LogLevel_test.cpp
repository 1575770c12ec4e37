// The texts of the endpoint app's log level and of the endpoint's state.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "DeviceStatus.h"
#include "Exception.h"
#include "InvalidEnumException.h"
#include "LogLevel.h"

namespace {

using API::LogLevel;

TEST(LogLevelTest, TextsInBothDirections)
{
    // Upper and lower case are mixed on purpose, as parsing ignores case. It does want the whole
    // word without blanks around it: "warn" and " info" are refused further down.
    const struct {
        const char* text;
        LogLevel level;
    } rows[] = {{"debug", LogLevel::Debug},     {"Info", LogLevel::Info},   {"WARNING", LogLevel::Warning},
                {"Warning", LogLevel::Warning}, {"eRRoR", LogLevel::Error}, {"critical", LogLevel::Critical}};
    for (const auto& row : rows)
        EXPECT_EQ(row.level, API::ConvertLogLevelFromString(row.text)) << row.text;
    for (const char* refused : {"warn", " info", "info ", ""}) {
        try {
            API::ConvertLogLevelFromString(refused);
            ADD_FAILURE() << refused;
        } catch (const API::PrivateExceptions::ParseEnumException& error) {
            // The exception carries the refused text itself, with no words around it.
            EXPECT_EQ(refused, error.getInfo());
        }
    }
    EXPECT_EQ("Error", API::ConvertToString(LogLevel::Error));
    EXPECT_EQ("Critical", API::ConvertToString(LogLevel::Critical));
    // The cast makes a value that is none of the levels; converting it has to throw, not return
    // some text.
    EXPECT_THROW(API::ConvertToString(static_cast<LogLevel>(5)), API::InvalidEnumException<LogLevel>);
}

TEST(LogLevelTest, StatesPrintTheirTextOrTheInvalidNumber)
{
    std::ostringstream out;
    // Streaming a state does not throw on an unknown value, unlike the conversion of a log level:
    // 9 comes out as a number within the text.
    out << API::DeviceStatus::Starting << "," << API::DeviceStatus::Running << "," << static_cast<API::DeviceStatus>(9);
    EXPECT_EQ("Starting,Running,(Invalid: 9)", out.str());
}

} // namespace
