/*
 * Checks the latest-values result of a latency analyser, alone and refreshed in bulk with others.
 * A snapshot holds the counters of its last good reply: a successful refresh replaces them as a
 * whole, a failed one leaves them, and a counter the reply lacks raises an error when read. In
 * bulk, results of one class share a single batch request when the server lists that command, and
 * the reply's records are matched to results by position. Without the batch command each result is
 * fetched by its own request.
 */
#include "LatencyBasicResultSnapshot.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "LatencyBasic.h"
#include "LatencyBasicResultHistory.h"
#include "LinkLayerSetup.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "PortCounterText.h"

namespace {

using API::PrivateExceptions::CounterUnavailable;

/// A counters reply: L[I64[timestamp], counter map].
std::string Reply(long long timestamp, const pvtest::Counters& counters)
{
    return pvtest::ResultText(timestamp, pvtest::CountersText(counters));
}

class LatencyBasicResultSnapshotTest : public pvtest::EthernetPortTest {
protected:
    LatencyBasicResultSnapshotTest()
    {
        latency = port->RxLatencyBasicAdd();
        // Drops the creation request, so the first command a test sees is its own fetch.
        newRequests();
    }

    API::LatencyBasic* latency = nullptr;
};

TEST_F(LatencyBasicResultSnapshotTest, EveryCounterIsReadFromTheLastReplyOnlyWithoutFallback)
{
    // Every identifier has its own value, so most mixed-up getters would show. Interval duration
    // is left out on purpose, and 4294967297, which is 2^32 + 1, does not fit in 32 bits.
    connected.fake.reply("Latency.Basic.GetCounters",
                         Reply(77, {{100, 10}, {110, 2048}, {120, 900}, {130, 1}, {140, 2}, {150, 60},
                                           {160, 4294967297}, {170, 5}, {180, 6}, {190, 7}, {200, 8}, {210, 3}}));
    API::LatencyBasicResultSnapshot* snapshot = latency->ResultGet();
    EXPECT_EQ(snapshot, latency->ResultGet());
    EXPECT_EQ(std::vector<std::string>{"Latency.Basic.GetCounters"}, connected.newCommands());
    // Pairs the expected value with a getter. The maximum frame size reads 1, the low 32 bits of
    // 4294967297, and the valid count is derived: 10 frames less 3 invalid ones gives 7.
    const std::vector<std::pair<long long, std::function<long long()>>> read = {
        {77, [&] { return snapshot->RefreshTimestampGet(); }}, {10, [&] { return snapshot->PacketCountGet(); }},
        {2048, [&] { return snapshot->ByteCountGet(); }},      {900, [&] { return snapshot->TimestampGet(); }},
        {1, [&] { return snapshot->TimestampFirstGet(); }},    {2, [&] { return snapshot->TimestampLastGet(); }},
        {60, [&] { return snapshot->FramesizeMinimumGet(); }}, {1, [&] { return snapshot->FramesizeMaximumGet(); }},
        {5, [&] { return snapshot->LatencyMinimumGet(); }},    {6, [&] { return snapshot->LatencyAverageGet(); }},
        {7, [&] { return snapshot->LatencyMaximumGet(); }},    {8, [&] { return snapshot->JitterGet(); }},
        {3, [&] { return snapshot->PacketCountInvalidGet(); }}, {7, [&] { return snapshot->PacketCountValidGet(); }},
    };
    // The index in the message tells which row failed, as the lambdas have no names.
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].first, read[i].second()) << "getter " << i;
    // No interval duration in the reply and none taken from a history.
    pvtest::ExpectThrowMessage<CounterUnavailable>([&] { snapshot->IntervalDurationGet(); },
                                                   "The counter IntervalDuration is unavailable");
    const std::string text = snapshot->DescriptionGet();
    // Byte counts are scaled for the text: 2048 bytes are 2.00 KiB.
    EXPECT_NE(std::string::npos, text.find("ByteCount: 2.00 KiB\n"));
    EXPECT_NE(std::string::npos, text.find("PacketCount.Valid: 7\n"));
    // Describing does not fail on a missing counter as the getter does; it prints a placeholder.
    EXPECT_NE(std::string::npos, text.find("Interval.Duration: (unavailable)\n"));
    // One request in all since the first fetch, so none of the getters above asked the server.
    EXPECT_EQ(std::vector<std::string>{"Latency.Basic.GetCounters"}, connected.newCommands()) << "describing refreshes";

    // This reply has only the frame count, so the derived valid count now lacks its second
    // operand.
    connected.fake.reply("Latency.Basic.GetCounters", Reply(78, {{100, 10}}));
    snapshot->Refresh();
    pvtest::ExpectThrowMessage<CounterUnavailable>([&] { snapshot->PacketCountValidGet(); },
                                                   "The counter PacketCountInvalid is unavailable");
    // Jitter was 8 in the earlier reply; it must not survive the refresh.
    EXPECT_THROW(snapshot->JitterGet(), CounterUnavailable);
    snapshot->Clear();
    // With both operands gone the error names PacketCount, so that one is read first.
    pvtest::ExpectThrowMessage<CounterUnavailable>([&] { snapshot->PacketCountValidGet(); },
                                                   "The counter PacketCount is unavailable");
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
}

