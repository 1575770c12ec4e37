/*
 * Checks the result history of multi-session clients and servers, which collects interval and
 * cumulative samples over successive fetches. Scripted replies pass through the first get or
 * Refresh and are appended to two separate lists, which the tests then read by index, by time or
 * as the latest. The remaining tests cover what a failed fetch and Clear leave behind, and which
 * errors the lookups raise.
 */
#include "HTTPMultiResultHistory.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "HTTPMultiSetup.h"

namespace {

using API::HTTPMultiResultData;
using pvtest::MultiCounters;
using pvtest::MultiHistory;

// Wire text of a sample holding just counter 100, the one TimestampGet reads, so the time serves
// as the sample's identity.
std::string At(long long time)
{
    return MultiCounters({{100, time}});
}

using HTTPMultiResultHistoryTest = pvtest::HTTPMultiPortTest;

TEST_F(HTTPMultiResultHistoryTest, TheFirstGetHoldsTheFirstReplyAndRepliesAreAppendedAsTheyCome)
{
    // The interval samples come before the cumulative ones in the arguments. Their counts differ,
    // 1 and 2, so swapped lists would be noticed. The reply must be set before the first get,
    // which already fetches.
    connected.fake.reply("HTTP.MultiClient.GetHistory", MultiHistory(55, {At(1)}, {At(1), At(2)}));
    API::HTTPMultiResultHistory* history = client->ResultHistoryGet();
    EXPECT_EQ(55, history->RefreshTimestampGet());
    EXPECT_EQ(2u, history->CumulativeLengthGet());
    EXPECT_EQ(1u, history->IntervalLengthGet());

    // The same reply again: everything held twice, nothing merged.
    connected.fake.reply("HTTP.MultiClient.GetHistory", MultiHistory(56, {At(1)}, {At(1), At(2)}));
    // Refresh appends to both lists but replaces the timestamp: 2 and 1 samples become 4 and 2,
    // while 55 becomes 56.
    history->Refresh();
    EXPECT_EQ(56, history->RefreshTimestampGet());
    EXPECT_EQ(4u, history->CumulativeLengthGet());
    EXPECT_EQ(2u, history->IntervalLengthGet());
    const std::vector<HTTPMultiResultData*> cumulative = history->CumulativeGet();
    std::vector<long long> times;
    for (HTTPMultiResultData* sample : cumulative)
        times.push_back(sample->TimestampGet());
    // The second reply follows the first unsorted, so times may repeat and run backwards. Time 1
    // sits at indexes 0 and 2, which is why the lookup by time needs a rule for which one it
    // returns.
    EXPECT_EQ((std::vector<long long>{1, 2, 1, 2}), times);
    EXPECT_EQ(cumulative[0], history->CumulativeGetByTime(1)); // the oldest match
    EXPECT_EQ(cumulative[3], history->CumulativeLatestGet());
    EXPECT_EQ(cumulative[2], history->CumulativeGetByIndex(2));
    // The first get and the one Refresh account for both commands; lengths and lookups are
    // answered locally.
    EXPECT_EQ(std::vector<std::string>(2, "HTTP.MultiClient.GetHistory"), newCommands());

    // A failed fetch changes nothing.
    connected.fake.fail("HTTP.MultiClient.GetHistory", {"DomainError", "ConfigError"}, "gone");
    EXPECT_THROW(history->Refresh(), API::ConfigError);
    EXPECT_EQ(56, history->RefreshTimestampGet());
    EXPECT_EQ(4u, history->CumulativeLengthGet());
}

TEST_F(HTTPMultiResultHistoryTest, TheLatestIntervalSampleIsTheNewest)
{
    // Several lengths, because with one sample the oldest and the newest are the same. The times
    // run from 0 to n - 1, so n = 5 must give 4.
    for (std::size_t n : {1u, 2u, 5u}) {
        std::vector<std::string> interval;
        for (std::size_t i = 0; i < n; ++i)
            interval.push_back(At(static_cast<long long>(i)));
        API::HTTPMultiResultHistory* history = server->ResultHistoryGet();
        // The server's history is the same object in each round and Refresh appends, so without
        // clearing, index n - 1 would count from samples of an earlier fetch.
        history->Clear();
        connected.fake.reply("HTTP.MultiServer.GetHistory", MultiHistory(9, interval, {}));
        history->Refresh();
        EXPECT_EQ(static_cast<long long>(n - 1), history->IntervalLatestGet()->TimestampGet()) << n;
        EXPECT_EQ(history->IntervalGetByIndex(n - 1), history->IntervalLatestGet()) << n;
    }
}

TEST_F(HTTPMultiResultHistoryTest, ClearKeepsTheRefreshTimestampAndEmptyListsRaiseOutOfRange)
{
    connected.fake.reply("HTTP.MultiClient.GetHistory", MultiHistory(55, {At(1)}, {At(1)}));
    API::HTTPMultiResultHistory* history = client->ResultHistoryGet();
    client->SamplingIntervalDurationSet(500000000); // the owner's sampling leaves the samples
    EXPECT_EQ(1u, history->CumulativeLengthGet());
    history->Clear();
    // Clear empties both lists, yet the timestamp still tells when the last fetch was made.
    EXPECT_EQ(55, history->RefreshTimestampGet());
    EXPECT_EQ(0u, history->CumulativeLengthGet());
    EXPECT_EQ(0u, history->IntervalLengthGet());
    const std::string outOfRange = "API::PrivateExceptions::OutOfRange: ";
    // Covers latest, index and time lookups. Time 1 was held before Clear, so finding nothing now
    // also shows that the sample is really gone.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { history->CumulativeLatestGet(); }, [&] { history->IntervalLatestGet(); },
             [&] { history->CumulativeGetByIndex(0); }, [&] { history->IntervalGetByTime(0); },
             [&] { history->CumulativeGetByTime(1); }}) {
        // Searching backwards from position 0 can match nowhere but at the start, so the result is
        // 0 exactly when the text begins with the prefix.
        EXPECT_EQ(0u, pvtest::ErrorText(call).rfind(outOfRange, 0)) << pvtest::ErrorText(call);
    }
}

TEST_F(HTTPMultiResultHistoryTest, ASampleWithoutTimeMetBeforeAMatchRaisesItsCounter)
{
    // The first sample has no counter 100. The search runs from the oldest sample and reads its
    // time, so it raises before reaching the sample at time 4, instead of skipping the incomplete
    // one.
    connected.fake.reply("HTTP.MultiClient.GetHistory", MultiHistory(1, {}, {MultiCounters({{200, 1}}), At(4)}));
    API::HTTPMultiResultHistory* history = client->ResultHistoryGet();
    EXPECT_THROW(history->CumulativeGetByTime(4), API::PrivateExceptions::CounterUnavailable);
}

} // namespace
