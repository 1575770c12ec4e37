/*
 * Checks how counter replies for a monitored interface become result objects: a snapshot, which
 * each successful refresh replaces whole, and a history, which each refresh extends with
 * cumulative and interval samples. The fixture's tests script a reply, refresh and read the values
 * back through getters and attribute texts. The last test refreshes several results of one server
 * in a single call and compares the commands sent, with and without batch support on the server.
 */
#include "InterfaceMonitorResultHistory.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "InterfaceMonitor.h"
#include "InterfaceMonitorResultData.h"
#include "InterfaceMonitorResultSnapshot.h"
#include "PacketvaneServer.h"
#include "HTTPMultiSetup.h"
#include "PortCounterText.h"
#include "TrafficServerSetup.h"

namespace {

using API::InterfaceMonitor;
using API::InterfaceMonitorResultData;
using API::InterfaceMonitorResultHistory;
using pvtest::ConnectedServer;

/// A counter map and a history reply as the server sends them.
std::string Map(const pvtest::Counters& counters)
{
    return pvtest::CountersText(counters);
}

// Interval samples come before cumulative ones in the argument list, so History(11, {}, {a, b})
// holds two cumulative samples and no interval sample.
std::string History(long long timestamp, const std::vector<std::string>& intervals,
                    const std::vector<std::string>& cumulatives)
{
    return pvtest::MultiHistory(timestamp, intervals, cumulatives);
}

// Gives each test its own fake server and one monitor on trunk-1-1. The fixture holds the monitor
// as a plain pointer and does not delete it.
class InterfaceMonitorResultsTest : public ::testing::Test {
protected:
    InterfaceMonitorResultsTest() : connected(pvtest::TwoTrunksAndNonTrunk())
    {
        monitor = connected.server->InterfaceMonitorCreate("trunk-1-1");
    }

