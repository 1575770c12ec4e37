/*
 * Drives an interface monitor through the public API against a fake server and compares the
 * requests that reach its log, as well as the values the monitor answers. Settings live in a cache
 * on the client side that the monitor shares with its result history, so much of the checking is
 * that a read sends nothing. Result objects are made on first use, then emptied in place by start
 * and clear. Setters return before their request arrives, so the tests wait for a log length
 * before they compare.
 */
#include "InterfaceMonitor.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DownloadHelper.h"
#include "ErrorMessages.h"
#include "Exception.h"
#include "InterfaceMonitorResultHistory.h"
#include "InterfaceMonitorResultSnapshot.h"
#include "PacketDump.h"
#include "PacketvaneInterface.h"
#include "PacketvaneServer.h"
#include "TempDirectory.h"
#include "TrafficServerSetup.h"

namespace {

using API::InterfaceMonitor;
using pvtest::ConnectedServer;

/// A connected server and a monitor on its non-trunk slot (identifier 31).
class InterfaceMonitorTest : public ::testing::Test {
protected:
    // The setup has to finish before SetUp() takes the log length, so that the creation request
    // never counts as one of the test's own.
    InterfaceMonitorTest() : connected(pvtest::TwoTrunksAndNonTrunk())
    {
        monitor = connected.server->InterfaceMonitorCreate("nontrunk-1");
        id = monitor->getRemoteId().toString();
        // Reads past the requests of connecting and creating; without this a test that expects an
        // empty list would see the creation.
        connected.newRequests();
    }

    /// Waits for `count` more requests (those sent without waiting arrive later) and returns them
    /// as "command arguments" texts.
    std::vector<std::string> nextShapes(std::size_t count)
    {
        // The wait is for an absolute log length: with 12 entries already seen and a count of 8 it
        // waits for 20.
        const std::size_t seen = logged;
        connected.fake.waitLog(seen + count);
        std::vector<std::string> shapes;
        for (const pvtest::FakeServer::LogEntry& entry : connected.fake.log(seen))
            shapes.push_back(entry.command + " " + entry.arguments);
        // Advances by what was taken, not by `count`. An unexpected extra request that has already
        // arrived is returned too and fails the caller's comparison.
        logged += shapes.size();
        return shapes;
    }
    // Runs after the constructor, so `logged` starts behind the creation requests.
    void SetUp() override { logged = connected.fake.log().size(); }

    ConnectedServer connected;
    InterfaceMonitor* monitor = nullptr;
    // The monitor's remote identifier as text, spliced into the expected request texts because the
    // server chooses it.
    std::string id;
    // Log index of the first entry nextShapes() has not returned. It is separate from the position
    // newRequests() and newShapes() keep, so a test that mixes them sets it again from the log
    // size.
    std::size_t logged = 0;
};

TEST(InterfaceMonitorCreation, AServerWithoutTheCommandRefusesItAndNothingIsSent)
{
    // The second argument names the commands this server is to lack.
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk(), {"InterfaceMonitor.Create"});
    API::PacketvaneInterface* slot = connected.server->InterfaceGetByName("trunk-1-1");
    try {
        slot->InterfaceMonitorCreate();
        // Without this line a creation that succeeded would skip the handler and the test would
        // pass.
        ADD_FAILURE() << "created";
    } catch (const API::UnsupportedFeature& error) {
        EXPECT_EQ("InterfaceMonitor", error.getInfo());
        EXPECT_EQ(API::GetErrorMessage("UnsupportedFeature", "InterfaceMonitor"), error.what());
    }
    // The refusal is made on the client side, before any request goes out.
    EXPECT_TRUE(connected.newRequests().empty());
    // The slot holds nothing: its finalisation finds nothing to release either.
}

TEST(InterfaceMonitorCreation, IsBoundToTheSlotAndMadeThroughTheServerByNameOrSlot)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvaneInterface* slot = connected.server->InterfaceGetByName("trunk-2-2");
    InterfaceMonitor* byName = connected.server->InterfaceMonitorCreate("trunk-2-2");
    InterfaceMonitor* bySlot = connected.server->InterfaceMonitorCreate(*slot);
    EXPECT_EQ(slot, byName->GetPacketvaneInterface());
    EXPECT_EQ(slot, bySlot->GetPacketvaneInterface());
    // Both overloads send the identifier 22 of the same slot, so the name is resolved before the
    // request and never travels.
    EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.Create L[I64[22]]", "InterfaceMonitor.Create L[I64[22]]"}),
              connected.newShapes());
    // An unknown name also sends nothing: the log was read just above, and the empty check at the
    // end covers this call too.
    EXPECT_THROW(connected.server->InterfaceMonitorCreate("trunk-9-9"), API::ConfigError);

    // Removal sends nothing: the server-side monitor is not destroyed by the library.
    connected.server->InterfaceMonitorDestroy(*byName);
    slot->InterfaceMonitorDestroy(*bySlot);
    // The exchange sits between the removals and the log check to give a request sent without
    // waiting the time to show up.
    connected.fake.control("PING");
    EXPECT_TRUE(connected.newRequests().empty());
}

