// Network-information monitors of a wireless endpoint against a fake hub: their creation and
// removal, the merge of their histories by sample time, the sampling interval, and the batched
// refresh of many histories.

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DeviceInfo.h"
#include "Engagement.h"
#include "Exception.h"
#include "HubSetup.h"
#include "NetworkInfoMonitor.h"
#include "NetworkInfoMonitorResultData.h"
#include "NetworkInfoMonitorResultHistory.h"
#include "NetworkInfoRecords.h"
#include "NetworkInterface.h"
#include "NetworkRecordTexts.h"
#include "Packetvane.h"
#include "ReentrantCall.h"
#include "ValueText.h"
#include "WaitInterruption.h"
#include "WiFiLink.h"
#include "WirelessEndpoint.h"

namespace {

using pvtest::ConnectedHub;
using pvtest::HistoryText;
using pvtest::InterfaceExtText;
using pvtest::LinkText;
using pvtest::SampleText;

// Serves both as the key for canned replies and as the command name expected in the log.
constexpr const char* kHistory = "MobileDevice.NetworkInfoMonitorHistoryGet";

/// The sample record of a sample text.
Korvanta::Communication::MobileDevice::NetworkInfoMonitorResultData SampleRecord(const std::string& text)
{
    // The text is parsed into a generic value and then extracted into the typed record, so a test
    // can call update directly without a reply from the hub.
    return Korvanta::RPC::Extract<Korvanta::Communication::MobileDevice::NetworkInfoMonitorResultData>(
        pvtest::ParseValueText(text));
}

/// A fake hub with one endpoint and its device information, the log read past their creation.
class MonitorTest : public ::testing::Test {
protected:
    // The extra command names are handed to the fake hub; the batched fixture below uses them to
    // offer one command more.
    explicit MonitorTest(const std::vector<std::string>& withCommands = {}) : connected({}, withCommands)
    {
        device = connected.hub->DeviceGet("d")->DeviceInfoGet();
        connected.newShapes();
    }

    // Each call creates a new monitor on the hub and so logs a create command. Tests that compare
    // the log read it once after their setup to drop that entry.
    API::NetworkInfoMonitorResultHistory* addHistory()
    {
        return device->NetworkInfoMonitorAdd()->ResultHistoryGet();
    }

    // Keeps the held order and repeated times, because the merge test checks exactly these.
    std::vector<long long> times(const API::NetworkInfoMonitorResultHistory& history)
    {
        std::vector<long long> out;
        for (const API::NetworkInfoMonitorResultData* sample : history.IntervalGet())
            out.push_back(sample->TimestampGet());
        return out;
    }

