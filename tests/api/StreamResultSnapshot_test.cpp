/*
 * Checks the counter snapshots that streams and frames hand out, using a fake server whose replies
 * the tests script. The fixture supplies one stream with one frame. Each test sets a reply,
 * triggers a fetch through ResultGet, Refresh or a bulk refresh, then compares what the getters
 * return with the requests the fake logged. A reply has to be set before the call that should
 * receive it, because the first ResultGet already sends a request.
 */
#include "StreamResultSnapshot.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "Frame.h"
#include "FrameResultHistory.h"
#include "FrameResultSnapshot.h"
#include "LinkLayerSetup.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "PortCounterText.h"
#include "Stream.h"
#include "StreamResultHistory.h"

namespace {

using API::PrivateExceptions::CounterUnavailable;

/// A counters reply: L[I64[timestamp], counter map].
std::string CountersText(long long timestamp, const pvtest::Counters& counters)
{
    // The qualified name picks the helper that renders only the counter map; this function then
    // puts the timestamp in front.
    return pvtest::ResultText(timestamp, pvtest::CountersText(counters));
}

class StreamResultSnapshotTest : public pvtest::EthernetPortTest {
protected:
    StreamResultSnapshotTest()
    {
        stream = port->TxStreamAdd();
        frame = stream->FrameAdd();
        // Reads away the requests made by building the port, stream and frame, so a test can
        // compare the log with an exact list of its own requests.
        newRequests();
    }