TEST_F(InterfaceMonitorTest, AFreshMonitorAnswersFromItsCacheWithoutAsking)
{
    // The defaults are empty filters and both directions enabled. They are known without the
    // server, unlike the sampling settings, which a fresh monitor has to ask for.
    EXPECT_EQ("", monitor->RxFilterGet());
    EXPECT_EQ("", monitor->TxFilterGet());
    EXPECT_TRUE(monitor->RxEnabledGet());
    EXPECT_TRUE(monitor->TxEnabledGet());
    EXPECT_TRUE(connected.newRequests().empty());
}

TEST_F(InterfaceMonitorTest, SettersArriveWithTheirValueTypesAndKeepTheValueWhateverTheServerSays)
{
    // Every setter is refused by the server: none raises, each keeps its value.
    for (const char* command : {"InterfaceMonitor.SetFilter", "InterfaceMonitor.SetRxFilter",
                                "InterfaceMonitor.SetTxFilter", "InterfaceMonitor.SetRxEnabled",
                                "InterfaceMonitor.SetIntervalDuration", "InterfaceMonitor.SetIntervalBufferLength"})
        connected.fake.fail(command, {"DomainError", "ConfigError"}, "refused");

    // Sets both directions at once with one request. The next call replaces only the receive side,
    // which is why the filters read back as "tcp" and "udp" below.
    monitor->FilterSet("udp");
    monitor->RxFilterSet("tcp");
    // Flags travel as I32 0 or 1, whereas the interval duration and buffer length travel as I64.
    monitor->RxEnabledSet(false);
    monitor->TxEnabledSet(true);
    monitor->SamplingIntervalDurationSet(2000000000);
    monitor->SamplingBufferLengthSet(20);
    monitor->Start();
    monitor->Stop();
    // The list is compared in order: requests sent without waiting still arrive in the order of
    // the calls.
    EXPECT_EQ((std::vector<std::string>{
                  "InterfaceMonitor.SetFilter L[I64[" + id + "],S[\"udp\"]]",
                  "InterfaceMonitor.SetRxFilter L[I64[" + id + "],S[\"tcp\"]]",
                  "InterfaceMonitor.SetRxEnabled L[I64[" + id + "],I32[0]]",
                  "InterfaceMonitor.SetTxEnabled L[I64[" + id + "],I32[1]]",
                  "InterfaceMonitor.SetIntervalDuration L[I64[" + id + "],I64[2000000000]]",
                  "InterfaceMonitor.SetIntervalBufferLength L[I64[" + id + "],I64[20]]",
                  "InterfaceMonitor.Start L[I64[" + id + "]]",
                  "InterfaceMonitor.Stop L[I64[" + id + "]]",
              }),
              nextShapes(8));

    EXPECT_EQ("tcp", monitor->RxFilterGet());
    EXPECT_EQ("udp", monitor->TxFilterGet());
    EXPECT_FALSE(monitor->RxEnabledGet());
    // Disabling a direction must not blank its filter, and the attribute getter must agree with
    // RxFilterGet().
    EXPECT_EQ("tcp", monitor->GetAttributeGetters().at("Rx.Filter")()) << "a flag keeps its direction's filter";
    EXPECT_EQ("0", monitor->GetAttributeGetters().at("Rx.Enabled")());
    // The setter fills the cache, so this first read needs no request although the server refused
    // the value.
    EXPECT_EQ(2000000000, monitor->SamplingIntervalDurationGet());
    EXPECT_EQ(20, monitor->SamplingBufferLengthGet());
    connected.fake.control("PING");
    // nextShapes() left `logged` at the end of the eight setter requests, so equal sizes mean that
    // none of the reads added an entry.
    EXPECT_EQ(logged, connected.fake.log().size()) << "the cached settings are not asked";
}

