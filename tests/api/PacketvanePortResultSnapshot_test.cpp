/*
 * Tests the snapshot of a port's counters: how a refresh fills it, what stays behind when a
 * refresh fails, and how several snapshots are refreshed in bulk. A reply brings a refresh
 * timestamp and the unicast and broadcast counters, from which the all-frames set is merged. If
 * neither set has an interval duration, the merge asks the port's history for its sampling
 * interval. In bulk, a server that lists the batch command gets one request for the snapshots
 * together, otherwise they are asked one by one.
 */
#include "PacketvanePortResultSnapshot.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AbstractAsyncResult.h"
#include "Duration.h"
#include "ExpectMessage.h"
#include "Exception.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvanePortResultRxData.h"
#include "PacketvaneServer.h"
#include "PortCounterText.h"
#include "RefreshFunctions.h"
#include "TrafficServerSetup.h"

namespace {

using API::PacketvanePortResultRxData;
using API::PacketvanePortResultSnapshot;
using pvtest::ConnectedServer;
using pvtest::ResultText;
using pvtest::SnapshotText;

/// Refreshes the results in bulk and accepts every pending part.
void RefreshInBulk(API::PacketvaneServer& server, const std::vector<API::AbstractRefreshableResult*>& results)
{
    for (const auto& pending : API::Detail::RefreshResults(server, results))
        pending->AcceptResults();
}

// Creates the port but no snapshot, since ResultGet fetches the counters at once and a test may
// want to set the reply first. The requests of the setup are read away here.
class PacketvanePortResultSnapshotTest : public ::testing::Test {
protected:
    PacketvanePortResultSnapshotTest() : connected(pvtest::TwoTrunksAndNonTrunk())
    {
        port = connected.server->PortCreate("trunk-1-1");
        connected.newRequests();
    }

