/*
 * Tests how a port's history merges sample lists from the server into the ones it holds, and how
 * lookups and sampling settings act on them. The fixture connects to a fake server; historyOf sets
 * the first reply and creates the history, refreshWith sets the next reply and refreshes. Samples
 * are matched by timestamp: a known time updates the held object, a time past the last held one is
 * appended, and other times are dropped with a warning. Interval and cumulative samples follow the
 * same rules in separate lists.
 */
#include "PacketvanePortResultHistory.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CapturedLog.h"
#include "Duration.h"
#include "Exception.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultData.h"
#include "PacketvanePortResultRxData.h"
#include "PacketvaneServer.h"
#include "PortCounterText.h"
#include "TrafficServerSetup.h"

namespace {

using API::PacketvanePortResultData;
using API::PacketvanePortResultHistory;
using pvtest::HistoryText;
using pvtest::SampleText;

// Builds one sample text for each time, all with the same frame count. A later reply with another
// count then shows in Listing which samples it reached.
std::vector<std::string> Samples(const std::vector<long long>& times, long long frames = 1)
{
    std::vector<std::string> samples;
    for (long long time : times)
        samples.push_back(SampleText(time, frames));
    return samples;
}

/// "time:frames" of each sample.
std::vector<std::string> Listing(const std::vector<PacketvanePortResultData*>& samples)
{
    std::vector<std::string> listing;
    for (PacketvanePortResultData* sample : samples)
        listing.push_back(std::to_string(sample->TimestampGet()) + ":" + std::to_string(sample->RxUnicastGet()->PacketCountGet()));
    return listing;
}

// Holds a connected server and the port trunk-1-1, but leaves the history to the tests, since its
// first reply has to be chosen before it is created.
class PacketvanePortResultHistoryTest : public ::testing::Test {
protected:
    /// The fake lists `withCommands` besides its defaults.
    explicit PacketvanePortResultHistoryTest(const std::vector<std::string>& withCommands = {})
        : connected(pvtest::TwoTrunksAndNonTrunk(), {}, pvtest::FakeServer::Options(), withCommands)
    {
        port = connected.server->PortCreate("trunk-1-1");
        id = "I64[" + port->getRemoteId().toString() + "]";
    }

    /// The port's history after a first reply of these samples.
    PacketvanePortResultHistory* historyOf(const std::vector<std::string>& intervals,
                                           const std::vector<std::string>& cumulatives = {})
    {
        // The reply has to be in place first, because ResultHistoryGet already fetches the
        // samples.
        connected.fake.reply("Port.GetHistoryCounters", HistoryText(5, intervals, cumulatives));
        PacketvanePortResultHistory* history = port->ResultHistoryGet();
        // Reading the new requests also marks them as seen, so a test's later list starts after
        // the setup.
        connected.newRequests();
        return history;
    }

    // The default timestamp 6 differs from the 5 in historyOf, so RefreshTimestampGet tells which
    // reply was taken last.
    void refreshWith(PacketvanePortResultHistory& history, const std::vector<std::string>& intervals,
                     const std::vector<std::string>& cumulatives = {}, long long timestamp = 6)
    {
        connected.fake.reply("Port.GetHistoryCounters", HistoryText(timestamp, intervals, cumulatives));
        history.Refresh();
    }

