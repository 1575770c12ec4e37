/*
 * Checks how a result history is filled from server replies, how its settings are kept, and how
 * several results are refreshed together. Two helpers write reply texts for the fake server; the
 * tests then fetch or refresh a history and look at its interval and cumulative lists. A reply has
 * to be set before the call that fetches it, and the first ResultHistoryGet() already fetches one.
 */
#include "HTTPResultHistory.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectMessage.h"
#include "HTTPResultSnapshot.h"
#include "HTTPSessionInfo.h"
#include "HTTPSetup.h"
#include "Packetvane.h"

namespace {

using API::HTTPResultData;

/// A counter map text of one sample taken at `time` with `bytes` payload bytes received.
std::string Sample(long long time, long long bytes)
{
    // Ids and values are two lists joined by position: Sample(2, 20) gives
    // "L[I32[120,190],I64[2,20]]".
    return "L[I32[120,190],I64[" + std::to_string(time) + "," + std::to_string(bytes) + "]]";
}

/// A reply text: the timestamp, the interval samples, the cumulative samples.
std::string Reply(long long timestamp, const std::vector<std::string>& interval,
                  const std::vector<std::string>& cumulative)
{
    // Puts a comma before every sample but the first; no samples give "L[]", so an empty list
    // still holds its place in the reply.
    auto list = [](const std::vector<std::string>& samples) {
        std::string text;
        for (const std::string& sample : samples)
            text += (text.empty() ? "" : ",") + sample;
        return "L[" + text + "]";
    };
    // The position tells the two lists apart, so interval samples must come before cumulative
    // ones.
    return "L[I64[" + std::to_string(timestamp) + "]," + list(interval) + "," + list(cumulative) + "]";
}

using HTTPResultHistoryTest = pvtest::HTTPPortTest;

TEST_F(HTTPResultHistoryTest, TheFirstHistoryHoldsTheServersFirstReply)
{
    connected.fake.reply("HTTP.SessionInfo.GetCombinedSnapshotHistory",
                         Reply(55, {Sample(1, 10), Sample(2, 20)}, {Sample(1, 10)}));
    API::HTTPResultHistory* history = client->ResultHistoryGet();
    EXPECT_EQ(55, history->RefreshTimestampGet());
    EXPECT_EQ(1u, history->CumulativeLengthGet());
    EXPECT_EQ(2u, history->IntervalLengthGet());
    // Asking again returns the same object, so pointers to a history can be kept while its session
    // lives.
    EXPECT_EQ(history, client->ResultHistoryGet());
    // Samples are not refreshed or described with their history.
    EXPECT_TRUE(history->GetMetaDataChildren().empty());
    // The history is the parent of its samples although it does not list them as children.
    EXPECT_EQ(static_cast<API::AbstractObject*>(history), history->CumulativeLatestGet()->ParentGet());
}

TEST_F(HTTPResultHistoryTest, ASampleOfTheNewestTimeIsUpdatedInPlaceAndOnlyTheNewestIsCompared)
{
    connected.fake.reply("HTTP.SessionInfo.GetCombinedSnapshotHistory", Reply(1, {}, {Sample(1, 10), Sample(2, 20)}));
    API::HTTPResultHistory* history = client->ResultHistoryGet();
    // Kept across the refresh to show that the sample object itself is updated and not replaced.
    HTTPResultData* newest = history->CumulativeLatestGet();

    connected.fake.reply("HTTP.SessionInfo.GetCombinedSnapshotHistory", Reply(2, {}, {Sample(2, 25), Sample(3, 30)}));
    history->Refresh();
    // Time 2 equals the newest time and overwrites 20 with 25; time 3 is new and is appended. That
    // makes 2 + 1 = 3 samples.
    ASSERT_EQ(3u, history->CumulativeLengthGet());
    EXPECT_EQ(newest, history->CumulativeGetByIndex(1));
    EXPECT_EQ(25, newest->RxByteCountPayloadGet());
    EXPECT_EQ(30, history->CumulativeLatestGet()->RxByteCountPayloadGet());

    // The same three times again: the first is compared with the newest only, so all are new.
    connected.fake.reply("HTTP.SessionInfo.GetCombinedSnapshotHistory",
                         Reply(3, {}, {Sample(1, 1), Sample(2, 2), Sample(3, 3)}));
    history->Refresh();
    // Time 1 differs from the newest time 3 and is appended, which makes it the newest. Then 2
    // differs from 1, and 3 from 2, so 3 + 3 = 6. The list can therefore hold duplicate times and
    // need not be sorted.
    EXPECT_EQ(6u, history->CumulativeLengthGet());
    // Index 0 and index 3 both have time 1; the search returns the earlier one, with 10 bytes and
    // not 1.
    EXPECT_EQ(10, history->CumulativeGetByTime(1)->RxByteCountPayloadGet()); // the oldest of that time

    // A sample without a time counts as time 0 and keeps that counter.
    connected.fake.reply("HTTP.SessionInfo.GetCombinedSnapshotHistory", Reply(4, {"L[I32[190],I64[7]]"}, {}));
    history->Refresh();
    EXPECT_EQ(0, history->IntervalLatestGet()->TimestampGet());
}

TEST_F(HTTPResultHistoryTest, SettingsAreAskedOnceAndTheIntervalEmptiesTheListsOnceAccepted)
{
    connected.fake.reply("HTTP.SessionInfo.GetCombinedSnapshotHistory", Reply(1, {Sample(1, 1)}, {Sample(1, 1)}));
    API::HTTPResultHistory* history = client->ResultHistoryGet();
    // Discards the requests made while creating the history, so that only those for the settings
    // are counted below.
    newRequests();
    EXPECT_EQ(1000000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(10, history->SamplingBufferLengthGet());
    EXPECT_EQ(1000000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(10, history->SamplingBufferLengthGet());
    EXPECT_EQ((std::vector<std::string>{"HTTP.SessionInfo.GetIntervalDuration", "HTTP.SessionInfo.GetBufferLength"}),
              newCommands());

    // Unlike the interval, a new buffer length leaves the collected samples in place.
    history->SamplingBufferLengthSet(20);
    EXPECT_EQ(1u, history->CumulativeLengthGet());
    connected.fake.fail("HTTP.SessionInfo.SetIntervalDuration", {"DomainError", "ConfigError"}, "no");
    // A refused change must have no effect: the samples stay, and so does the remembered
    // 1000000000.
    EXPECT_THROW(history->SamplingIntervalDurationSet(500000000), API::ConfigError);
    EXPECT_EQ(1u, history->CumulativeLengthGet());
    EXPECT_EQ(1000000000, history->SamplingIntervalDurationGet());
    connected.fake.reset("HTTP.SessionInfo.SetIntervalDuration");
    history->SamplingIntervalDurationSet(500000000);
    // Once the server accepts the new interval, both lists are emptied; the sum covers them in one
    // check.
    EXPECT_EQ(0u, history->CumulativeLengthGet() + history->IntervalLengthGet());
    EXPECT_EQ(500000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(20, history->SamplingBufferLengthGet());
    // Emptying the lists does not touch the timestamp of the last reply.
    EXPECT_EQ(1, history->RefreshTimestampGet());
    // An empty list raises an error here, so callers should check the length first and not expect
    // a null pointer.
    EXPECT_THROW(history->CumulativeLatestGet(), API::PrivateExceptions::OutOfRange);
}

TEST_F(HTTPResultHistoryTest, WithoutTheBatchFormEachResultIsRefreshedAlone)
{
    connected.fake.reply("HTTP.Server.GetClientIdentifiers", "S[\"c\"]");
    API::HTTPResultHistory* first = client->ResultHistoryGet();
    API::HTTPResultHistory* second = server->ResultHistoryGet("c");
    // The request names the session, so the expected ids come from the session information objects
    // and not from the histories.
    const std::string firstInfo = "I64[" + client->HttpSessionInfoGet()->getRemoteId().toString() + "]";
    const std::string secondInfo = "I64[" + server->HttpSessionInfoGet("c")->getRemoteId().toString() + "]";
    newRequests();
    // The fixture's server has not advertised the batch commands, so each history gets its own
    // request, in the order given.
    API::Packetvane::InstanceGet()->ResultsRefresh({first, second});
    EXPECT_EQ((std::vector<std::string>{"HTTP.SessionInfo.GetCombinedSnapshotHistory L[" + firstInfo + "]",
                                        "HTTP.SessionInfo.GetCombinedSnapshotHistory L[" + secondInfo + "]"}),
              newRequests());
}

TEST(HTTPResultHistoryBulkTest, ABatchReplyIsMergedIntoEachHistoryAndSnapshotInOrder)
{
    pvtest::FakeServer fake;
    fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
    // Must come before ServerAdd(), so that the batch commands are on offer when the connection is
    // made. That is also why this test sets up its own fake instead of using the fixture.
    fake.advertise(
        {"HTTP.SessionInfo.GetCombinedSnapshotHistory/Batch", "HTTP.SessionInfo.GetCumulativeSnapshot/Batch"});
    API::PacketvaneServer* connected = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
    API::PacketvanePort* port = connected->PortCreate("trunk-1-1");
    API::HTTPClient* left = port->ProtocolHttpClientAdd();
    API::HTTPClient* right = port->ProtocolHttpClientAdd();
    API::HTTPResultHistory* first = left->ResultHistoryGet();
    API::HTTPResultHistory* second = right->ResultHistoryGet();
    API::HTTPResultSnapshot* snapshot = right->ResultGet();
    // One reply per history, in the order in which the histories are passed: first gets timestamp
    // 7, second gets 8.
    fake.reply(
        "HTTP.SessionInfo.GetCombinedSnapshotHistory/Batch",
        "L[" + Reply(7, {}, {Sample(1, 10)}) + "," + Reply(8, {Sample(1, 5)}, {Sample(1, 20), Sample(2, 30)}) + "]");
    fake.reply("HTTP.SessionInfo.GetCumulativeSnapshot/Batch", "L[L[I64[9],L[I32[190],I64[99]]]]");
    const std::size_t logged = fake.log().size();
    // The snapshot stands between the two histories on purpose: results are grouped by kind, and
    // it must not shift which reply the second history gets.
    API::Packetvane::InstanceGet()->ResultsRefresh({first, snapshot, second});
    const std::vector<std::string> commands = fake.loggedCommands(logged);
    // Three results need two requests, one per kind. Which kind goes first is left open.
    EXPECT_EQ(2u, commands.size());
    EXPECT_EQ(1, std::count(commands.begin(), commands.end(), "HTTP.SessionInfo.GetCombinedSnapshotHistory/Batch"));
    EXPECT_EQ((std::vector<std::size_t>{1, 2}),
              (std::vector<std::size_t>{first->CumulativeLengthGet(), second->CumulativeLengthGet()}));
    EXPECT_EQ(7, first->RefreshTimestampGet());
    EXPECT_EQ(8, second->RefreshTimestampGet());
    EXPECT_EQ(5, second->IntervalLatestGet()->RxByteCountPayloadGet());
    EXPECT_EQ(99, snapshot->RxByteCountPayloadGet());
    EXPECT_EQ(9, snapshot->TimeSnapshotRequested());
    // The Packetvane instance outlives this test but the fake does not, so the connection is
    // removed while the fake still exists.
    API::Packetvane::InstanceGet()->ServerRemove(*connected);
}

} // namespace