TEST_F(InterfaceMonitorTest, SamplingSettingsAreAskedOnceAndSharedWithTheHistory)
{
    // A fresh monitor's description asks each setting once; the second asks nothing.
    monitor->DescriptionGet(API::DescriptionFormat_PlainText);
    // The repeat shows that describing the monitor goes through the same cache as the getters:
    // each setting appears only once in the list below.
    monitor->DescriptionGet(API::DescriptionFormat_PlainText);
    EXPECT_EQ(1000000000, monitor->SamplingIntervalDurationGet());
    EXPECT_EQ(10, monitor->SamplingBufferLengthGet());
    std::vector<std::string> commands;
    // Describing may send other requests; only the two sampling commands matter here, and both
    // contain "Interval".
    for (const pvtest::FakeServer::LogEntry& entry : connected.newRequests())
        if (entry.command.find("Interval") != std::string::npos)
            commands.push_back(entry.command);
    // The description reads its attributes in name order.
    EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.GetIntervalBufferLength",
                                        "InterfaceMonitor.GetIntervalDuration"}),
              commands);

    // The history answers the monitor's values without asking, and a value set through either is
    // what both answer.
    API::InterfaceMonitorResultHistory* history = monitor->ResultHistoryGet();
    // Making the history fetches its counters; that request is read past here.
    connected.newRequests();
    EXPECT_EQ(1000000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(10, history->SamplingBufferLengthGet());
    // Marks the log before the four setters, so that the later comparison starts exactly at the
    // first of them.
    const std::size_t before = connected.fake.log().size();
    monitor->SamplingIntervalDurationSet(5000000);
    monitor->SamplingBufferLengthSet(3);
    // Values cross in both directions: 5000000 set on the monitor is read from the history, then
    // 7000000 set on the history is read from the monitor.
    EXPECT_EQ(5000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(3, history->SamplingBufferLengthGet());
    history->SamplingIntervalDurationSet(7000000);
    history->SamplingBufferLengthSet(4);
    EXPECT_EQ(7000000, monitor->SamplingIntervalDurationGet());
    EXPECT_EQ(4, monitor->SamplingBufferLengthGet());
    connected.fake.waitLog(before + 4); // the setters do not wait for their replies
    // Exactly four setters and no getter in between: the reads above were answered from the shared
    // values.
    EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.SetIntervalDuration", "InterfaceMonitor.SetIntervalBufferLength",
                                        "InterfaceMonitor.SetIntervalDuration",
                                        "InterfaceMonitor.SetIntervalBufferLength"}),
              connected.fake.loggedCommands(before));

    // A fresh monitor's first read through its history asks once for both objects.
    InterfaceMonitor* fresh = connected.server->InterfaceMonitorCreate("trunk-2-1");
    API::InterfaceMonitorResultHistory* freshHistory = fresh->ResultHistoryGet();
    connected.newRequests();
    EXPECT_EQ(1000000000, freshHistory->SamplingIntervalDurationGet());
    EXPECT_EQ(10, freshHistory->SamplingBufferLengthGet());
    EXPECT_EQ(1000000000, fresh->SamplingIntervalDurationGet());
    EXPECT_EQ(10, fresh->SamplingBufferLengthGet());
    // Four reads on two objects give two requests, in the order of the reads.
    EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.GetIntervalDuration",
                                        "InterfaceMonitor.GetIntervalBufferLength"}),
              connected.newCommands());

    // A failed first read caches nothing: the next read asks again.
    InterfaceMonitor* other = connected.server->InterfaceMonitorCreate("nontrunk-1");
    // This second monitor on the same slot has its own cache. Were it shared with the fixture's
    // monitor, the value 7000000 would be answered and nothing would be thrown.
    connected.fake.fail("InterfaceMonitor.GetIntervalDuration", {"TechnicalError"}, "busy");
    EXPECT_THROW(other->SamplingIntervalDurationGet(), API::TechnicalError);
    connected.fake.reset("InterfaceMonitor.GetIntervalDuration");
    EXPECT_EQ(1000000000, other->SamplingIntervalDurationGet());
}

