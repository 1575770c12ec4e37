/*
 * Feeds prepared replies to the history of a latency analyser and checks how the samples are
 * merged, looked up and dropped. Each refresh merges the reply's interval and cumulative samples
 * into two lists, comparing each incoming sample with the newest one held. Samples are updated in
 * place, so a pointer taken before a refresh still shows the running interval afterwards. The
 * sampling settings are asked on first use and then kept, and changing the interval empties both
 * lists.
 */
#include "LatencyBasicResultHistory.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "LatencyBasic.h"
#include "LatencyBasicResultData.h"
#include "LinkLayerSetup.h"
#include "PacketvanePort.h"
#include "PortCounterText.h"

namespace {

using API::PrivateExceptions::CounterUnavailable;
using API::PrivateExceptions::OutOfRange;

/// A sample map with its Timestamp and frame count.
std::string Sample(long long time, long long frames)
{
    return pvtest::CountersText({{120, time}, {100, frames}});
}

/// The history of a basic latency analyser, made from an empty reply.
class LatencyBasicResultHistoryTest : public pvtest::EthernetPortTest {
protected:
    LatencyBasicResultHistoryTest()
    {
        latency = port->RxLatencyBasicAdd();
        history = latency->ResultHistoryGet();
        // Reads past the creation and the first fetch, so that newCommands() later lists only what
        // a test causes.
        newRequests();
    }

    void refreshWith(const std::string& reply)
    {
        // The prepared reply has to be in place before the refresh that asks for it.
        connected.fake.reply("Latency.Basic.GetHistoryCounters", reply);
        history->Refresh();
    }

    std::vector<long long> frames(const std::vector<API::LatencyBasicResultData*>& samples) const
    {
        std::vector<long long> counts;
        for (const API::LatencyBasicResultData* sample : samples)
            counts.push_back(sample->PacketCountGet());
        return counts;
    }