    ConnectedHub connected;
    // A plain pointer obtained through connected; the fixture does not free it.
    API::DeviceInfo* device = nullptr;
};

TEST_F(MonitorTest, MonitorsAreMadeListedAndRemovedWithOneDestroyEach)
{
    EXPECT_TRUE(device->NetworkInfoMonitorGet().empty());
    API::NetworkInfoMonitor* first = device->NetworkInfoMonitorAdd();
    // Set only after the first monitor exists, so the two get different numbers: the destroy below
    // names 100, and this one is 101.
    connected.fake.reply("MobileDevice.NetworkInfoMonitorCreate", "I64[101]");
    API::NetworkInfoMonitor* second = device->NetworkInfoMonitorAdd();
    EXPECT_EQ((std::vector<API::NetworkInfoMonitor*>{first, second}), device->NetworkInfoMonitorGet());
    EXPECT_NE(first->ResultHistoryGet(), second->ResultHistoryGet());
    EXPECT_EQ((std::vector<std::string>{"MobileDevice.NetworkInfoMonitorCreate L[I64[1]]",
                                        "MobileDevice.NetworkInfoMonitorCreate L[I64[1]]"}),
              connected.newShapes());

    // The monitor shows its history and nothing of its own; a description refreshes the history.
    const std::string text = first->DescriptionGet();
    EXPECT_NE(std::string::npos, text.find("NetworkInfoMonitorResultHistory")) << text;
    EXPECT_NE(std::string::npos, text.find("Sampling.IntervalDuration")) << text;
    EXPECT_NE(std::string::npos, text.find("Refresh.Timestamp")) << text;
    // Reads the log to drop what the description's refresh has sent, so the destroy is compared
    // alone further down.
    connected.newShapes();

    // A monitor of another endpoint is not removed here.
    API::DeviceInfo* other = connected.hub->DeviceGet("e")->DeviceInfoGet();
    API::NetworkInfoMonitor* foreign = other->NetworkInfoMonitorAdd();
    connected.newShapes();
    // The call is given a monitor that this device does not list; it must neither fail nor touch
    // the other device's list.
    device->NetworkInfoMonitorRemove(*foreign);
    EXPECT_EQ(std::vector<API::NetworkInfoMonitor*>{foreign}, other->NetworkInfoMonitorGet());

    // The log length is taken before the removal so that the wait below can tell when one more
    // command has come in. The check then does not rely on the destroy being logged by the time
    // the removal returns.
    const std::size_t logged = connected.fake.log().size();
    device->NetworkInfoMonitorRemove(*first);
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ(std::vector<std::string>{"MobileDevice.NetworkInfoMonitorDestroy L[I64[100]]"}, connected.newShapes());
    EXPECT_EQ(std::vector<API::NetworkInfoMonitor*>{second}, device->NetworkInfoMonitorGet());

    // A create that the hub refuses must raise and leave no half-made monitor in the list.
    connected.fake.fail("MobileDevice.NetworkInfoMonitorCreate", {"DomainError", "ConfigError"}, "busy");
    EXPECT_THROW(device->NetworkInfoMonitorAdd(), API::Exception);
    EXPECT_EQ(std::vector<API::NetworkInfoMonitor*>{second}, device->NetworkInfoMonitorGet());
}

TEST_F(MonitorTest, SamplesMergeByTheTimeOfTheNewestHeldOne)
{
    API::NetworkInfoMonitorResultHistory* history = addHistory();
    // The third sample has the time of the newest held one, 20, so it overwrites that sample: two
    // samples remain, the last with duration 2 and the name "second".
    connected.fake.reply(kHistory, HistoryText(50, {SampleText(10, 1, {InterfaceExtText(300, "en0")}),
                                                    SampleText(20, 1, {InterfaceExtText(300, "en0")}),
                                                    SampleText(20, 2, {InterfaceExtText(300, "en0", "second")})}));
    history->Refresh();
    EXPECT_EQ((std::vector<long long>{10, 20}), times(*history));
    // The pointer is kept across the next refresh to show that an update changes this very object
    // and does not replace it.
    API::NetworkInfoMonitorResultData* newest = history->IntervalGet().back();
    EXPECT_EQ(2, newest->IntervalDurationGet());
    EXPECT_EQ("second", newest->InterfaceGet().at(0)->WiFiSsidGet());
    EXPECT_EQ(50, history->RefreshTimestampGet());

    // The first received sample has the newest held time: updated in place, interfaces kept by
    // name. An older time, or one equal to an earlier sample, is appended as it comes.
    connected.fake.reply(kHistory, HistoryText(60, {SampleText(20, 3, {InterfaceExtText(300, "lo0")}),
                                                    SampleText(10, 1, {}), SampleText(30, 1, {})}));
    // The newest held sample moves along while the reply is read. 20 equals it and updates; 10
    // differs from 20 and is appended, becoming the newest; 30 differs from 10 and is appended
    // too.
    history->Refresh();
    EXPECT_EQ((std::vector<long long>{10, 20, 10, 30}), times(*history));
    EXPECT_EQ(newest, history->IntervalGetByIndex(1));
    EXPECT_EQ(3, newest->IntervalDurationGet());
    // The second record named only lo0; en0 stays and lo0 is added behind it.
    ASSERT_EQ(2u, newest->InterfaceGet().size());
    EXPECT_EQ("lo0", newest->InterfaceGet()[1]->NameGet());
    // Two held samples have the time 10; the lookup gives the first.
    EXPECT_EQ(history->IntervalGetByIndex(0), history->IntervalGetByTime(10));
    EXPECT_THROW(history->IntervalGetByTime(11), API::PrivateExceptions::OutOfRange);
    // With four samples, 4 is the first index past the end.
    EXPECT_THROW(history->IntervalGetByIndex(4), API::PrivateExceptions::OutOfRange);
    // Cut down to 32 bits this index would be 0, a valid one, so the range has to be checked on
    // the full value.
    EXPECT_THROW(history->IntervalGetByIndex(std::size_t(1) << 32), API::PrivateExceptions::OutOfRange);

    // A reply without samples only moves the refresh time; Clear keeps the device untouched.
    connected.fake.reply(kHistory, HistoryText(70, {}));
    history->Refresh();
    EXPECT_EQ(4u, history->IntervalLengthGet());
    EXPECT_EQ(70, history->RefreshTimestampGet());
    // Empties the log so that the check after Clear sees only what Clear itself would send.
    connected.newShapes();
    history->Clear();
    EXPECT_EQ(0u, history->IntervalLengthGet());
    // The lookup by time has to be emptied along with the list, or it would still find a dropped
    // sample.
    EXPECT_THROW(history->IntervalGetByTime(10), API::PrivateExceptions::OutOfRange);
    EXPECT_TRUE(connected.newShapes().empty());
    // Samples are no children of the history: its description shows none.
    EXPECT_EQ(std::string::npos, history->DescriptionGet().find("NetworkInfoMonitorResultData"));
}

// Times 1, 2, 3 give 2, the last but one. With a single sample there is none before the newest, so
// that one is returned, and an empty history raises.
TEST_F(MonitorTest, LatestSampleIsTheOneBeforeTheNewest)
{
    API::NetworkInfoMonitorResultHistory* history = addHistory();
    EXPECT_THROW(history->IntervalLatestGet(), API::PrivateExceptions::OutOfRange);
    const struct {
        std::vector<std::string> samples;
        long long latest;
    } rows[] = {{{SampleText(1, 1, {})}, 1}, {{SampleText(1, 1, {}), SampleText(2, 1, {}), SampleText(3, 1, {})}, 2}};
    for (const auto& row : rows) {
        history->Clear();
        connected.fake.reply(kHistory, HistoryText(9, row.samples));
        history->Refresh();
        EXPECT_EQ(row.latest, history->IntervalLatestGet()->TimestampGet());
    }
}

TEST_F(MonitorTest, FailingSampleKeepsTheRefreshTimeAndTheSamplesBefore)
{
    API::NetworkInfoMonitorResultHistory* history = addHistory();
    // This interface record ends after its second element; reading it raises the lookup error
    // expected below.
    const std::string noKeys = "L[I32[300],S[\"en1\"]]";
    connected.fake.reply(kHistory, HistoryText(40, {SampleText(1, 1, {}), SampleText(2, 1, {noKeys})}));
    try {
        history->Refresh();
        ADD_FAILURE() << "refreshed";
    } catch (const std::out_of_range& error) {
        // The text is compared exactly, including the two spaces after the colon.
        EXPECT_STREQ("map::at:  key not found", error.what());
    }
    // The refresh time is taken over although the refresh raised. Sample 1 was stored before the
    // failure and stays; sample 2, whose interface could not be read, is not kept.
    EXPECT_EQ(40, history->RefreshTimestampGet());
    EXPECT_EQ((std::vector<long long>{1}), times(*history));
}

TEST_F(MonitorTest, ARefusedUpdateOfASampleLeavesItAsItWas)
{
    API::NetworkInfoMonitorResultHistory* history = addHistory();
    connected.fake.reply(kHistory, HistoryText(50, {SampleText(10, 1, {InterfaceExtText(300, "wlan0", "s", "b", "L[]",
                                                                                        {LinkText(1, 5000, 3)})})}));
    history->Refresh();
    API::NetworkInfoMonitorResultData* sample = history->IntervalGet().at(0);
    // Copies of the pointer lists, compared after each refused update to show that the same
    // objects are still in place.
    const std::vector<API::NetworkInterface*> interfaces = sample->InterfaceGet();
    const std::vector<API::WiFiLink*> links = interfaces.at(0)->WiFiLinkGet();
    ASSERT_EQ(1u, links.size());
    using Kind = API::Detail::Engagement::Kind;
    // Each row names the object another call is working on, the kind of that work, and the
    // interface record whose update has to be refused because of it.
    const struct {
        const char* name;
        const API::MetaData* waiting;
        Kind kind;
        std::string interfaceRecord;
    } cases[] = {
        {"a known interface whose link a teardown works on", links[0], Kind::Teardown,
         InterfaceExtText(300, "wlan0", "new")},
        {"a new interface under a sample a refresh works on", history, Kind::Use, InterfaceExtText(300, "lo0")},
    };
    // The waiting call runs on this thread; the update comes from another one.
    Korvanta::RPC::WaitInterruption::Install([]() noexcept { return false; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written by the other thread and read only after the join, so it needs no lock.
        bool refused = false;
        {
            // Lives until the end of this block, past the join, so the update runs entirely while
            // the object is engaged. It is released before the checks below.
            const API::Detail::Engagement waiting(*c.waiting, c.kind);
            std::thread other([&] {
                // Exceptions are caught inside the thread, because one that left its function
                // would end the whole test program.
                try {
                    sample->update(SampleRecord(SampleText(20, 2, {c.interfaceRecord})));
                } catch (const API::ReentrantCall&) {
                    refused = true;
                } catch (const std::exception& error) {
                    ADD_FAILURE() << error.what();
                }
            });
            other.join();
        }
        EXPECT_TRUE(refused);
        // The refused record carried time 20 and duration 2, and in the first row the name "new".
        // Finding 10, 1 and "s" shows that no part of it was left behind, so a refusal must not
        // leave a half-updated sample.
        EXPECT_EQ(10, sample->TimestampGet());
        EXPECT_EQ(1, sample->IntervalDurationGet());
        EXPECT_EQ(interfaces, sample->InterfaceGet());
        EXPECT_EQ(links, interfaces[0]->WiFiLinkGet());
        EXPECT_EQ("s", interfaces[0]->WiFiSsidGet());
    }
    // Removes the function installed above so that later tests do not run with it.
    Korvanta::RPC::WaitInterruption::Install(nullptr);
}

TEST_F(MonitorTest, SettingTheIntervalDropsTheSamplesAndIsCached)
{
    API::NetworkInfoMonitorResultHistory* history = addHistory();
    connected.fake.reply(kHistory, HistoryText(9, {SampleText(1, 1, {}), SampleText(2, 1, {})}));
    history->Refresh();
    connected.newShapes();
    connected.fake.reply("MobileDevice.NetworkInfoMonitorIntervalDurationGet", "I64[-1]");
    // An answer of -1 is no value: it is asked again.
    EXPECT_EQ(-1, history->SamplingIntervalDurationGet());
    EXPECT_EQ(-1, history->SamplingIntervalDurationGet());
    EXPECT_EQ((std::vector<std::string>{"MobileDevice.NetworkInfoMonitorIntervalDurationGet L[I64[100]]",
                                        "MobileDevice.NetworkInfoMonitorIntervalDurationGet L[I64[100]]"}),
              connected.newShapes());

    connected.fake.fail("MobileDevice.NetworkInfoMonitorIntervalDurationSet", {"DomainError", "ConfigError"}, "no");
    // The hub refuses the value, and the two samples stay: they may be dropped only once the hub
    // has accepted a new interval.
    EXPECT_THROW(history->SamplingIntervalDurationSet(5), API::Exception);
    EXPECT_EQ(2u, history->IntervalLengthGet());
    // Ends the failure set above so that the next call goes through.
    connected.fake.reset("MobileDevice.NetworkInfoMonitorIntervalDurationSet");

    history->SamplingIntervalDurationSet(2000000000);
    EXPECT_EQ(0u, history->IntervalLengthGet());
    EXPECT_THROW(history->IntervalGetByTime(1), API::PrivateExceptions::OutOfRange);
    // The fake would still answer -1, so 2000000000 has to come from the value kept by the setter.
    // The log below agrees: two set commands and no get.
    EXPECT_EQ(2000000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ((std::vector<std::string>{"MobileDevice.NetworkInfoMonitorIntervalDurationSet L[I64[100],I64[5]]",
                                        "MobileDevice.NetworkInfoMonitorIntervalDurationSet L[I64[100],I64[2000000000]]"}),
              connected.newShapes());
}

// The same fixture with a hub that also offers the batch form of the history command.
class BatchedMonitorTest : public MonitorTest {
protected:
    BatchedMonitorTest() : MonitorTest({"MobileDevice.NetworkInfoMonitorHistoryGet/Batch"}) {}
};

TEST_F(BatchedMonitorTest, RootRefreshSendsOneBatchForAllHistoriesOfTheHub)
{
    API::NetworkInfoMonitorResultHistory* first = addHistory();
    // Gives the second monitor its own number, so the batch below can be seen to carry both, 100
    // and 101, in the order of the call.
    connected.fake.reply("MobileDevice.NetworkInfoMonitorCreate", "I64[101]");
    API::NetworkInfoMonitorResultHistory* second = addHistory();
    connected.newShapes();
    // One entry for each history, matched by position: the first gets a sample at refresh time 5,
    // the second no sample and refresh time 6.
    connected.fake.reply("MobileDevice.NetworkInfoMonitorHistoryGet/Batch",
                         "L[" + HistoryText(5, {SampleText(1, 1, {})}) + "," + HistoryText(6, {}) + "]");
    API::Packetvane::InstanceGet()->ResultsRefresh({first, second});
    EXPECT_EQ(std::vector<std::string>{"MobileDevice.NetworkInfoMonitorHistoryGet/Batch L[I64[100,101]]"},
              connected.newShapes());
    EXPECT_EQ(1u, first->IntervalLengthGet());
    EXPECT_EQ(6, second->RefreshTimestampGet());

    // The hub's refresh of all its results reaches both histories the same way.
    connected.hub->ResultsRefreshAll();
    EXPECT_EQ(std::vector<std::string>{"MobileDevice.NetworkInfoMonitorHistoryGet/Batch L[I64[100,101]]"},
              connected.newShapes());

    // A reply longer than the group raises at the first surplus entry.
    connected.fake.reply("MobileDevice.NetworkInfoMonitorHistoryGet/Batch",
                         "L[" + HistoryText(7, {}) + "," + HistoryText(8, {}) + "," + HistoryText(9, {}) + "]");
    // Three entries answer two histories. The entries for times 7 and 8 are applied before the
    // third raises, so the second history already shows 8: an error here does not undo what was
    // stored.
    EXPECT_THROW(API::Packetvane::InstanceGet()->ResultsRefresh({first, second}), std::out_of_range);
    EXPECT_EQ(8, second->RefreshTimestampGet());
}

// This fixture adds no batch command, so the same refresh of the whole hub falls back to one
// history command for each monitor.
TEST_F(MonitorTest, WithoutTheBatchCommandEachHistoryIsAskedAlone)
{
    API::NetworkInfoMonitorResultHistory* first = addHistory();
    API::NetworkInfoMonitorResultHistory* second = addHistory();
    connected.newShapes();
    connected.hub->ResultsRefreshAll();
    // Only the command names are compared here, not their arguments.
    EXPECT_EQ((std::vector<std::string>{kHistory, kHistory}), connected.newCommands());
    (void)first;
    (void)second;
}

} // namespace