    pvtest::ConnectedServer connected;
    API::PacketvanePort* port = nullptr;
    std::string id;
};

TEST_F(PacketvanePortResultHistoryTest, TheSameServerBufferTwiceUpdatesTheSamplesInPlace)
{
    PacketvanePortResultHistory* history = historyOf(Samples({10, 20, 30, 40, 50}), Samples({10, 20, 30, 40, 50}));
    const std::vector<PacketvanePortResultData*> before = history->IntervalGet();
    refreshWith(*history, Samples({10, 20, 30, 40, 50}, 4));
    EXPECT_EQ(before, history->IntervalGet());
    EXPECT_EQ((std::vector<std::string>{"10:4", "20:4", "30:4", "40:4", "50:4"}), Listing(history->IntervalGet()));
    // The reply had an empty cumulative list, which removes nothing from the five held samples.
    EXPECT_EQ(5u, history->CumulativeLengthGet());
    EXPECT_EQ(6, history->RefreshTimestampGet());
    EXPECT_EQ((std::vector<std::string>{"Port.GetHistoryCounters L[" + id + "]"}), [this] {
        std::vector<std::string> shapes;
        for (const auto& entry : connected.newRequests())
            shapes.push_back(entry.command + " " + entry.arguments);
        return shapes;
    }());

    // The buffer moved on: newer samples are appended, older ones stay.
    refreshWith(*history, Samples({40, 50, 60}, 9), Samples({60}, 9));
    // 40 and 50 are known and go from 4 to 9 frames, 60 is appended, and 10 to 30 keep the 4 of
    // the refresh before.
    EXPECT_EQ((std::vector<std::string>{"10:4", "20:4", "30:4", "40:9", "50:9", "60:9"}), Listing(history->IntervalGet()));
    // Only 60 arrived for this list, so the first five still show the 1 frame of the first reply.
    EXPECT_EQ((std::vector<std::string>{"10:1", "20:1", "30:1", "40:1", "50:1", "60:9"}),
              Listing(history->CumulativeGet()));
}

TEST_F(PacketvanePortResultHistoryTest, OlderSamplesAreDroppedWithAWarning)
{
    // The two lists reach the two warning texts: 10 lies before the first interval sample 20,
    // while 20 falls into the gap between the cumulative samples 10 and 30.
    PacketvanePortResultHistory* history = historyOf(Samples({20, 30, 40}), Samples({10, 30}));
    pvtest::CapturedLog log(Korvanta::Logging::WARNING);
    refreshWith(*history, Samples({10, 20, 30}, 2), Samples({20}, 2));
    EXPECT_EQ((std::vector<std::string>{"20:2", "30:2", "40:1"}), Listing(history->IntervalGet()));
    EXPECT_EQ((std::vector<std::string>{"10:1", "30:1"}), Listing(history->CumulativeGet()));
    std::vector<std::string> warnings;
    for (const auto& line : log.lines())
        warnings.push_back(line.second);
    // The interval list is merged before the cumulative one, which fixes the order of the
    // warnings.
    EXPECT_EQ((std::vector<std::string>{
                  "PacketvanePort History: Cannot insert received snapshot @ 10[ns] before first stored snapshot @ 20[ns]",
                  "PacketvanePort History: Cannot insert received snapshot @ 20[ns] before stored snapshot @ 30[ns]"}),
              warnings);
}

TEST_F(PacketvanePortResultHistoryTest, AResentBufferUpdatesTheHeldSamplesAndDropsTheOlderOnesItMeets)
{
    PacketvanePortResultHistory* history = historyOf(Samples({10, 20, 30, 40, 50}));
    const std::vector<PacketvanePortResultData*> held = history->IntervalGet();
    pvtest::CapturedLog log(Korvanta::Logging::WARNING);
    // 5 comes before the first held sample, and 15, 25 and 45 fall into gaps before the held 20,
    // 30 and 50, so these four are dropped. 20, 30 and 50 are updated, 60 is appended, and 10 and
    // 40 keep their 1 frame because the reply skips them.
    refreshWith(*history, Samples({5, 15, 20, 25, 30, 45, 50, 60}, 3));
    EXPECT_EQ((std::vector<std::string>{"10:1", "20:3", "30:3", "40:1", "50:3", "60:3"}), Listing(history->IntervalGet()));
    for (std::size_t n = 0; n < held.size(); ++n)
        EXPECT_EQ(held[n], history->IntervalGetByTime(held[n]->TimestampGet())) << n;
    EXPECT_THROW(history->IntervalGetByTime(45), API::PrivateExceptions::OutOfRange);
    std::vector<std::string> warnings;
    for (const auto& line : log.lines())
        warnings.push_back(line.second);
    const std::string cannot = "PacketvanePort History: Cannot insert received snapshot @ ";
    EXPECT_EQ((std::vector<std::string>{cannot + "5[ns] before first stored snapshot @ 10[ns]",
                                        cannot + "15[ns] before stored snapshot @ 20[ns]",
                                        cannot + "25[ns] before stored snapshot @ 30[ns]",
                                        cannot + "45[ns] before stored snapshot @ 50[ns]"}),
              warnings);
}

TEST_F(PacketvanePortResultHistoryTest, LookupsByPositionTimeAndLatest)
{
    PacketvanePortResultHistory* history = historyOf(Samples({10, 20, 30}), Samples({10, 20, 30}));
    EXPECT_EQ(20, history->IntervalLatestGet()->TimestampGet()); // the newest one is still running
    EXPECT_EQ(30, history->CumulativeLatestGet()->TimestampGet());
    EXPECT_EQ(history->IntervalGet()[1], history->IntervalGetByIndex(1));
    EXPECT_EQ(history->CumulativeGet()[2], history->CumulativeGetByTime(30));
    EXPECT_EQ(history->IntervalGet()[0], history->IntervalGetByTime(10));

    // The readers serve a read-only history, also through the common history interface.
    const API::ResultHistory<PacketvanePortResultData>& common = *history;
    EXPECT_EQ(history->CumulativeGet(), common.CumulativeGet());
    EXPECT_EQ(history->IntervalGetByIndex(2), common.IntervalGetByIndex(2));
    EXPECT_EQ(history->CumulativeGetByTime(10), common.CumulativeGetByTime(10));
    EXPECT_EQ(history->IntervalLatestGet(), common.IntervalLatestGet());
    EXPECT_EQ(3u, common.IntervalLengthGet());
    EXPECT_EQ(history->CumulativeLatestGet(), common.CumulativeLatestGet());
    EXPECT_EQ(5, common.RefreshTimestampGet());
    EXPECT_EQ(1000000000, common.SamplingIntervalDurationGet());
    EXPECT_EQ(10, common.SamplingBufferLengthGet());

    auto expectOutOfRange = [](auto lookup, const char* what) {
        try {
            lookup();
            ADD_FAILURE() << what;
        } catch (const API::PrivateExceptions::OutOfRange& error) {
            // A bad index, an unknown time and an empty list give the same error, without further
            // detail in it.
            EXPECT_EQ("", error.getInfo()) << what;
            EXPECT_EQ("ConfigError", error.getPublicName()) << what;
        }
    };
    expectOutOfRange([&] { history->CumulativeGetByIndex(3); }, "index at the end");
    // The largest std::size_t value: a check of index + 1 against the length would wrap to 0 and
    // let it pass.
    expectOutOfRange([&] { history->IntervalGetByIndex(static_cast<std::size_t>(-1)); }, "huge index");
    expectOutOfRange([&] { history->IntervalGetByTime(21); }, "time between samples");
    expectOutOfRange([&] { history->CumulativeGetByTime(29); }, "time between samples");

    // Clear empties both lists but leaves the history usable, as the refresh to time 70 shows.
    history->Clear();
    expectOutOfRange([&] { history->IntervalLatestGet(); }, "empty interval list");
    expectOutOfRange([&] { history->CumulativeLatestGet(); }, "empty cumulative list");
    refreshWith(*history, Samples({70}));
    EXPECT_EQ(70, history->IntervalLatestGet()->TimestampGet()); // the only one
}

TEST_F(PacketvanePortResultHistoryTest, SamplingSettingsGoToTheServer)
{
    PacketvanePortResultHistory* history = historyOf(Samples({10, 20}), Samples({10, 20}));
    EXPECT_EQ(1000000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(10, history->SamplingBufferLengthGet());
    // The buffer length goes to the server and leaves the held samples in place, unlike the
    // interval set below.
    history->SamplingBufferLengthSet(20);
    EXPECT_EQ(2u, history->IntervalLengthGet()); // untouched
    history->SamplingIntervalDurationSet(5);
    EXPECT_EQ(0u, history->IntervalLengthGet());
    EXPECT_EQ(0u, history->CumulativeLengthGet());
    EXPECT_THROW(history->IntervalGetByTime(10), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history->CumulativeGetByTime(20), API::PrivateExceptions::OutOfRange);
    std::vector<std::string> shapes;
    for (const auto& entry : connected.newRequests())
        shapes.push_back(entry.command + " " + entry.arguments);
    // The getters ask the server too. No Port.GetHistoryCounters follows the new interval, so
    // emptying the lists does not fetch new samples.
    EXPECT_EQ((std::vector<std::string>{"Port.GetIntervalDuration L[" + id + "]", "Port.GetIntervalCount L[" + id + "]",
                                        "Port.SetIntervalCount L[" + id + ",I64[20]]",
                                        "Port.SetIntervalDuration L[" + id + ",I64[5]]"}),
              shapes);

    // A refused interval keeps the samples.
    refreshWith(*history, Samples({30}));
    EXPECT_EQ(history->IntervalGetByIndex(0), history->IntervalGetByTime(30));
    // Emptying must wait for the server's answer; doing it before the request would leave 0
    // samples here instead of 1.
    connected.fake.fail("Port.SetIntervalDuration", {"DomainError", "ConfigError"}, "too short");
    EXPECT_THROW(history->SamplingIntervalDurationSet(1), API::ConfigError);
    EXPECT_EQ(1u, history->IntervalLengthGet());

    // The description asks the server for both settings; samples are not listed in it.
    const auto& attributes = history->GetAttributeGetters();
    EXPECT_EQ(API::Detail::ToInfoText(API::Duration(1000000000)), attributes.at("Sampling.IntervalDuration")());
    EXPECT_EQ("10", attributes.at("Sampling.BufferLength")());
    EXPECT_EQ(API::Detail::ToInfoText(API::Duration(6)), attributes.at("Refresh.Timestamp")());
    EXPECT_TRUE(history->GetMetaDataChildren().empty());
}

/// The same with the batch command of the histories: a batched refresh is one request of the
/// server, whose wait only the histories refreshed take part in.
class BatchedPortHistoryTest : public PacketvanePortResultHistoryTest {
protected:
    BatchedPortHistoryTest() : PacketvanePortResultHistoryTest({"Port.GetHistoryCounters/Batch"}) {}
};

TEST_F(BatchedPortHistoryTest, AnIntervalSetDuringABatchedRefreshOfTheHistoryIsRefusedAndTheSamplesStay)
{
    PacketvanePortResultHistory* history = historyOf(Samples({10, 20}));
    const std::vector<PacketvanePortResultData*> before = history->IntervalGet();
    // The batch reply is a list of history records, here a single one. Its times equal the held
    // ones, so the refresh alone keeps the pointers, and a changed list would point to the setter.
    connected.fake.reply("Port.GetHistoryCounters/Batch", "L[" + HistoryText(6, Samples({10, 20}), {}) + "]");
    EXPECT_TRUE(pvtest::RefusedInWait(
        connected.fake, "Port.GetHistoryCounters/Batch",
        [history] { EXPECT_NO_THROW(API::Packetvane::InstanceGet()->ResultsRefresh({history})); },
        [history] { history->SamplingIntervalDurationSet(5); }));
    EXPECT_EQ(before, history->IntervalGet());
    // The refusal has to come before anything is sent, or the server would change its interval
    // while the client keeps the old samples.
    for (const auto& entry : connected.newRequests())
        EXPECT_NE("Port.SetIntervalDuration", entry.command);
}

TEST_F(PacketvanePortResultHistoryTest, ASampleWithoutTimestampStopsTheRefresh)
{
    PacketvanePortResultHistory* history = historyOf(Samples({10}));
    // Counter 120 is the timestamp and is left out of both sets. Counter 170, the interval
    // duration, is there, so the merge need not ask for it and the missing time is what stops the
    // refresh.
    const std::string noTime = pvtest::SnapshotText({{100, 1}, {170, 1}}, {{170, 1}});
    connected.fake.reply("Port.GetHistoryCounters", HistoryText(9, {SampleText(20), noTime, SampleText(30)}, Samples({20})));
    EXPECT_THROW(history->Refresh(), API::PrivateExceptions::CounterUnavailable);
    // Samples are taken in order and earlier ones are not undone: 20 was appended before the
    // error, while 30 and the whole cumulative list were not reached.
    EXPECT_EQ((std::vector<std::string>{"10:1", "20:1"}), Listing(history->IntervalGet()));
    EXPECT_EQ(0u, history->CumulativeLengthGet());
    // The refresh timestamp is stored before the samples, so it already shows 9 although the
    // refresh failed.
    EXPECT_EQ(9, history->RefreshTimestampGet());
}

TEST_F(PacketvanePortResultHistoryTest, SamplesWithoutIntervalDurationAskForTheSamplingInterval)
{
    // Frame count and timestamp without counter 170 in either set, so the merged set has to take
    // the server's sampling interval, 1000000000 here.
    const std::string sample = pvtest::SnapshotText({{100, 1}, {120, 10}}, {{120, 10}});
    PacketvanePortResultHistory* history = historyOf({sample});
    EXPECT_EQ(1000000000, history->IntervalGet()[0]->RxAllGet()->IntervalDurationGet());
    // The history already holds a sample at time 10, so this reply updates it and does not append.
    refreshWith(*history, {sample});
    // One for the received sample, one more for the held sample it updates.
    EXPECT_EQ((std::vector<std::string>{"Port.GetHistoryCounters", "Port.GetIntervalDuration", "Port.GetIntervalDuration"}),
              connected.newCommands());
}

} // namespace
