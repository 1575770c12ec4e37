/*
 * Drives a basic trigger on an Ethernet port against a fake server and checks both the requests
 * that server logs and the state left in the client's result objects. The first fixture adds the
 * trigger in its constructor; the tests then script replies or failures, call the client and read
 * the log. Reading the logged requests or commands also consumes them, so tests discard setup
 * traffic before the step they measure. The second fixture uses a server that advertises the batch
 * request, where one reply feeds several snapshots.
 */
#include "TriggerBasic.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "LinkLayerSetup.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "PortCounterText.h"
#include "TriggerBasicResultData.h"
#include "TriggerBasicResultHistory.h"
#include "TriggerBasicResultSnapshot.h"

namespace {

using API::PrivateExceptions::CounterUnavailable;

/// A "Trigger.GetCounters" reply: L[I64[timestamp], counter map].
std::string CountersText(long long timestamp, const pvtest::Counters& counters)
{
    return pvtest::ResultText(timestamp, pvtest::CountersText(counters));
}

class TriggerBasicTest : public pvtest::EthernetPortTest {
protected:
    TriggerBasicTest()
    {
        // The server assigns the identifier, so the expected argument text can be built only after
        // the add. Reading the requests last keeps those of the add and leaves nothing unread for
        // the test body.
        trigger = port->RxTriggerBasicAdd();
        id = "I64[" + trigger->getRemoteId().toString() + "]";
        added = newRequests();
    }