    ConnectedServer connected;
    InterfaceMonitor* monitor = nullptr;
};

TEST_F(InterfaceMonitorResultsTest, AbsentCountersReadZeroAndTheFirstOfADuplicateWins)
{
    // One interval sample without counters and one cumulative sample. In the second, 200 occurs
    // twice and 250 follows 260, so reading it must cope with duplicates and with keys out of
    // order.
    connected.fake.reply("InterfaceMonitor.GetHistoryCounters",
                         History(5, {Map({})}, {Map({{100, 7}, {200, 3}, {200, 4}, {260, 9}, {250, 4294967298LL}})}));
    InterfaceMonitorResultHistory* history = monitor->ResultHistoryGet();
    InterfaceMonitorResultData* empty = history->IntervalGetByIndex(0);
    InterfaceMonitorResultData* sample = history->CumulativeGetByIndex(0);

    using Getter = int64_t (InterfaceMonitorResultData::*)() const;
    // Pointers to the sample's getters, so that one loop can check that each reads 0 when its
    // counter is absent.
    const Getter getters[] = {
        &InterfaceMonitorResultData::TimestampGet,          &InterfaceMonitorResultData::IntervalDurationGet,
        &InterfaceMonitorResultData::RxPacketCountGet,      &InterfaceMonitorResultData::RxByteCountGet,
        &InterfaceMonitorResultData::RxTimestampFirstGet,   &InterfaceMonitorResultData::RxTimestampLastGet,
        &InterfaceMonitorResultData::RxFramesizeMinimumGet, &InterfaceMonitorResultData::RxFramesizeMaximumGet,
        &InterfaceMonitorResultData::TxPacketCountGet,      &InterfaceMonitorResultData::TxByteCountGet,
        &InterfaceMonitorResultData::TxTimestampFirstGet,   &InterfaceMonitorResultData::TxTimestampLastGet,
        &InterfaceMonitorResultData::TxFramesizeMinimumGet, &InterfaceMonitorResultData::TxFramesizeMaximumGet,
    };
    for (Getter getter : getters)
        EXPECT_EQ(0, (empty->*getter)());
    const auto attributes = empty->GetAttributeGetters();
    EXPECT_EQ(14u, attributes.size());
    EXPECT_EQ("0", attributes.at("RxPacketCount")());
    EXPECT_EQ("0", attributes.at("RxFramesizeMaximum")());

    // The sample's time is its own counter 100, here 7, not the 5 that stamps the whole reply.
    EXPECT_EQ(7, sample->TimestampGet());
    EXPECT_EQ(0, sample->IntervalDurationGet());
    EXPECT_EQ(3, sample->RxPacketCountGet()) << "the first of two entries counts";
    // 4294967298 is 2^32 + 2, so the getter gives the full number while the attribute, cut to 32
    // bits, shows 2.
    EXPECT_EQ(4294967298LL, sample->RxFramesizeMaximumGet()) << "the getter gives the whole value";
    EXPECT_EQ("2", sample->GetAttributeGetters().at("RxFramesizeMaximum")()) << "the attribute its low 32 bits";

    // The history's own description lists its attributes, never those of its samples.
    const std::string description = history->DescriptionGet();
    EXPECT_EQ(std::string::npos, description.find("RxPacketCount")) << description;
}

TEST_F(InterfaceMonitorResultsTest, EveryReplyAppendsItsCumulativeThenItsIntervalSamples)
{
    // Two samples told apart by their times, 1000 and 2000, and reused in both replies.
    const std::string a = Map({{100, 1000}, {200, 1}});
    const std::string b = Map({{100, 2000}, {200, 2}});
    connected.fake.reply("InterfaceMonitor.GetHistoryCounters", History(11, {}, {a, b}));
    InterfaceMonitorResultHistory* history = monitor->ResultHistoryGet();
    EXPECT_EQ(2u, history->CumulativeLengthGet());
    EXPECT_EQ(0u, history->IntervalLengthGet());
    // An empty list has no latest sample, so the call raises instead of giving a null pointer.
    EXPECT_THROW(history->IntervalLatestGet(), API::PrivateExceptions::OutOfRange);

    // The same samples again are held twice; a lookup by time finds the older copy.
    connected.fake.reply("InterfaceMonitor.GetHistoryCounters", History(12, {a, b, Map({{100, 3000}})}, {a, b}));
    history->Refresh();
    // Two samples held plus two received make four: 1000, 2000, 1000, 2000. Nothing is merged, so
    // indexes 0 and 2 carry the same time.
    ASSERT_EQ(4u, history->CumulativeLengthGet());
    // Compares pointers, since both copies hold equal values and only identity tells which one was
    // found.
    EXPECT_EQ(history->CumulativeGetByIndex(0), history->CumulativeGetByTime(1000));
    EXPECT_NE(history->CumulativeGetByIndex(2), history->CumulativeGetByTime(1000));
    EXPECT_EQ(history->CumulativeGetByIndex(3), history->CumulativeLatestGet());
    // The latest interval sample is the newest one.
    ASSERT_EQ(3u, history->IntervalLengthGet());
    EXPECT_EQ(history->IntervalGetByIndex(2), history->IntervalLatestGet());
    EXPECT_EQ(3000, history->IntervalLatestGet()->TimestampGet());
    EXPECT_THROW(history->IntervalGetByIndex(3), API::PrivateExceptions::OutOfRange);
    // The lookup needs an exact time: 999 is not rounded to the nearby sample at 1000.
    EXPECT_THROW(history->IntervalGetByTime(999), API::PrivateExceptions::OutOfRange);
    EXPECT_EQ(12, history->RefreshTimestampGet());

    // Setting the interval keeps the samples and answers from the cache from then on.
    const std::size_t logged = connected.fake.log().size();
    history->SamplingIntervalDurationSet(500000000);
    EXPECT_EQ(500000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(4u, history->CumulativeLengthGet());
    // Waits until the log has the new entry, since at(0) below would throw on an empty one. The
    // final count of one more entry shows that reading the interval back sent nothing.
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ("InterfaceMonitor.SetIntervalDuration", connected.fake.log(logged).at(0).command);
    EXPECT_EQ(logged + 1, connected.fake.log().size());

    history->Clear();
    EXPECT_EQ(0u, history->CumulativeLengthGet());
    EXPECT_EQ(0u, history->IntervalLengthGet());
    EXPECT_THROW(history->CumulativeLatestGet(), API::PrivateExceptions::OutOfRange);
    // Clearing a history drops its samples but keeps the time of its last refresh, unlike the
    // snapshot's Clear, which resets it to 0.
    EXPECT_EQ(12, history->RefreshTimestampGet());
}

TEST_F(InterfaceMonitorResultsTest, TheSnapshotTakesEachReplyWhole)
{
    // No reply is scripted yet, so the values checked here are the fake's defaults.
    API::InterfaceMonitorResultSnapshot* snapshot = monitor->ResultGet();
    EXPECT_EQ(1700000000000000000LL, snapshot->RefreshTimestampGet());
    EXPECT_EQ(7, snapshot->TxPacketCountGet());
    EXPECT_EQ(15u, snapshot->GetAttributeGetters().size());

    // Without the transmit counters they read 0; a reply that carries only its timestamp empties
    // the counters.
    connected.fake.reply("InterfaceMonitor.GetCounters", "L[I64[42]," + Map({{200, 9}}) + "]");
    // The transmit count was 7 before. It must now read 0, because the new reply replaces the old
    // counters instead of being merged into them.
    snapshot->Refresh();
    EXPECT_EQ(9, snapshot->RxPacketCountGet());
    EXPECT_EQ(0, snapshot->TxPacketCountGet());
    connected.fake.reply("InterfaceMonitor.GetCounters", "L[I64[43]]");
    snapshot->Refresh();
    EXPECT_EQ(43, snapshot->RefreshTimestampGet());
    EXPECT_EQ(0, snapshot->RxPacketCountGet());

    // A failed refresh keeps the counters.
    connected.fake.reply("InterfaceMonitor.GetCounters", "L[I64[44]," + Map({{200, 9}}) + "]");
    snapshot->Refresh();
    connected.fake.fail("InterfaceMonitor.GetCounters", {"TechnicalError"}, "busy");
    // The failure raises before anything is stored, so the counters and the timestamp 44 both
    // remain from the last good reply.
    EXPECT_THROW(snapshot->Refresh(), API::TechnicalError);
    EXPECT_EQ(9, snapshot->RxPacketCountGet());
    EXPECT_EQ(44, snapshot->RefreshTimestampGet());

    snapshot->Clear();
    EXPECT_EQ(0, snapshot->RxPacketCountGet());
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
}

/// One batched refresh of three snapshots and three histories of one server: one "/Batch" request
/// each when the server lists it, else one request per result.
class InterfaceMonitorBatchTest : public ::testing::TestWithParam<bool> {};

TEST_P(InterfaceMonitorBatchTest, OneBatchPerClassWhenListedElseSingleRequests)
{
    const bool listed = GetParam();
    // The connection's command list is fixed when it is made.
    pvtest::FakeServer fake;
    // Replies and the advertised commands must be in place before ServerAdd, which makes the
    // connection.
    fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
    if (listed)
        fake.advertise({"InterfaceMonitor.GetCounters/Batch", "InterfaceMonitor.GetHistoryCounters/Batch"});
    API::PacketvaneServer* server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
    std::vector<API::AbstractRefreshableResult*> results;
    std::vector<InterfaceMonitor*> monitors;
    std::string ids;
    for (const char* slot : {"trunk-1-1", "trunk-2-1", "nontrunk-1"}) {
        InterfaceMonitor* monitor = server->InterfaceMonitorCreate(slot);
        monitors.push_back(monitor);
        // Joins the ids in order of creation, which is the order the batch request must list them
        // in.
        ids += (ids.empty() ? "" : ",") + monitor->getRemoteId().toString();
    }
    // Snapshots and histories alternate in the list, so the refresh has to group them by kind to
    // reach one batch for each.
    for (InterfaceMonitor* monitor : monitors) {
        results.push_back(monitor->ResultGet());
        results.push_back(monitor->ResultHistoryGet());
    }
    std::string snapshots;
    std::string histories;
    // Each slot gets its own numbers, so a mixed-up assignment would show. For i = 2 the snapshot
    // has counter 200 at 3, and the history has timestamp 2 with one interval sample.
    for (int i = 0; i < 3; ++i) {
        snapshots += (i ? "," : "") + std::string("L[I64[") + std::to_string(i) + "]," + Map({{200, i + 1}}) + "]";
        histories += (i ? "," : "") + History(i, {Map({{100, i}})}, {});
    }
    // Scripted in both runs, but a server that does not list the batch commands must not be sent
    // them.
    fake.reply("InterfaceMonitor.GetCounters/Batch", "L[" + snapshots + "]");
    fake.reply("InterfaceMonitor.GetHistoryCounters/Batch", "L[" + histories + "]");
    // Taken after the results were obtained, so that requests made while fetching them are not
    // counted as part of the refresh.
    const std::size_t logged = fake.log().size();

    API::Packetvane::InstanceGet()->ResultsRefresh(results);
    std::vector<std::string> commands;
    // Arguments are kept for batch commands alone, where the ids matter; single requests are
    // compared by name.
    for (const pvtest::FakeServer::LogEntry& entry : fake.log(logged))
        commands.push_back(entry.command + (entry.command.find("/Batch") != std::string::npos ? " " + entry.arguments : ""));
    // Sorted because the test does not depend on the order in which the requests arrive.
    std::sort(commands.begin(), commands.end());
    if (listed) {
        EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.GetCounters/Batch L[I64[" + ids + "]]",
                                            "InterfaceMonitor.GetHistoryCounters/Batch L[I64[" + ids + "]]"}),
                  commands);
        // Entry i of a batch reply must land on monitor i, so the packet counts read 1, 2 and 3.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(i + 1, monitors[i]->ResultGet()->RxPacketCountGet());
            EXPECT_EQ(i, monitors[i]->ResultHistoryGet()->RefreshTimestampGet());
            EXPECT_EQ(1u, monitors[i]->ResultHistoryGet()->IntervalLengthGet());
        }
    } else {
        EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.GetCounters", "InterfaceMonitor.GetCounters",
                                            "InterfaceMonitor.GetCounters", "InterfaceMonitor.GetHistoryCounters",
                                            "InterfaceMonitor.GetHistoryCounters",
                                            "InterfaceMonitor.GetHistoryCounters"}),
                  commands);
    }
    // The server was added to the instance reached through InstanceGet, not to a fixture, so the
    // test removes it itself while the fake still exists.
    API::Packetvane::InstanceGet()->ServerRemove(*server);
}

// Runs the test twice: true lists the batch commands, false leaves them out.
INSTANTIATE_TEST_SUITE_P(BatchListedOrNot, InterfaceMonitorBatchTest, ::testing::Values(true, false));

} // namespace