    API::LatencyBasic* latency = nullptr;
    API::LatencyBasicResultHistory* history = nullptr;
};

TEST_F(LatencyBasicResultHistoryTest, RepliesMergeByTheNewestSampleInTimeOrder)
{
    refreshWith(pvtest::HistoryText(1, {Sample(10, 1), Sample(20, 2)}, {Sample(10, 1)}));
    // Kept across the next refresh to show that the sample is updated and not replaced.
    API::LatencyBasicResultData* running = history->IntervalGetByIndex(1);
    // The running interval is updated in place; a repeated older sample is appended again.
    refreshWith(pvtest::HistoryText(2, {Sample(20, 3), Sample(30, 4)}, {Sample(10, 5), Sample(30, 6), Sample(10, 7)}));
    // Time 20 equals the newest held time, so its count goes from 2 to 3 in place; time 30 is new
    // and is appended.
    EXPECT_EQ((std::vector<long long>{1, 3, 4}), frames(history->IntervalGet()));
    EXPECT_EQ(3, running->PacketCountGet());
    EXPECT_EQ((std::vector<long long>{5, 6, 7}), frames(history->CumulativeGet()));
    EXPECT_EQ(7, history->CumulativeLatestGet()->PacketCountGet());
    // With three intervals held the latest one is index 1, at time 20, not the last entry at time
    // 30. The cumulative getter does answer its last entry.
    EXPECT_EQ(running, history->IntervalLatestGet());
    EXPECT_EQ(running, history->IntervalGetByTime(20));
    EXPECT_EQ(2, history->RefreshTimestampGet());
    // The lookup needs an exact time; 25 lies between two samples and finds neither.
    EXPECT_THROW(history->IntervalGetByTime(25), OutOfRange);
    EXPECT_THROW(history->CumulativeGetByIndex(3), OutOfRange);
    EXPECT_EQ(std::string::npos, history->DescriptionGet().find("LatencyBasicResult:")) << "samples are not listed";
}

TEST_F(LatencyBasicResultHistoryTest, ATimestampIsAddedOnlyWhenCompared)
{
    // Into an empty list a sample goes without being compared, so it is kept without a Timestamp.
    refreshWith(pvtest::HistoryText(1, {}, {pvtest::CountersText({{100, 1}})}));
    API::LatencyBasicResultData* first = history->CumulativeLatestGet();
    pvtest::ExpectThrowMessage<CounterUnavailable>([&] { first->TimestampGet(); },
                                                   "The counter Timestamp is unavailable");
    // Compared with a held sample without Timestamp: the merge stops; the refresh time is taken.
    EXPECT_THROW(refreshWith(pvtest::HistoryText(5, {}, {Sample(3, 2)})), CounterUnavailable);
    // The failed merge adds nothing, yet timestamp 5 was already taken.
    EXPECT_EQ(1u, history->CumulativeLengthGet());
    EXPECT_EQ(5, history->RefreshTimestampGet());

    history->Clear();
    // The first map is not compared; the second is, gains Timestamp 0, differs from time 3 and is
    // appended.
    refreshWith(pvtest::HistoryText(6, {}, {Sample(3, 2), pvtest::CountersText({{100, 9}})}));
    EXPECT_EQ(0, history->CumulativeLatestGet()->TimestampGet()) << "the compared map gains Timestamp 0";

    // A compared map that is full without a Timestamp ends the merge.
    pvtest::Counters full;
    // Identifiers 1 to 21 fill the map without using 120, the Timestamp, so there is no room to
    // add it.
    for (int id = 1; id <= 21; ++id)
        full.push_back({id, id});
    pvtest::ExpectThrowMessage<std::runtime_error>(
        [&] { refreshWith(pvtest::HistoryText(7, {}, {pvtest::CountersText(full), Sample(8, 1)})); },
        "StaticVector Capacity exceeded.");
    EXPECT_EQ(2u, history->CumulativeLengthGet());
}

TEST_F(LatencyBasicResultHistoryTest, SamplingSettingsAreAskedOnceAndTheIntervalSetterDropsTheSamples)
{
    // Only the cumulative sample carries its own interval duration, identifier 220 with 500.
    refreshWith(pvtest::HistoryText(1, {Sample(10, 1)}, {pvtest::CountersText({{120, 10}, {220, 500}})}));
    API::LatencyBasicResultData* interval = history->IntervalLatestGet();
    EXPECT_EQ(1000000000, interval->IntervalDurationGet()) << "the history's sampling interval";
    EXPECT_EQ(1000000000, interval->IntervalDurationGet());
    EXPECT_EQ(500, history->CumulativeLatestGet()->IntervalDurationGet());
    EXPECT_EQ(10, history->SamplingBufferLengthGet());
    history->SamplingBufferLengthSet(20);
    EXPECT_EQ(20, history->SamplingBufferLengthGet());
    // Changing the buffer length keeps the samples, unlike changing the interval below.
    EXPECT_EQ(1u, history->IntervalLengthGet());
    EXPECT_EQ((std::vector<std::string>{"Latency.Basic.GetHistoryCounters", "Latency.Basic.GetIntervalDuration",
                                        "Latency.Basic.GetIntervalBufferLength", "Latency.Basic.SetIntervalBufferLength"}),
              connected.newCommands());

    history->SamplingIntervalDurationSet(250);
    EXPECT_EQ(250, history->SamplingIntervalDurationGet());
    // Both lengths are unsigned, so a sum of zero means that both lists are empty.
    EXPECT_EQ(0u, history->IntervalLengthGet() + history->CumulativeLengthGet());
    EXPECT_EQ(std::vector<std::string>{"Latency.Basic.SetIntervalDuration"}, connected.newCommands());

    // The analyser's clear empties the lists but keeps the history.
    refreshWith(pvtest::HistoryText(2, {Sample(10, 1)}, {}));
    latency->ResultClear();
    EXPECT_EQ(history, latency->ResultHistoryGet());
    EXPECT_THROW(history->IntervalLatestGet(), OutOfRange);
    EXPECT_EQ(2, history->RefreshTimestampGet());
}

} // namespace