    ConnectedServer connected;
    API::PacketvanePort* port = nullptr;
};

TEST_F(PacketvanePortResultSnapshotTest, RefreshesOverwriteTheSameCounterSets)
{
    connected.fake.reply("Port.GetCounters",
                         ResultText(50, SnapshotText({{100, 3}, {120, 40}, {170, 7}}, {{100, 1}, {120, 40}, {170, 7}})));
    PacketvanePortResultSnapshot* snapshot = port->ResultGet();
    PacketvanePortResultRxData* unicast = snapshot->RxUnicastGet();
    PacketvanePortResultRxData* broadcast = snapshot->RxBroadcastGet();
    PacketvanePortResultRxData* all = snapshot->RxAllGet();
    EXPECT_EQ(50, snapshot->RefreshTimestampGet());
    EXPECT_EQ(40, snapshot->TimestampGet());
    EXPECT_EQ(7, snapshot->IntervalDurationGet());
    EXPECT_EQ(4, all->PacketCountGet());

    connected.fake.reply("Port.GetCounters",
                         ResultText(60, SnapshotText({{100, 5}, {120, 55}, {170, 7}}, {{100, 2}, {120, 55}, {170, 7}})));
    snapshot->Refresh();
    EXPECT_EQ(unicast, snapshot->RxUnicastGet());
    EXPECT_EQ(broadcast, snapshot->RxBroadcastGet());
    EXPECT_EQ(all, snapshot->RxAllGet());
    EXPECT_EQ(60, snapshot->RefreshTimestampGet());
    EXPECT_EQ(5, unicast->PacketCountGet());
    EXPECT_EQ(2, broadcast->PacketCountGet());
    EXPECT_EQ(7, all->PacketCountGet());
    EXPECT_EQ(55, all->TimestampGet());

    const auto& attributes = snapshot->GetAttributeGetters();
    EXPECT_EQ(API::Detail::ToInfoText(API::Duration(55)), attributes.at("Timestamp")());
    EXPECT_EQ(API::Detail::ToInfoText(API::Duration(60)), attributes.at("Refresh.Timestamp")());
    // One request for each fetch and none from the getters. Both replies carry counter 170, so no
    // interval is asked for.
    EXPECT_EQ((std::vector<std::string>{"Port.GetCounters", "Port.GetCounters"}), connected.newCommands());
}

TEST_F(PacketvanePortResultSnapshotTest, WithoutIntervalDurationsTheHistorysSamplingIntervalIsAsked)
{
    connected.fake.reply("Port.GetCounters", ResultText(1, SnapshotText({{100, 3}, {120, 4}}, {{100, 1}, {120, 4}})));
    connected.fake.reply("Port.GetIntervalDuration", "I64[2000000000]");
    PacketvanePortResultSnapshot* snapshot = port->ResultGet();
    // The interval comes from the history, which does not exist yet. Creating it fetches its
    // samples first, which explains the request in the middle.
    EXPECT_EQ((std::vector<std::string>{"Port.GetCounters", "Port.GetHistoryCounters", "Port.GetIntervalDuration"}),
              connected.newCommands());
    EXPECT_EQ(2000000000, snapshot->RxAllGet()->IntervalDurationGet());
    // The snapshot's own getter does not fall back to the asked value, which went into the
    // all-frames set.
    EXPECT_THROW(snapshot->IntervalDurationGet(), API::PrivateExceptions::CounterUnavailable);

    snapshot->Refresh();
    // The history now exists and is not fetched again, but its interval is asked anew because the
    // reply still lacks one.
    EXPECT_EQ((std::vector<std::string>{"Port.GetCounters", "Port.GetIntervalDuration"}), connected.newCommands());
}

TEST_F(PacketvanePortResultSnapshotTest, AFailingSamplingIntervalLeavesOnlyTheAllFramesCountersBehind)
{
    PacketvanePortResultSnapshot* snapshot = port->ResultGet(); // the default reply: 10 + 2 frames
    // Creates the history beforehand, so that the refresh below needs nothing but the interval
    // from it.
    port->ResultHistoryGet();
    connected.fake.reply("Port.GetCounters", ResultText(99, SnapshotText({{100, 30}, {120, 4}}, {{100, 5}, {120, 4}})));
    connected.fake.fail("Port.GetIntervalDuration", {"TechnicalError"}, "lost");
    EXPECT_THROW(snapshot->Refresh(), API::TechnicalError);
    // The refresh stores its timestamp and the two received sets before it asks for the interval.
    // These therefore show the new values, while the merged set keeps 10 + 2 = 12 instead of 35.
    EXPECT_EQ(99, snapshot->RefreshTimestampGet());
    EXPECT_EQ(30, snapshot->RxUnicastGet()->PacketCountGet());
    EXPECT_EQ(5, snapshot->RxBroadcastGet()->PacketCountGet());
    EXPECT_EQ(12, snapshot->RxAllGet()->PacketCountGet());
}

TEST_F(PacketvanePortResultSnapshotTest, ClearReplacesTheCounterSetsByEmptyOnes)
{
    PacketvanePortResultSnapshot* snapshot = port->ResultGet();
    const PacketvanePortResultRxData* before = snapshot->RxUnicastGet();
    snapshot->Clear();
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    EXPECT_THROW(snapshot->TimestampGet(), API::PrivateExceptions::CounterUnavailable);
    PacketvanePortResultRxData* unicast = snapshot->RxUnicastGet();
    // Unlike a refresh, Clear makes pointers to the old sets stale. The old one is compared here
    // but no longer read.
    EXPECT_NE(before, unicast);
    for (PacketvanePortResultRxData* set : {unicast, snapshot->RxBroadcastGet(), snapshot->RxAllGet()})
        EXPECT_THROW(set->PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ(3u, snapshot->GetMetaDataChildren().size());
    // Clear sends nothing; the one request is the fetch by ResultGet.
    EXPECT_EQ((std::vector<std::string>{"Port.GetCounters"}), connected.newCommands());

    // The next refresh fills the new sets.
    snapshot->Refresh();
    EXPECT_EQ(unicast, snapshot->RxUnicastGet());
    EXPECT_EQ(10, unicast->PacketCountGet());
    EXPECT_EQ(12, snapshot->RxAllGet()->PacketCountGet());
}

TEST(PacketvanePortResultSnapshotBulkTest, WithoutTheBatchCommandEachSnapshotIsAskedInOrder)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    std::vector<API::AbstractRefreshableResult*> snapshots;
    std::vector<std::string> expected;
    // Not sorted by name, so a bulk refresh that sorts its snapshots would fail the comparison of
    // the requests.
    for (const char* slot : {"trunk-2-1", "nontrunk-1", "trunk-1-1"}) {
        API::PacketvanePort* port = connected.server->PortCreate(slot);
        snapshots.push_back(port->ResultGet());
        expected.push_back("Port.GetCounters L[I64[" + port->getRemoteId().toString() + "]]");
    }
    connected.newRequests();
    RefreshInBulk(*connected.server, snapshots);
    std::vector<std::string> shapes;
    for (const auto& entry : connected.newRequests())
        shapes.push_back(entry.command + " " + entry.arguments);
    EXPECT_EQ(expected, shapes);
}

TEST(PacketvanePortResultSnapshotBulkTest, ABatchReplyUpdatesTheSnapshotsItAnswers)
{
    pvtest::FakeServer fake;
    fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
    fake.advertise({"Port.GetCounters/Batch"});
    // One reply for two snapshots: only the first is updated.
    fake.reply("Port.GetCounters/Batch", "L[" + ResultText(77, SnapshotText({{100, 9}, {170, 1}}, {{170, 1}})) + "]");
    API::PacketvaneServer* server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
    PacketvanePortResultSnapshot* first = server->PortCreate("trunk-1-1")->ResultGet();
    PacketvanePortResultSnapshot* second = server->PortCreate("trunk-1-2")->ResultGet();
    // Marks the end of the log, so that the first fetches by ResultGet are not counted below.
    const std::size_t logged = fake.log().size();
    RefreshInBulk(*server, {first, second});
    EXPECT_EQ((std::vector<std::string>{"Port.GetCounters/Batch"}), fake.loggedCommands(logged));
    EXPECT_EQ(77, first->RefreshTimestampGet());
    EXPECT_EQ(9, first->RxUnicastGet()->PacketCountGet());
    // A batch reply shorter than the request is no error: the second snapshot keeps the timestamp
    // and the 10 frames of its first fetch.
    EXPECT_EQ(1700000000000000000, second->RefreshTimestampGet());
    EXPECT_EQ(10, second->RxUnicastGet()->PacketCountGet());
    // The server was added to a shared instance, so it has to be removed by hand before the fake
    // goes out of scope.
    API::Packetvane::InstanceGet()->ServerRemove(*server);
}

TEST(PacketvanePortResultSnapshotBulkTest, AMalformedReplyRaisesTheSameErrorAloneAndInABatch)
{
    pvtest::FakeServer fake;
    fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
    fake.advertise({"Port.GetCounters/Batch"});
    API::PacketvaneServer* server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
    // Fetched while the fake still sends its default reply, because ResultGet would already meet a
    // malformed one.
    PacketvanePortResultSnapshot* snapshot = server->PortCreate("trunk-1-1")->ResultGet();
    // Each case pairs a reply for the single command with one for the batch command. The first two
    // batch texts wrap the single reply in a list; the third is no list itself.
    const struct {
        const char* single;
        const char* batch;
        const char* error;
    } cases[] = {
        // Not a record at all.
        {"S[\"x\"]", "L[S[\"x\"]]", "std::bad_cast: std::bad_cast"},
        // A record whose timestamp is text.
        {"L[S[\"x\"]]", "L[L[S[\"x\"]]]", "std::bad_cast: std::bad_cast"},
        // A reply that is not a list of records.
        {"L[S[\"x\"]]", "I64[1]", "std::bad_cast: std::bad_cast"},
    };
    for (const auto& c : cases) {
        fake.reply("Port.GetCounters", c.single);
        fake.reply("Port.GetCounters/Batch", c.batch);
        EXPECT_EQ(c.error, pvtest::ErrorText([&] { snapshot->Refresh(); })) << c.single;
        // The batch path has to report the same error text as the single refresh, so callers need
        // not care which one was used.
        EXPECT_EQ(c.error, pvtest::ErrorText([&] { API::Packetvane::InstanceGet()->ResultsRefresh({snapshot}); }))
            << c.batch;
    }
    API::Packetvane::InstanceGet()->ServerRemove(*server);
}

} // namespace
