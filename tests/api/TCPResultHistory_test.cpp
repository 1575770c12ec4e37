/*
 * Runs a TCP result history against a fake server, checking how replies are merged into its sample
 * lists and which commands it sends. One reply carries interval and cumulative samples, which the
 * history keeps as two separate lists. Replies and failures must be scripted on the fake before
 * the call that consumes them. Reading the recorded requests also empties the record, so a check
 * sees what was sent since the previous read.
 */
#include "TCPResultHistory.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectMessage.h"
#include "HTTPSessionInfo.h"
#include "HTTPSetup.h"
#include "TCPSessionInfo.h"

namespace {

using API::TCPResultData;

/// A counter map text of one sample taken at `time` with `segments` segments received.
std::string Sample(long long time, long long segments)
{
    return "L[I32[100,130],I64[" + std::to_string(time) + "," + std::to_string(segments) + "]]";
}

/// A reply text: the timestamp, the interval samples, the cumulative samples.
std::string Reply(long long timestamp, const std::vector<std::string>& interval,
                  const std::vector<std::string>& cumulative)
{
    // The comma goes in once the text is no longer empty, so an empty vector gives "L[]" and the
    // reply still has its three parts: Reply(56, {}, {}) is "L[I64[56],L[],L[]]".
    auto list = [](const std::vector<std::string>& samples) {
        std::string text;
        for (const std::string& sample : samples)
            text += (text.empty() ? "" : ",") + sample;
        return "L[" + text + "]";
    };
    return "L[I64[" + std::to_string(timestamp) + "]," + list(interval) + "," + list(cumulative) + "]";
}

class TCPResultHistoryTest : public pvtest::HTTPPortTest {
protected:
    // Making the session information sends requests of its own; reading them here keeps them out
    // of the tests' expectations.
    TCPResultHistoryTest() : info(client->HttpSessionInfoGet()->TcpSessionInfoGet()) { newRequests(); }

    API::TCPSessionInfo* info;
};

TEST_F(TCPResultHistoryTest, TheFirstCallFetchesOnceAndLaterRepliesMergeAgainstTheNewestOnly)
{
    connected.fake.reply("TCP.SessionInfo.GetCombinedSnapshotHistory",
                         Reply(55, {Sample(1, 1), Sample(2, 2), Sample(3, 3)}, {Sample(1, 10), Sample(2, 20)}));
    API::TCPResultHistory* history = info->ResultHistoryGet();
    EXPECT_EQ(history, info->ResultHistoryGet());
    EXPECT_EQ(std::vector<std::string>{"TCP.SessionInfo.GetCombinedSnapshotHistory L[I64[" +
                                       info->getRemoteId().toString() + "]]"},
              newRequests());
    EXPECT_EQ(55, history->RefreshTimestampGet());
    EXPECT_EQ(2, history->IntervalLatestGet()->RxSegmentCountTotalGet()); // the newest is still running
    EXPECT_EQ(20, history->CumulativeLatestGet()->RxSegmentCountTotalGet());
    EXPECT_EQ(info, history->GetTCPSessionInfo());
    EXPECT_TRUE(history->GetMetaDataChildren().empty());
    EXPECT_EQ(38u, history->CumulativeLatestGet()->GetAttributeGetters().size());

    // The newest time again: that very sample is updated; the rest is appended.
    TCPResultData* newest = history->CumulativeLatestGet();
    connected.fake.reply("TCP.SessionInfo.GetCombinedSnapshotHistory", Reply(56, {}, {Sample(2, 25), Sample(3, 30)}));
    history->Refresh();
    // The held times were 1 and 2. Time 2 matches the newest and is updated in place, so the
    // pointer taken before the refresh stays valid; time 3 is appended.
    ASSERT_EQ(3u, history->CumulativeLengthGet());
    EXPECT_EQ(newest, history->CumulativeGetByIndex(1));
    EXPECT_EQ(25, newest->RxSegmentCountTotalGet());

    // Beginning with an older sample: everything is appended again, duplicates included.
    connected.fake.reply("TCP.SessionInfo.GetCombinedSnapshotHistory", Reply(57, {}, {Sample(2, 2), Sample(3, 3)}));
    history->Refresh();
    EXPECT_EQ(5u, history->CumulativeLengthGet());
    // The times are now 1, 2, 3, 2, 3. The lookup finds the earlier sample of time 2, which holds
    // 25, and not the appended duplicate, which holds 2.
    EXPECT_EQ(25, history->CumulativeGetByTime(2)->RxSegmentCountTotalGet());
    EXPECT_THROW(history->CumulativeGetByIndex(5), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history->IntervalGetByTime(4), API::PrivateExceptions::OutOfRange);

    // A sample without its time, met by a list that is not empty, stops the merge.
    connected.fake.reply("TCP.SessionInfo.GetCombinedSnapshotHistory",
                         Reply(58, {}, {Sample(4, 4), "L[I32[130],I64[9]]", Sample(5, 5)}));
    EXPECT_THROW(history->Refresh(), std::out_of_range);
    // A failed merge is not rolled back: time 4 was appended before the bad sample, time 5 was
    // never reached, and the timestamp is already the new one.
    EXPECT_EQ(6u, history->CumulativeLengthGet());
    EXPECT_EQ(58, history->RefreshTimestampGet());
}

TEST_F(TCPResultHistoryTest, SettingsAreAskedOnceAndTheIntervalEmptiesTheListsOnceAccepted)
{
    connected.fake.reply("TCP.SessionInfo.GetCombinedSnapshotHistory", Reply(1, {Sample(1, 1)}, {Sample(1, 1)}));
    API::TCPResultHistory* history = info->ResultHistoryGet();
    newRequests();
    // The second round must be answered from remembered values, so each command appears once
    // below.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(1000000000, history->SamplingIntervalDurationGet());
        EXPECT_EQ(10, history->SamplingBufferLengthGet());
    }
    EXPECT_EQ((std::vector<std::string>{"TCP.SessionInfo.GetIntervalDuration", "TCP.SessionInfo.GetBufferLength"}),
              newCommands());

    history->SamplingBufferLengthSet(20);
    EXPECT_EQ(1u, history->CumulativeLengthGet());
    // A refused interval must leave the lists as they were; they are emptied after the server
    // accepts the new one.
    connected.fake.fail("TCP.SessionInfo.SetIntervalDuration", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(history->SamplingIntervalDurationSet(500000000), API::ConfigError);
    EXPECT_EQ(1u, history->IntervalLengthGet());
    connected.fake.reset("TCP.SessionInfo.SetIntervalDuration");
    history->SamplingIntervalDurationSet(500000000);
    EXPECT_EQ(0u, history->CumulativeLengthGet() + history->IntervalLengthGet());
    // The interval command appears twice because the refused attempt was sent too.
    EXPECT_EQ((std::vector<std::string>{"TCP.SessionInfo.SetIntervalBufferLength",
                                        "TCP.SessionInfo.SetIntervalDuration",
                                        "TCP.SessionInfo.SetIntervalDuration"}),
              newCommands());
    // Accepted values replace the remembered ones, so both getters answer without asking the
    // server.
    EXPECT_EQ(500000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(20, history->SamplingBufferLengthGet());
    EXPECT_TRUE(newRequests().empty());
}

} // namespace
