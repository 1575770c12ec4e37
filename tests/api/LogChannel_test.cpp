/*
 * Checks the timestamp prefix of a log channel through a channel that keeps its lines in memory.
 * Log passes the finished line to LogToChannel, which stores it, so a test sees the whole text,
 * prefix included. The time itself cannot be known in advance, so patterns check only the stamp's
 * shape.
 */
#include "LogChannel.h"

#include "RegexHelper.h"

#include <regex.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingChannel : public API::Logging::Channel::LogChannel
{
public:
    bool IsOpen() const override { return true; }
    void LogToChannel(const std::string& line) override { lines.push_back(line); }

    std::vector<std::string> lines;
};

// The C locale's "%x %X": month/day/two-digit year, then hours:minutes:seconds.
#define PV_STAMP "[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"

TEST(LogChannel, TimestampPrefixesLinesUntilDisabled)
{
    // EnableTimestamp is not called before the first line: the stamp there shows that a new
    // channel starts with stamps on.
    RecordingChannel channel;
    channel.Log("first");
    channel.DisableTimestamp();
    channel.Log("second");
    channel.EnableTimestamp();
    channel.Log("third");

    ASSERT_EQ(3u, channel.lines.size());
    EXPECT_TRUE(RegexHelper("^" PV_STAMP " - first$", REG_EXTENDED).matches(channel.lines[0])) << channel.lines[0];
    EXPECT_EQ("second", channel.lines[1]);
    EXPECT_TRUE(RegexHelper("^" PV_STAMP " - third$", REG_EXTENDED).matches(channel.lines[2])) << channel.lines[2];
}

TEST(LogChannel, LocalTimeUsesTheLocaleDateAndTime)
{
    const std::string stamp = RecordingChannel().getLocalTime();
    EXPECT_TRUE(RegexHelper("^" PV_STAMP "$", REG_EXTENDED).matches(stamp)) << stamp;
}

} // namespace
