/*
 * Tests the logger, which keeps an enabled flag for each of six levels and a list of channels that
 * receive formatted lines. The flags and the writing are independent: Log() does not look at the
 * flags, so a caller that wants filtering has to ask IsEnabled() first. A recording channel
 * collects the lines, so the tests can check which channels were reached, how often and with what
 * text.
 */
#include "PacketvaneLogger.h"

#include "LogChannel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using API::Logging::PacketvaneLogger;

/// Records the lines it receives; its open state is chosen by the test.
class RecordingChannel : public API::Logging::Channel::LogChannel
{
public:
    // Without a timestamp a line is just the level in brackets and the text, which can be compared
    // exactly.
    RecordingChannel() { DisableTimestamp(); }
    bool IsOpen() const override { return open; }
    void LogToChannel(const std::string& line) override { lines.push_back(line); }

    bool open = true;
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

TEST(PacketvaneLogger, LevelNames)
{
    const PacketvaneLogger logger;
    // The order matches the enum values 0 to 5, because the loop casts the index to a level.
    const char* const names[] = {"DEPRECATED", "ERROR", "WARNING", "INFO", "DEBUG", "TRACE"};
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(names[level], logger.LogLevelName(static_cast<PacketvaneLogger::LogLevel>(level)));
    // 6 and -1 lie just outside the table and get a fixed name instead of an out-of-range read.
    EXPECT_EQ("UNKNOWN", logger.LogLevelName(static_cast<PacketvaneLogger::LogLevel>(6)));
    EXPECT_EQ("UNKNOWN", logger.LogLevelName(static_cast<PacketvaneLogger::LogLevel>(-1)));
}

TEST(PacketvaneLogger, EnabledFlags)
{
    PacketvaneLogger logger;
    // A new logger has the first three levels on and the other three off.
    EXPECT_TRUE(logger.IsEnabled(PacketvaneLogger::DEPRECATED));
    EXPECT_TRUE(logger.IsEnabled(PacketvaneLogger::ERROR));
    EXPECT_TRUE(logger.IsEnabled(PacketvaneLogger::WARNING));
    EXPECT_FALSE(logger.IsEnabled(PacketvaneLogger::INFO));
    EXPECT_FALSE(logger.IsEnabled(PacketvaneLogger::DEBUG));
    EXPECT_FALSE(logger.IsEnabled(PacketvaneLogger::TRACE));

    logger.Enable(PacketvaneLogger::INFO);
    logger.Disable(PacketvaneLogger::ERROR);
    EXPECT_TRUE(logger.IsEnabled(PacketvaneLogger::INFO));
    EXPECT_FALSE(logger.IsEnabled(PacketvaneLogger::ERROR));

    // Values outside the six levels touch nothing and are never enabled.
    for (int bad : {-1, 6, 1000}) {
        const auto level = static_cast<PacketvaneLogger::LogLevel>(bad);
        // Enabling a bad level must be ignored; the checks after the loop show that the flags of
        // valid levels kept their state.
        logger.Enable(level);
        EXPECT_FALSE(logger.IsEnabled(level));
        logger.Disable(level);
    }
    EXPECT_TRUE(logger.IsEnabled(PacketvaneLogger::INFO));
    EXPECT_TRUE(logger.IsEnabled(PacketvaneLogger::DEPRECATED));
}

TEST(PacketvaneLogger, LogWritesEveryValidLevelToOpenChannels)
{
    PacketvaneLogger logger;
    // Logging with an empty channel list must be harmless.
    logger.Log(PacketvaneLogger::ERROR, "no channel"); // nothing to write to

    RecordingChannel first;
    RecordingChannel closed;
    closed.open = false;
    logger.AddLogChannel(first);
    logger.AddLogChannel(closed);

    // TRACE is off in a new logger, yet the line is expected in the channel.
    logger.Log(PacketvaneLogger::TRACE, "disabled but written");
    logger.Log(PacketvaneLogger::ERROR, "text");
    logger.Log(static_cast<PacketvaneLogger::LogLevel>(6), "bad level");
    logger.Log(static_cast<PacketvaneLogger::LogLevel>(-3), "bad level");

    // The two calls with levels 6 and -3 leave no line, not even one marked UNKNOWN.
    EXPECT_EQ((Lines{"[TRACE] disabled but written", "[ERROR] text"}), first.lines);
    EXPECT_TRUE(closed.lines.empty());
}

TEST(PacketvaneLogger, ChannelAddedTwiceWritesTwiceUntilRemoved)
{
    PacketvaneLogger logger;
    RecordingChannel twice;
    RecordingChannel other;
    logger.AddLogChannel(twice);
    logger.AddLogChannel(other);
    // Registered a second time with another channel in between, so the two entries are not
    // neighbours in the list.
    logger.AddLogChannel(twice);

    logger.Log(PacketvaneLogger::INFO, "a");
    EXPECT_EQ((Lines{"[INFO] a", "[INFO] a"}), twice.lines);

    // One removal drops both entries: the count stays at 2 after the next message, while the other
    // channel still receives it.
    logger.RemoveLogChannel(twice);
    logger.Log(PacketvaneLogger::WARNING, "b");
    EXPECT_EQ(2u, twice.lines.size());
    EXPECT_EQ((Lines{"[INFO] a", "[WARNING] b"}), other.lines);
}

TEST(PacketvaneLogger, ProcessWideInstance)
{
    // Comparing addresses shows that both ways of access reach one object, so a flag changed
    // through either is seen through both.
    EXPECT_EQ(&PacketvaneLogger::GetInstance(), &PacketvaneLogger::instance);
    EXPECT_TRUE(PacketvaneLogger::GetInstance().IsEnabled(PacketvaneLogger::WARNING));
}

} // namespace