    API::Stream* stream = nullptr;
    API::Frame* frame = nullptr;
};

TEST_F(StreamResultSnapshotTest, ASnapshotHoldsTheCountersOfItsConstructionReply)
{
    // Every value is different, so a getter that reads the wrong key fails. Two values exceed 32
    // bits: 5000000000 has to come back whole as the byte count, while 4294967297 is 2^32 + 1 and
    // comes back as 1.
    connected.fake.reply("Stream.GetCounters",
                         CountersText(77, {{100, 12}, {110, 5000000000}, {120, 900}, {170, 250}, {160, 4294967297}}));
    API::StreamResultSnapshot* snapshot = stream->ResultGet();
    EXPECT_EQ(std::vector<std::string>{"Stream.GetCounters L[I64[" + stream->getRemoteId().toString() + "]]"},
              newRequests());
    // Two separate times: 77 stands in front of the map and dates the reply, 900 is the counter
    // under key 120.
    EXPECT_EQ(77, snapshot->RefreshTimestampGet());
    EXPECT_EQ(900, snapshot->TimestampGet());
    EXPECT_EQ(12, snapshot->PacketCountGet());
    EXPECT_EQ(5000000000, snapshot->ByteCountGet());
    EXPECT_EQ(250, snapshot->IntervalDurationGet());
    EXPECT_EQ(1, snapshot->FramesizeMaximumGet());  // the low 32 bits
    // A counter missing from the reply throws instead of reading as zero. The calls are wrapped in
    // lambdas so that each one throws inside its own check.
    const std::vector<std::pair<const char*, std::function<void()>>> missing = {
        {"TimestampFirst", [&] { snapshot->TimestampFirstGet(); }},
        {"TimestampLast", [&] { snapshot->TimestampLastGet(); }},
        {"FramesizeMinimum", [&] { snapshot->FramesizeMinimumGet(); }},
    };
    for (const auto& each : missing)
        pvtest::ExpectThrowMessage<CounterUnavailable>(each.second,
                                                       std::string("The counter ") + each.first + " is unavailable");
    // The description has to survive missing counters: it prints a placeholder where the getter
    // would throw.
    EXPECT_NE(std::string::npos, snapshot->DescriptionGet().find("  Timestamp.First: (unavailable)\n"));
}

TEST_F(StreamResultSnapshotTest, AReplyWithoutIntervalTakesTheHistorysSamplingIntervalOnPortObjectsOnly)
{
    // Neither reply carries key 170, so the interval has to come from the GetIntervalDuration
    // requests. The answers 500 and 600 differ to show that stream and frame each ask with their
    // own command.
    connected.fake.reply("Stream.GetCounters", CountersText(1, {{100, 3}}));
    connected.fake.reply("Frame.GetCumulativeSnapshot", CountersText(1, {{100, 4}}));
    connected.fake.reply("Stream.GetIntervalDuration", "I64[500]");
    connected.fake.reply("Frame.GetIntervalDuration", "I64[600]");
    EXPECT_EQ(500, stream->ResultGet()->IntervalDurationGet());
    EXPECT_EQ(600, frame->ResultGet()->IntervalDurationGet());
    // The histories now exist; their intervals were asked once each.
    EXPECT_EQ(500, stream->ResultHistoryGet()->SamplingIntervalDurationGet());
    stream->ResultGet()->Refresh();
    // Nothing has read the log since the fixture was built, so the counts below cover the first
    // fetch, the history lookup and the second refresh together.
    std::vector<std::string> commands = connected.newCommands();
    EXPECT_EQ(1, std::count(commands.begin(), commands.end(), "Stream.GetIntervalDuration"));
    EXPECT_EQ(1, std::count(commands.begin(), commands.end(), "Frame.GetIntervalDuration"));
}

TEST_F(StreamResultSnapshotTest, EachRefreshReplacesEveryCounterAndClearEmptiesLocally)
{
    API::StreamResultSnapshot* snapshot = stream->ResultGet();
    // Key 100 is left out on purpose. The first fetch delivered a packet count, so a refresh that
    // merged replies would still return the old one instead of throwing.
    connected.fake.reply("Stream.GetCounters", CountersText(88, {{170, 1}, {130, 5}}));
    snapshot->Refresh();
    EXPECT_EQ(5, snapshot->TimestampFirstGet());
    EXPECT_THROW(snapshot->PacketCountGet(), CounterUnavailable);
    newRequests();
    snapshot->Clear();
    // After Clear the timestamp reads 0, whereas the counters become unavailable rather than zero.
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    EXPECT_THROW(snapshot->TimestampFirstGet(), CounterUnavailable);
    EXPECT_THROW(snapshot->IntervalDurationGet(), CounterUnavailable);
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(StreamResultSnapshotTest, AFailedFirstFetchLeavesNoSnapshotAndTheNextCallTriesAgain)
{
    connected.fake.fail("Stream.GetCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(stream->ResultGet(), API::TechnicalError);
    // Restores the fake's default reply, which has a packet count of 1000.
    connected.fake.reset("Stream.GetCounters");
    EXPECT_EQ(1000, stream->ResultGet()->PacketCountGet());
    // Two requests prove that the failed attempt was not remembered as a result.
    EXPECT_EQ((std::vector<std::string>{"Stream.GetCounters", "Stream.GetCounters"}), connected.newCommands());
}

TEST(StreamResultSnapshotBulkTest, OneBatchPerClassOnAServerThatListsItOneRequestPerObjectOtherwise)
{
    pvtest::FakeServer fake;
    fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
    // Only the stream method is offered as a batch, so the frame has to be refreshed by its plain
    // request.
    fake.advertise({"Stream.GetCounters/Batch"});
    API::PacketvaneServer* server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
    API::PacketvanePort* port = server->PortCreate("trunk-1-1");
    API::Stream* first = port->TxStreamAdd();
    API::Stream* second = port->TxStreamAdd();
    API::Frame* frame = first->FrameAdd();
    // The frame sits between the two streams, so the single batch expected below shows grouping by
    // class and not by neighbouring entries.
    std::vector<API::AbstractRefreshableResult*> results = {first->ResultGet(), frame->ResultGet(),
                                                             second->ResultGet()};
    // Two records for the two stream snapshots, in the order of the list.
    fake.reply("Stream.GetCounters/Batch",
               "L[" + CountersText(10, {{100, 1}, {170, 1}}) + "," + CountersText(20, {{100, 2}, {170, 1}}) + "]");
    // Marks the end of the set-up traffic, which includes the first fetch of each snapshot.
    const std::size_t logged = fake.log().size();
    API::Packetvane::InstanceGet()->ResultsRefresh(results);
    std::vector<std::string> requests;
    for (const pvtest::FakeServer::LogEntry& entry : fake.log(logged))
        requests.push_back(entry.command + " " + entry.arguments);
    // Sorting keeps the check independent of which class is requested first.
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ((std::vector<std::string>{"Frame.GetCumulativeSnapshot L[I64[" + frame->getRemoteId().toString() + "]]",
                                        "Stream.GetCounters/Batch L[I64[" + first->getRemoteId().toString() + "," +
                                            second->getRemoteId().toString() + "]]"}),
              requests);
    // Records are matched to snapshots by position: the first has count 1 and timestamp 10, the
    // second count 2.
    EXPECT_EQ(1, first->ResultGet()->PacketCountGet());
    EXPECT_EQ(10, first->ResultGet()->RefreshTimestampGet());
    EXPECT_EQ(2, second->ResultGet()->PacketCountGet());
    // The Packetvane instance outlives this test, so the server is removed while its fake still
    // exists.
    API::Packetvane::InstanceGet()->ServerRemove(*server);
}

} // namespace