    API::TriggerBasic* trigger = nullptr;
    std::vector<std::string> added;  ///< the requests of adding the trigger
    std::string id;  ///< "I64[<trigger identifier>]"
};

TEST_F(TriggerBasicTest, AddingCreatesTheTriggerAndGivesItAnEmptyFilterAndZeroCounters)
{
    // Creation names the port, as there is no trigger identifier yet; the two later requests carry
    // the new one.
    EXPECT_EQ((std::vector<std::string>{"Trigger.CreateBasic L[" + portId + "]", "Trigger.SetFilter L[" + id + ",S[\"\"]]",
                                        "Trigger.ClearCounters L[" + id + "]"}),
              added);
    EXPECT_EQ("", trigger->FilterGet());
    EXPECT_EQ((std::vector<API::TriggerBasic*>{trigger}), port->RxTriggerBasicGet());
}

TEST_F(TriggerBasicTest, ARefusedInitialFilterLeavesNoTriggerAndDestroysTheCreatedOne)
{
    // The filter fails after the creation has succeeded, so the server already holds a second
    // trigger that the client has to destroy.
    connected.fake.fail("Trigger.SetFilter", {"ConfigError"}, "bad filter");
    const std::size_t before = connected.fake.log().size();
    EXPECT_THROW(port->RxTriggerBasicAdd(), API::ConfigError);
    EXPECT_EQ((std::vector<API::TriggerBasic*>{trigger}), port->RxTriggerBasicGet());
    // The destroy request may reach the log after the exception has arrived here. Waiting for
    // three more entries (create, filter, destroy) keeps the comparison from running early.
    connected.fake.waitLog(before + 3);
    EXPECT_EQ((std::vector<std::string>{"Trigger.CreateBasic", "Trigger.SetFilter", "Trigger.Destroy"}),
              connected.newCommands());
}

TEST_F(TriggerBasicTest, ANewFilterIsSentThenTheResultsAreEmptiedThenTheServerCountersCleared)
{
    API::TriggerBasicResultSnapshot* snapshot = trigger->ResultGet();
    // The second list of HistoryText holds the cumulative samples. One sample gives the later
    // clear something to remove from the history.
    connected.fake.reply("Trigger.GetHistoryCounters",
                         pvtest::HistoryText(5, {}, {pvtest::CountersText({{120, 1}, {100, 7}, {170, 9}})}));
    API::TriggerBasicResultHistory* history = trigger->ResultHistoryGet();
    ASSERT_EQ(1u, history->CumulativeLengthGet());
    newRequests();

    trigger->FilterSet("udp");
    // The history already exists, so emptying the results needs just the interval duration, and
    // that request falls between the other two.
    EXPECT_EQ((std::vector<std::string>{"Trigger.SetFilter L[" + id + ",S[\"udp\"]]",
                                        "Trigger.GetIntervalDuration L[" + id + "]",
                                        "Trigger.ClearCounters L[" + id + "]"}),
              newRequests());
    EXPECT_EQ("udp", trigger->FilterGet());
    EXPECT_EQ(0u, history->CumulativeLengthGet());
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    pvtest::ExpectThrowMessage<CounterUnavailable>([&] { snapshot->PacketCountGet(); },
                                                   "The counter PacketCount is unavailable");
    // The interval duration stays available after the emptying, unlike the packet count, because
    // it was asked for again.
    EXPECT_EQ(1000000000, snapshot->IntervalDurationGet());

    // A filter the server refuses changes nothing and clears nothing.
    snapshot->Refresh();
    // The refresh has brought the packet count back to 1000, so an unwanted clear would show below
    // as CounterUnavailable.
    connected.fake.fail("Trigger.SetFilter", {"ConfigError"}, "bad filter");
    newRequests();
    EXPECT_THROW(trigger->FilterSet("nonsense"), API::ConfigError);
    // A lone SetFilter shows that the exception leaves FilterSet before the results are emptied
    // and before the server's counters are cleared.
    EXPECT_EQ((std::vector<std::string>{"Trigger.SetFilter"}), connected.newCommands());
    EXPECT_EQ("udp", trigger->FilterGet());
    EXPECT_EQ(1000, snapshot->PacketCountGet());
}

TEST_F(TriggerBasicTest, AClearOfAFreshSnapshotMakesTheHistoryForTheIntervalFirst)
{
    API::TriggerBasicResultSnapshot* snapshot = trigger->ResultGet();
    newRequests();
    trigger->ResultClear();
    // The clear needs the interval duration, which comes through the history, and this test has
    // not asked for one. GetHistoryCounters is therefore sent first, whereas the filter test, with
    // a history at hand, goes straight to GetIntervalDuration.
    EXPECT_EQ((std::vector<std::string>{"Trigger.GetHistoryCounters", "Trigger.GetIntervalDuration",
                                        "Trigger.ClearCounters"}),
              connected.newCommands());
    EXPECT_EQ(1000000000, snapshot->IntervalDurationGet());
}

TEST_F(TriggerBasicTest, CounterMapsAtOrPastTheCapacityNeverReachPastTheSet)
{
    API::TriggerBasicResultSnapshot* snapshot = trigger->ResultGet();
    pvtest::Counters full;
    // Keys 200 to 215 give 16 entries, exactly the capacity, and leave out key 100, the packet
    // count.
    for (int i = 0; i < 16; ++i)
        full.push_back({200 + i, i});
    connected.fake.reply("Trigger.GetCounters", CountersText(42, full));
    pvtest::ExpectThrowMessage<std::runtime_error>([&] { snapshot->Refresh(); }, "StaticVector Capacity exceeded.");
    // The timestamp is stored before the counters, so after the exception it is already 42 while
    // the packet count is still the 1000 read earlier.
    EXPECT_EQ(42, snapshot->RefreshTimestampGet());
    EXPECT_EQ(1000, snapshot->PacketCountGet());

    // A map longer than the capacity is not read at all: the snapshot holds its timestamp and
    // no counter but the interval duration.
    full.push_back({100, 7});
    // The 17th entry carries a packet count of 7. This refresh does not throw, but the 7 is
    // ignored and the old 1000 is dropped too.
    connected.fake.reply("Trigger.GetCounters", CountersText(43, full));
    snapshot->Refresh();
    EXPECT_EQ(43, snapshot->RefreshTimestampGet());
    EXPECT_THROW(snapshot->PacketCountGet(), CounterUnavailable);
    EXPECT_EQ(1000000000, snapshot->IntervalDurationGet());
}

TEST_F(TriggerBasicTest, TheHistoryMergesInTimeOrderAndCompletesNewSamplesFromItsInterval)
{
    // The first list holds interval samples and the second cumulative ones. Both samples have
    // timestamp 1 and packet count 1, and leave the duration to be filled in from the 250 below.
    connected.fake.reply("Trigger.GetHistoryCounters",
                         pvtest::HistoryText(10, {pvtest::CountersText({{120, 1}, {100, 1}})},
                                             {pvtest::CountersText({{120, 1}, {100, 1}})}));
    connected.fake.reply("Trigger.GetIntervalDuration", "I64[250]");
    API::TriggerBasicResultHistory* history = trigger->ResultHistoryGet();
    // A single duration request is sent although both lists bring a new sample.
    EXPECT_EQ((std::vector<std::string>{"Trigger.GetHistoryCounters", "Trigger.GetIntervalDuration"}),
              connected.newCommands());
    API::TriggerBasicResultData* running = history->CumulativeLatestGet();
    EXPECT_EQ(250, running->IntervalDurationGet());
    EXPECT_EQ(API::ResultDataType::Cumulative, running->TypeGet());
    EXPECT_EQ(API::ResultDataType::Interval, history->IntervalLatestGet()->TypeGet());

    // The running sample again with newer counters, then a later one, then an earlier one.
    connected.fake.reply("Trigger.GetHistoryCounters",
                         pvtest::HistoryText(20, {},
                                             {pvtest::CountersText({{120, 1}, {100, 5}, {170, 1}}),
                                              pvtest::CountersText({{120, 3}, {100, 9}, {170, 1}}),
                                              pvtest::CountersText({{120, 2}, {100, 8}, {170, 1}})}));
    // Samples are matched by timestamp. The one at 1 is updated in place from 1 to 5 packets, so a
    // pointer held by a caller stays good; those at 3 and 2 are new and are added as the reply
    // lists them. The order becomes 1, 3, 2, and the latest is the last one added, not the one
    // with the greatest timestamp.
    history->Refresh();
    EXPECT_EQ(20, history->RefreshTimestampGet());
    ASSERT_EQ(3u, history->CumulativeLengthGet());
    EXPECT_EQ(running, history->CumulativeGetByIndex(0));
    EXPECT_EQ(5, running->PacketCountGet());
    EXPECT_EQ(3, history->CumulativeGetByIndex(1)->TimestampGet());
    EXPECT_EQ(2, history->CumulativeLatestGet()->TimestampGet());
    EXPECT_EQ(history->CumulativeGetByIndex(1), history->CumulativeGetByTime(3));
    // Lookup by time needs an exact match: 4 does not fall back to the sample at 3.
    EXPECT_THROW(history->CumulativeGetByTime(4), API::PrivateExceptions::OutOfRange);
    EXPECT_TRUE(connected.newCommands() == std::vector<std::string>{"Trigger.GetHistoryCounters"});
}

TEST_F(TriggerBasicTest, RemovingDropsTheResultsAndDestroysTheTriggerLast)
{
    trigger->ResultGet();
    trigger->ResultHistoryGet();
    newRequests();
    const std::size_t before = connected.fake.log().size();
    port->RxTriggerBasicRemove(*trigger);
    EXPECT_TRUE(port->RxTriggerBasicGet().empty());
    // The destroy request may be logged after the remove returns, hence the wait for one more
    // entry. That it is the sole request shows that the snapshot and the history go without any
    // server traffic.
    connected.fake.waitLog(before + 1);
    EXPECT_EQ((std::vector<std::string>{"Trigger.Destroy L[" + id + "]"}), newRequests());
}

/// Snapshots of basic triggers on a server that lists the batch form of their request.
class TriggerBasicBatchTest : public ::testing::Test {
protected:
    TriggerBasicBatchTest()
    {
        fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
        // The interface list and the batch command are set up before ServerAdd and PortCreate, so
        // the client finds both when it connects and creates the port.
        fake.advertise({"Trigger.GetCounters/Batch"});
        server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
        API::PacketvanePort* port = server->PortCreate("trunk-1-1");
        for (int i = 0; i < 3; ++i)
            snapshots.push_back(port->RxTriggerBasicAdd()->ResultGet());
        // These are the same objects in the same order, as the base class pointers that
        // ResultsRefresh takes.
        results.assign(snapshots.begin(), snapshots.end());
    }
    // The root object outlives the test, so the server has to be removed from it. This body runs
    // before the member `fake` is destroyed, so the removal still has a server to talk to.
    ~TriggerBasicBatchTest() override { API::Packetvane::InstanceGet()->ServerRemove(*server); }