TEST_F(LatencyBasicResultSnapshotTest, AFailedFetchKeepsNothingNewAndTheNextCallTriesAgain)
{
    connected.fake.fail("Latency.Basic.GetCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(latency->ResultGet(), API::TechnicalError);
    connected.fake.reset("Latency.Basic.GetCounters");
    API::LatencyBasicResultSnapshot* snapshot = latency->ResultGet();
    // Now the snapshot exists and holds values, so this failure must leave them as they were.
    connected.fake.fail("Latency.Basic.GetCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(snapshot->Refresh(), API::TechnicalError);
    EXPECT_EQ(20000, snapshot->LatencyAverageGet());
}

/// Three analysers of one server that lists both batch commands, each with its snapshot and
/// history, refreshed together.
class LatencyBasicBulkTest : public ::testing::Test {
protected:
    LatencyBasicBulkTest()
    {
        // The slots and the batch commands are prepared before ServerAdd() connects to the fake
        // server.
        fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
        fake.advertise({"Latency.Basic.GetCounters/Batch", "Latency.Basic.GetHistoryCounters/Batch"});
        server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
        API::PacketvanePort* port = server->PortCreate("trunk-1-1");
        for (int i = 0; i < 3; ++i) {
            analysers.push_back(port->RxLatencyBasicAdd());
            // Snapshots go into `results` first and histories after them: entries 0 to 2 and 3 to
            // 5. A test below cuts the list to three and relies on that order to keep only
            // snapshots.
            snapshots.push_back(analysers.back()->ResultGet());
            results.push_back(snapshots.back());
        }
        for (API::LatencyBasic* analyser : analysers)
            results.push_back(analyser->ResultHistoryGet());
    }
    // The server belongs to the process-wide Packetvane instance, so it must be removed here or it
    // would stay for later tests. The fake server member is still alive at this point.
    ~LatencyBasicBulkTest() override { API::Packetvane::InstanceGet()->ServerRemove(*server); }

    // A batch names its analysers in one list of identifiers: for 4, 5 and 6 the text would be
    // L[I64[4,5,6]].
    std::string ids() const
    {
        std::string text;
        for (API::LatencyBasic* analyser : analysers)
            text += (text.empty() ? "" : ",") + analyser->getRemoteId().toString();
        return "L[I64[" + text + "]]";
    }

    std::vector<std::string> refresh()
    {
        // Taken after the setup, whose single fetches are in the log as well.
        const std::size_t logged = fake.log().size();
        API::Packetvane::InstanceGet()->ResultsRefresh(results);
        std::vector<std::string> requests;
        for (const pvtest::FakeServer::LogEntry& entry : fake.log(logged))
            requests.push_back(entry.command + " " + entry.arguments);
        // Sorted so that the comparison does not depend on which class is requested first.
        std::sort(requests.begin(), requests.end());
        return requests;
    }

    pvtest::FakeServer fake;
    API::PacketvaneServer* server = nullptr;
    std::vector<API::LatencyBasic*> analysers;
    std::vector<API::LatencyBasicResultSnapshot*> snapshots;
    std::vector<API::AbstractRefreshableResult*> results;
};

TEST_F(LatencyBasicBulkTest, OneBatchPerClassAndALongerReplyFailsAfterTheEarlierResults)
{
    // The three records have distinct counts, so a record given to the wrong analyser would show:
    // the second must put 22 into snapshots[1].
    fake.reply("Latency.Basic.GetCounters/Batch", "L[" + Reply(1, {{100, 11}}) + "," +
                                                      Reply(2, {{100, 22}}) + "," + Reply(3, {{100, 33}}) + "]");
    fake.reply("Latency.Basic.GetHistoryCounters/Batch",
               "L[" + pvtest::HistoryText(4, {}, {pvtest::CountersText({{120, 5}, {100, 1}})}) + "," +
                   pvtest::HistoryText(4, {}, {}) + "," + pvtest::HistoryText(4, {}, {}) + "]");
    // Six results give two requests, and both carry the identifiers in the order of the list.
    EXPECT_EQ((std::vector<std::string>{"Latency.Basic.GetCounters/Batch " + ids(),
                                        "Latency.Basic.GetHistoryCounters/Batch " + ids()}),
              refresh());
    EXPECT_EQ(22, snapshots[1]->PacketCountGet());
    EXPECT_EQ(1, analysers[0]->ResultHistoryGet()->CumulativeLatestGet()->PacketCountGet());

    // One record more than results: the three are taken, then the reply is refused.
    results.resize(3);
    // Counts 4 to 7 differ from those of the first batch, so a value left over from it cannot pass
    // for a new one.
    fake.reply("Latency.Basic.GetCounters/Batch",
               "L[" + Reply(1, {{100, 4}}) + "," + Reply(2, {{100, 5}}) + "," +
                   Reply(3, {{100, 6}}) + "," + Reply(4, {{100, 7}}) + "]");
    EXPECT_THROW(API::Packetvane::InstanceGet()->ResultsRefresh(results), std::out_of_range);
    // The third snapshot has its 6 although the call threw: records are stored as they are read,
    // and the error does not undo them.
    EXPECT_EQ(6, snapshots[2]->PacketCountGet());
}

TEST(LatencyBasicSingleRefreshTest, WithoutTheBatchCommandEachResultIsRefreshedAlone)
{
    pvtest::FakeServer fake;
    // No batch command is advertised here, which is what makes the refresh fall back to single
    // requests.
    fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
    API::PacketvaneServer* server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
    API::PacketvanePort* port = server->PortCreate("trunk-1-1");
    // A snapshot of one analyser and a history of another, so both classes take the single path.
    std::vector<API::AbstractRefreshableResult*> results = {port->RxLatencyBasicAdd()->ResultGet(),
                                                             port->RxLatencyBasicAdd()->ResultHistoryGet()};
    const std::size_t logged = fake.log().size();
    API::Packetvane::InstanceGet()->ResultsRefresh(results);
    std::vector<std::string> commands;
    for (const pvtest::FakeServer::LogEntry& entry : fake.log(logged))
        commands.push_back(entry.command);
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ((std::vector<std::string>{"Latency.Basic.GetCounters", "Latency.Basic.GetHistoryCounters"}), commands);
    // Removed while the fake server is still in scope, and so that the shared instance holds no
    // server afterwards.
    API::Packetvane::InstanceGet()->ServerRemove(*server);
}

} // namespace
