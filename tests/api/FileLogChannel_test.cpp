#include "FileLogChannel.h"

#include "PacketvaneLogger.h"
#include "RegexHelper.h"

#include <gtest/gtest.h>

#include <regex.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using API::Logging::PacketvaneLogger;
using API::Logging::Channel::FileLogChannel;

/// A fresh log file path per test, removed afterwards.
class FileLogChannelTest : public ::testing::Test
{
protected:
    FileLogChannelTest()
        : path(::testing::TempDir() + "pv_filelog_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log")
    {
        std::remove(path.c_str());
    }
    ~FileLogChannelTest() override { std::remove(path.c_str()); }

    std::string Contents() const
    {
        std::ifstream in(path);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    const std::string path;
};

TEST_F(FileLogChannelTest, AppendsLinesToAnExistingFile)
{
    std::ofstream(path) << "kept\n";
    {
        FileLogChannel channel(path);
        channel.DisableTimestamp();
        EXPECT_TRUE(channel.IsOpen());
        EXPECT_EQ(path, channel.GetFileName());
        channel.Log("one");
        EXPECT_EQ("kept\none\n", Contents()); // flushed at once
        channel.LogToChannel("two");
    }
    EXPECT_EQ("kept\none\ntwo\n", Contents());
}

TEST_F(FileLogChannelTest, ClosedChannelDropsLines)
{
    FileLogChannel channel;
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ("", channel.GetFileName());
    channel.Log("dropped");

    channel.SetFileName(path);
    ASSERT_TRUE(channel.IsOpen());
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ("", channel.GetFileName()); // closing an open file clears the name
    channel.Log("dropped");
    EXPECT_EQ("", Contents());
}

TEST_F(FileLogChannelTest, OpeningAnEmptyNameClosesTheFile)
{
    FileLogChannel channel(path);
    ASSERT_TRUE(channel.IsOpen());
    channel.OpenLogFile("");
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ("", channel.GetFileName());
}

TEST_F(FileLogChannelTest, FileThatCannotBeOpenedKeepsItsNameAndStaysClosed)
{
    const std::string unreachable = path + ".missing-dir/x.log";
    FileLogChannel channel(unreachable);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(unreachable, channel.GetFileName());
    channel.CloseLogFile(); // nothing open: the name stays
    EXPECT_EQ(unreachable, channel.GetFileName());

    channel.OpenLogFile(path); // a later good name works
    EXPECT_TRUE(channel.IsOpen());
    channel.DisableTimestamp();
    channel.Log("now");
    EXPECT_EQ("now\n", Contents());
}

TEST_F(FileLogChannelTest, NameHoldingANulOpensNothing)
{
    // The system would read the name up to the NUL and open the file `path`.
    const std::string cut = path + std::string(1, '\0') + ".txt";
    FileLogChannel channel(cut);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(cut, channel.GetFileName());
    channel.Log("dropped");
    EXPECT_NE(0, ::access(path.c_str(), F_OK));

    // Opening one after a good file closes that one and stays closed.
    std::ofstream(path) << "kept\n";
    channel.OpenLogFile(path);
    ASSERT_TRUE(channel.IsOpen());
    channel.SetFileName(cut);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(cut, channel.GetFileName());
    channel.Log("dropped");
    EXPECT_EQ("kept\n", Contents());
}

TEST_F(FileLogChannelTest, LoggerLineWithTimestamp)
{
    FileLogChannel channel(path);
    PacketvaneLogger logger;
    logger.AddLogChannel(channel);
    logger.Log(PacketvaneLogger::WARNING, "disk almost full");
    logger.RemoveLogChannel(channel);

    // Local date and time in the C locale, " - ", the level and the message.
    const RegexHelper line("^[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} - \\[WARNING\\] disk almost full\n$",
                           REG_EXTENDED);
    EXPECT_TRUE(line.matches(Contents())) << Contents();
}

} // namespace