    /// A batch reply of one record per packet count.
    static std::string BatchText(const std::vector<long long>& packets)
    {
        std::string text = "L[";
        // Record i has timestamp 10 + i: packet counts {1, 2} give two records, at 10 with 1
        // packet and at 11 with 2.
        for (std::size_t i = 0; i < packets.size(); ++i)
            text += (i ? "," : "") + CountersText(10 + i, {{100, packets[i]}, {170, 1}});
        return text + "]";
    }

    pvtest::FakeServer fake;
    API::PacketvaneServer* server = nullptr;
    std::vector<API::TriggerBasicResultSnapshot*> snapshots;
    std::vector<API::AbstractRefreshableResult*> results;
};

TEST_F(TriggerBasicBatchTest, OneRequestCarriesEveryTriggerAndReplyIGoesToSnapshotI)
{
    fake.reply("Trigger.GetCounters/Batch", BatchText({1, 2}));
    const std::size_t logged = fake.log().size();
    API::Packetvane::InstanceGet()->ResultsRefresh(results);
    std::vector<pvtest::FakeServer::LogEntry> sent = fake.log(logged);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("Trigger.GetCounters/Batch", sent[0].command);
    EXPECT_EQ(1, snapshots[0]->PacketCountGet());
    EXPECT_EQ(2, snapshots[1]->PacketCountGet());
    EXPECT_EQ(1000, snapshots[2]->PacketCountGet());  // beyond a shorter reply: unchanged
}

TEST_F(TriggerBasicBatchTest, ALongerReplyRaisesAfterTheEarlierRecordsWereTaken)
{
    fake.reply("Trigger.GetCounters/Batch", BatchText({1, 2, 3, 4}));
    // Records are applied one by one: the first three reach their snapshots, then the fourth finds
    // none and raises. Nothing already stored is rolled back.
    EXPECT_THROW(API::Packetvane::InstanceGet()->ResultsRefresh(results), std::out_of_range);
    EXPECT_EQ(1, snapshots[0]->PacketCountGet());
    EXPECT_EQ(3, snapshots[2]->PacketCountGet());
}

} // namespace
