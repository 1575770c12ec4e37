/*
 * Checks result snapshots, which hold the counters of the latest reply alone, and the bulk refresh
 * that updates many results in one call. The first tests replace the local clock to tell the time
 * of a refresh from the server's own timestamp, and show that a new reply replaces the old
 * counters entirely. The bulk tests bring up their own fake server, because the batch commands it
 * offers are set before the connection is made, and compare the commands sent with and without
 * them.
 */
#include "HTTPMultiResultSnapshot.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "HTTPMultiClock.h"
#include "HTTPMultiResultHistory.h"
#include "HTTPMultiSetup.h"
#include "Packetvane.h"

namespace {

using pvtest::MultiCounters;
using pvtest::MultiHistory;

/// Replaces the snapshots' clock for the life of the object: each reading answers the next time.
class SteppedClock {
public:
    // The clock is one shared function, so the old one is saved before it is overwritten. The new
    // one captures this object, which must therefore stay in place and outlive any reading.
    explicit SteppedClock(int64_t first) : next_(first)
    {
        saved_ = API::Detail::HttpMultiClock();
        API::Detail::HttpMultiClock() = [this] { return next_++; };
    }
    // Restoring on destruction also covers a test left early by an exception; otherwise later
    // snapshots would call into a dead object.
    ~SteppedClock() { API::Detail::HttpMultiClock() = saved_; }

private:
    int64_t next_;
    std::function<int64_t()> saved_;
};

using HTTPMultiResultSnapshotTest = pvtest::HTTPMultiPortTest;

TEST_F(HTTPMultiResultSnapshotTest, TheRefreshTimestampIsTheLocalClockAndTheTimestampTheServers)
{
    // Must exist before the first ResultGet, since that call already fetches and takes the reading
    // 500.
    SteppedClock clock(500);
    connected.fake.reply("HTTP.MultiClient.GetCumulativeSnapshot", MultiCounters({{100, 77}}));
    API::HTTPMultiResultSnapshot* snapshot = client->ResultGet();
    EXPECT_EQ(500, snapshot->RefreshTimestampGet());
    EXPECT_EQ(77, snapshot->TimestampGet());
    connected.fake.reply("HTTP.MultiClient.GetCumulativeSnapshot", MultiCounters({{100, 78}}));
    snapshot->Refresh();
    // Going from 500 to 501 means one clock reading for the whole refresh. The server's 77 and 78
    // are far from these values, so the two timestamps cannot be confused.
    EXPECT_EQ(501, snapshot->RefreshTimestampGet());
    EXPECT_EQ(78, snapshot->TimestampGet());

    // A failed refresh keeps everything.
    connected.fake.fail("HTTP.MultiClient.GetCumulativeSnapshot", {"DomainError", "ConfigError"}, "gone");
    EXPECT_THROW(snapshot->Refresh(), API::ConfigError);
    // Both times are checked, since a refresh that stamped itself before the reply was known to be
    // good would change the first alone.
    EXPECT_EQ(501, snapshot->RefreshTimestampGet());
    EXPECT_EQ(78, snapshot->TimestampGet());
}

TEST_F(HTTPMultiResultSnapshotTest, ANameTheNewReplyNoLongerCarriesIsGone)
{
    // Counter 607 is printed as State_Closing. The next reply carries neither 200 nor 607, so
    // merging it into the old counters would leave them readable.
    connected.fake.reply("HTTP.MultiClient.GetCumulativeSnapshot", MultiCounters({{200, 5}, {607, 2}}));
    API::HTTPMultiResultSnapshot* snapshot = client->ResultGet();
    EXPECT_EQ(2, snapshot->DebugCountersGetByName("State_Closing"));
    connected.fake.reply("HTTP.MultiClient.GetCumulativeSnapshot", MultiCounters({{250, 6}, {250, 7}}));
    snapshot->Refresh();
    EXPECT_THROW(snapshot->DebugCountersGetByName("State_Closing"), API::PrivateExceptions::CounterUnavailable);
    EXPECT_THROW(snapshot->DebugCountersGetByName("RxBytes"), API::PrivateExceptions::CounterUnavailable);
    EXPECT_THROW(snapshot->RxByteCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ((std::vector<std::string>{"TxBytes", "TxBytes"}), snapshot->DebugCountersNamesGet());
    // With 250 sent as 6 and then 7, the typed getter takes the first value and the debug table
    // the later one.
    EXPECT_EQ(6, snapshot->TxByteCountGet());
    EXPECT_EQ(7, snapshot->DebugCountersGetByName("TxBytes"));
}

/// A fake traffic server listing `batches`, with one multi-session client and server on a port.
class HTTPMultiBulkTest : public ::testing::Test {
protected:
    void Connect(const std::vector<std::string>& batches)
    {
        // The replies and the batch list are in place before ServerAdd, so the connection finds
        // them from the start.
        fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
        // An empty list skips advertise altogether, which stands for a server without batch
        // commands.
        if (!batches.empty())
            fake.advertise(batches);
        connected = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
        API::PacketvanePort* port = connected->PortCreate("trunk-1-1");
        client = port->ProtocolHttpMultiClientAdd();
        server = port->ProtocolHttpMultiServerAdd();
    }
    ~HTTPMultiBulkTest() override
    {
        // Packetvane is a single shared instance, so a server left in it would carry over into the
        // next test. The pointer is null if Connect never completed ServerAdd. The fake is still
        // alive here, because members are destroyed after this body.
        if (connected != nullptr)
            API::Packetvane::InstanceGet()->ServerRemove(*connected);
    }

    /// The commands a bulk refresh of these results sent.
    std::vector<std::string> Refresh(const std::vector<API::AbstractRefreshableResult*>& results)
    {
        // Marks the end of the log, so commands from connecting and from creating the results are
        // left out.
        const std::size_t logged = fake.log().size();
        API::Packetvane::InstanceGet()->ResultsRefresh(results);
        std::vector<std::string> commands = fake.loggedCommands(logged);
        // The sending order is not part of the check, so expected lists are written in
        // alphabetical order.
        std::sort(commands.begin(), commands.end());
        return commands;
    }

    pvtest::FakeServer fake;
    // Filled by Connect and not owned by the fixture; the client and server must not be used after
    // the destructor has removed the connection.
    API::PacketvaneServer* connected = nullptr;
    API::HTTPMultiClient* client = nullptr;
    API::HTTPMultiServer* server = nullptr;
};

TEST_F(HTTPMultiBulkTest, OneBatchPerServiceTakenInOrder)
{
    Connect({"HTTP.MultiClient.GetCumulativeSnapshot/Batch", "HTTP.MultiServer.GetCumulativeSnapshot/Batch",
             "HTTP.MultiClient.GetHistory/Batch", "HTTP.MultiServer.GetHistory/Batch"});
    // All four objects are made first, because creating one fetches it singly; the batch replies
    // below are then used by the bulk refresh.
    API::HTTPMultiResultSnapshot* clientSnapshot = client->ResultGet();
    API::HTTPMultiResultSnapshot* serverSnapshot = server->ResultGet();
    API::HTTPMultiResultHistory* clientHistory = client->ResultHistoryGet();
    API::HTTPMultiResultHistory* serverHistory = server->ResultHistoryGet();
    // A batch reply is a list with one entry per result asked for, here a single one. Every reply
    // carries its own number, so a result given to the wrong object would show.
    fake.reply("HTTP.MultiClient.GetCumulativeSnapshot/Batch", "L[" + MultiCounters({{250, 11}}) + "]");
    fake.reply("HTTP.MultiServer.GetCumulativeSnapshot/Batch", "L[" + MultiCounters({{250, 22}}) + "]");
    fake.reply("HTTP.MultiClient.GetHistory/Batch", "L[" + MultiHistory(3, {MultiCounters({{100, 1}})}, {}) + "]");
    fake.reply("HTTP.MultiServer.GetHistory/Batch", "L[" + MultiHistory(4, {}, {MultiCounters({{100, 2}})}) + "]");
    // The results are passed with client and server, snapshot and history mixed, and must still be
    // sorted into one batch for each service and kind.
    EXPECT_EQ(
        (std::vector<std::string>{"HTTP.MultiClient.GetCumulativeSnapshot/Batch", "HTTP.MultiClient.GetHistory/Batch",
                                  "HTTP.MultiServer.GetCumulativeSnapshot/Batch", "HTTP.MultiServer.GetHistory/Batch"}),
        Refresh({clientSnapshot, serverHistory, serverSnapshot, clientHistory}));
    EXPECT_EQ(11, clientSnapshot->TxByteCountGet());
    EXPECT_EQ(22, serverSnapshot->TxByteCountGet());
    EXPECT_EQ(3, clientHistory->RefreshTimestampGet());
    EXPECT_EQ(1, clientHistory->IntervalLatestGet()->TimestampGet());
    EXPECT_EQ(4, serverHistory->RefreshTimestampGet());
    EXPECT_EQ(2, serverHistory->CumulativeLatestGet()->TimestampGet());
}

TEST_F(HTTPMultiBulkTest, WithoutBatchCommandsEachResultAsksOnItsOwn)
{
    Connect({});
    // The four getters are arguments, so their first fetches happen before Refresh marks the log.
    // The four commands listed are therefore those of the bulk refresh, sent singly without the
    // batch suffix.
    EXPECT_EQ(
        (std::vector<std::string>{"HTTP.MultiClient.GetCumulativeSnapshot", "HTTP.MultiClient.GetHistory",
                                  "HTTP.MultiServer.GetCumulativeSnapshot", "HTTP.MultiServer.GetHistory"}),
        Refresh({client->ResultGet(), server->ResultGet(), client->ResultHistoryGet(), server->ResultHistoryGet()}));
}

} // namespace