TEST_F(InterfaceMonitorTest, ResultsAreMadeOnceAndEmptiedByStartAndClear)
{
    // The first call fetches; later calls return the same object without a request, so callers may
    // keep the pointer across Start() and ResultClear().
    API::InterfaceMonitorResultSnapshot* snapshot = monitor->ResultGet();
    API::InterfaceMonitorResultHistory* history = monitor->ResultHistoryGet();
    EXPECT_EQ(snapshot, monitor->ResultGet());
    EXPECT_EQ(history, monitor->ResultHistoryGet());
    EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.GetCounters L[I64[" + id + "]]",
                                        "InterfaceMonitor.GetHistoryCounters L[I64[" + id + "]]"}),
              connected.newShapes());
    logged = connected.fake.log().size();
    EXPECT_EQ(5, snapshot->RxPacketCountGet());

    // Refresh timestamp 9, then one interval sample and one cumulative sample. A sample pairs a
    // list of counter identifiers with a list of values, here 100 with 1.
    connected.fake.reply("InterfaceMonitor.GetHistoryCounters",
                         "L[I64[9],L[L[I32[100],I64[1]]],L[L[I32[100],I64[1]]]]");
    history->Refresh();
    ASSERT_EQ(1u, history->IntervalLengthGet());
    // The refreshes above also went to the log; moving the mark leaves Start as the only request
    // to be compared.
    logged = connected.fake.log().size();

    monitor->Start();
    // The held snapshot is emptied in place and reads 0, including its refresh timestamp, while
    // the history loses its samples but keeps timestamp 9.
    EXPECT_EQ(0, snapshot->RxPacketCountGet());
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    EXPECT_EQ(0u, history->IntervalLengthGet());
    EXPECT_EQ(0u, history->CumulativeLengthGet());
    EXPECT_EQ(9, history->RefreshTimestampGet()) << "clearing keeps the refresh timestamp";
    EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.Start L[I64[" + id + "]]"}), nextShapes(1));

    // A cleared snapshot stays usable: refreshing fills the same object again, which gives
    // ResultClear() something to empty.
    snapshot->Refresh();
    EXPECT_EQ(5, snapshot->RxPacketCountGet());
    logged = connected.fake.log().size();
    monitor->ResultClear();
    EXPECT_EQ(0, snapshot->RxPacketCountGet());
    EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.ClearCounters L[I64[" + id + "]]"}), nextShapes(1));
}

TEST_F(InterfaceMonitorTest, AFailedFirstFetchKeepsNoResultAndTheNextCallTriesAgain)
{
    connected.fake.fail("InterfaceMonitor.GetCounters", {"TechnicalError"}, "busy");
    connected.fake.fail("InterfaceMonitor.GetHistoryCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(monitor->ResultGet(), API::TechnicalError);
    EXPECT_THROW(monitor->ResultHistoryGet(), API::TechnicalError);
    // Asking for the base type finds a child of any kind, so neither failed call may leave a
    // half-made result attached to the monitor.
    EXPECT_TRUE(monitor->GetChildrenByType<API::AbstractObject>().empty());
    connected.fake.reset();
    EXPECT_NE(nullptr, monitor->ResultGet());
    EXPECT_NE(nullptr, monitor->ResultHistoryGet());
}

TEST_F(InterfaceMonitorTest, ResultClearBeforeAnyResultSendsOnlyTheClear)
{
    // Clearing must not create or fetch the results just to empty them.
    monitor->ResultClear();
    EXPECT_EQ((std::vector<std::string>{"InterfaceMonitor.ClearCounters L[I64[" + id + "]]"}), nextShapes(1));
}

TEST(InterfaceMonitorRemoval, TheSlotsEndReleasesPortsThenDumpsThenMonitorsInBoundedTime)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    pvtest::TempDirectory directory;
    API::PacketvaneInterface* slot = connected.server->InterfaceGetByName("nontrunk-1");
    InterfaceMonitor* monitor = slot->InterfaceMonitorCreate();
    monitor->ResultGet();
    monitor->ResultHistoryGet();
    // A running dump whose download request the server never answers.
    connected.fake.withhold("PacketDump.DownloadPart");
    slot->PacketDumpCreate()->Start(directory.file("dump.pcap"));
    slot->PortCreate();
    // Waits up to 500 times 10 ms, 5 s in all, until Port.Create is the latest entry, so that the
    // setup requests lie before the mark taken next.
    for (int i = 0; i < 500 && connected.fake.loggedCommands().back() != "Port.Create"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::size_t before = connected.fake.log().size();

    // The dump's download drops its unanswered request kStopReplyLimit after the stop: the removal
    // returns. A removal that waited for the reply would hang; the guard stands far above the
    // limit and any load (how soon the removal returns is its speed).
    const auto start = std::chrono::steady_clock::now();
    API::Packetvane::InstanceGet()->ServerRemove(*connected.server);
    // The removal ended the server object, so the pointer must not be kept for a later use.
    connected.server = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, API::DownloadHelper::kStopReplyLimit + std::chrono::seconds(60));
    connected.fake.waitLog(before + 3);
    std::vector<std::string> commands;
    // Download requests are left out because how many arrive depends on timing.
    for (const pvtest::FakeServer::LogEntry& entry : connected.fake.log(before))
        if (entry.command != "PacketDump.DownloadPart")
            commands.push_back(entry.command);
    // The order is the point: ports go first, and a running dump is stopped before it is
    // destroyed.
    EXPECT_EQ((std::vector<std::string>{"Port.Destroy", "PacketDump.Stop", "PacketDump.Destroy"}), commands)
        << "the monitor sends nothing";
}

} // namespace
