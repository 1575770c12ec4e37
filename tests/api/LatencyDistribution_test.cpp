/*
 * Checks a latency distribution on a port: its creation and clean-up, range, buckets, filter,
 * snapshots, tag copying and the merging of history samples. The fixture adds one distribution and
 * reads the log past its creation, so that each newRequests() returns the requests since the call
 * before. Range and filter are held by the client once the server has accepted them, while bucket
 * count and width are asked for each time. The history tests build replies as text with
 * HistoryText and Sample, then feed them through refreshWith. Their order matters, since each
 * refresh merges into what the earlier ones left.
 */
#include "LatencyDistribution.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "Frame.h"
#include "FrameTagTx.h"
#include "LatencyDistributionChecks.h"
#include "LatencyDistributionResultData.h"
#include "LatencyDistributionResultHistory.h"
#include "LatencyDistributionResultSnapshot.h"
#include "LinkLayerSetup.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PortCounterText.h"
#include "TrafficServerSetup.h"
#include "Stream.h"

namespace {

using API::PrivateExceptions::CounterUnavailable;
using API::PrivateExceptions::OutOfRange;

/// A latency distribution on the Ethernet port; the fake server reports a range of [0, 1 s[ in
/// 1000 buckets and counters with a bucket list of 5.
class LatencyDistributionTest : public pvtest::EthernetPortTest {
protected:
    LatencyDistributionTest()
    {
        distribution = port->RxLatencyDistributionAdd();
        trackerId = "I64[" + distribution->getRemoteId().toString() + "]";
        // Reads past the create, the range read and the filter request, so that tests see their
        // own requests first.
        newRequests();
    }

    /// "Latency.Tracker.<command> L[<id>...]"; rest, when given, follows the identifier.
    std::string shape(const std::string& command, const std::string& rest = std::string()) const
    {
        // With the identifier I64[7], shape("Reset") ends in L[I64[7]], and a rest of
        // I64[0],I64[750] is added after a comma.
        return "Latency.Tracker." + command + " L[" + trackerId + (rest.empty() ? "" : "," + rest) + "]";
    }

    API::LatencyDistribution* distribution = nullptr;
    // Held as text because the destroy request is compared after the distribution has been
    // removed.
    std::string trackerId;
};

TEST_F(LatencyDistributionTest, APortAddsListsAndRemovesItsDistributionsWhichReadTheirRangeOnce)
{
    API::LatencyDistribution* second = port->RxLatencyDistributionAdd();
    const std::string secondId = "I64[" + second->getRemoteId().toString() + "]";
    // The range is read before the empty filter is sent, so a failed range read ends the creation
    // with no filter request.
    EXPECT_EQ((std::vector<std::string>{"Latency.Tracker.Create L[" + portId + "]",
                                        "Latency.Tracker.GetRange L[" + secondId + "]",
                                        "Latency.Tracker.SetFilter L[" + secondId + ",S[\"\"]]"}),
              newRequests());
    EXPECT_EQ("", second->FilterGet());
    EXPECT_EQ(API::LatencyDistributionRange(0, 1000000000), second->RangeGet());
    EXPECT_EQ(1000000000, second->RangeMaximumGet());
    EXPECT_EQ((std::vector<API::LatencyDistribution*>{distribution, second}), port->RxLatencyDistributionGet());
    // The filter, the range and the list above were all answered from held values.
    EXPECT_TRUE(newRequests().empty());

    const std::size_t logged = connected.fake.log().size();
    port->RxLatencyDistributionRemove(*distribution);
    port->RxLatencyDistributionRemove(*second);
    EXPECT_TRUE(port->RxLatencyDistributionGet().empty());
    // A destroy may reach the log after its remove call has returned, hence the wait for two
    // entries beyond the earlier count.
    connected.fake.waitLog(logged + 2);
    EXPECT_EQ((std::vector<std::string>{shape("Destroy"), "Latency.Tracker.Destroy L[" + secondId + "]"}),
              newRequests());
}

TEST_F(LatencyDistributionTest, AFailingRangeReadDestroysTheNewTrackerAndPassesItsError)
{
    struct Case {
        const char* what;
        std::string reply;   ///< canned GetRange reply, empty: the request fails
    };
    // A refused request passes on the server's error, while a reply with fewer than the two
    // expected values ends in out_of_range. All three cases must clean up alike.
    for (const Case& c : {Case{"refused", ""}, Case{"one value", "L[I64[5]]"}, Case{"no value", "L[]"}}) {
        SCOPED_TRACE(c.what);
        if (c.reply.empty())
            connected.fake.fail("Latency.Tracker.GetRange", {"TechnicalError"}, "busy");
        else
            connected.fake.reply("Latency.Tracker.GetRange", c.reply);
        // Counted inside the loop, since each case adds its own entries to the same log.
        const std::size_t logged = connected.fake.log().size();
        if (c.reply.empty())
            EXPECT_THROW(port->RxLatencyDistributionAdd(), API::TechnicalError);
        else
            EXPECT_THROW(port->RxLatencyDistributionAdd(), std::out_of_range);
        // Three entries are the create, the range read and the destroy; no filter request comes
        // between them.
        connected.fake.waitLog(logged + 3);
        EXPECT_EQ((std::vector<std::string>{"Latency.Tracker.Create", "Latency.Tracker.GetRange",
                                            "Latency.Tracker.Destroy"}),
                  connected.newCommands());
        // The fixture's own distribution stays listed, and the failed one is not added.
        EXPECT_EQ(std::vector<API::LatencyDistribution*>{distribution}, port->RxLatencyDistributionGet());
    }
}

TEST_F(LatencyDistributionTest, RangeIsHeldAfterTheServerTookItBucketsAreAskedEveryTime)
{
    distribution->RangeSet(0, 750);
    EXPECT_EQ(API::LatencyDistributionRange(0, 750), distribution->RangeGet());
    EXPECT_EQ(0, distribution->RangeMinimumGet());
    connected.fake.fail("Latency.Tracker.SetRange", {"ConfigError"}, "bad range");
    // A minimum above the maximum is not refused by the client: the request with 750 and 0 is
    // logged below, and the error is the server's. The held range changes after success, so it
    // stays (0, 750).
    EXPECT_THROW(distribution->RangeSet(750, 0), API::ConfigError);
    EXPECT_EQ(API::LatencyDistributionRange(0, 750), distribution->RangeGet());

    // The width keeps the fake's default of 1000000 while the count becomes 750, so neither is
    // worked out from the other or from the range.
    connected.fake.reply("Latency.Tracker.GetBucketCount", "I32[750]");
    EXPECT_EQ(1000000, distribution->BucketWidthGet());
    EXPECT_EQ(750, distribution->BucketCountGet());
    EXPECT_EQ(750, distribution->BucketCountGet());
    EXPECT_EQ((std::vector<std::string>{shape("SetRange", "I64[0],I64[750]"), shape("SetRange", "I64[750],I64[0]"),
                                        shape("GetBucketWidth"), shape("GetBucketCount"), shape("GetBucketCount")}),
              newRequests());
}

TEST_F(LatencyDistributionTest, FilterAndResetOnlySendTheHeldResultsKeepTheirValues)
{
    API::LatencyDistributionResultSnapshot* snapshot = distribution->ResultGet();
    newRequests();
    distribution->FilterSet("udp");
    distribution->ResultClear();
    // Unlike a basic analyser, setting the filter sends no clearing request of its own.
    EXPECT_EQ((std::vector<std::string>{shape("SetFilter", "S[\"udp\"]"), shape("Reset")}), newRequests());
    EXPECT_EQ("udp", distribution->FilterGet());
    // Neither the new filter nor the reset touches the snapshot, which keeps its count until it is
    // refreshed.
    EXPECT_EQ(1000, snapshot->PacketCountGet());

    connected.fake.fail("Latency.Tracker.SetFilter", {"ConfigError"}, "bad filter");
    EXPECT_THROW(distribution->FilterSet("no such"), API::ConfigError);
    EXPECT_EQ("udp", distribution->FilterGet());
    EXPECT_NE(std::string::npos, distribution->DescriptionGet().find("Filter: udp"));
}

TEST_F(LatencyDistributionTest, EveryResultGetMakesANewSnapshotAFailedOneKeepsTheOldOne)
{
    API::LatencyDistributionResultSnapshot* first = distribution->ResultGet();
    EXPECT_EQ((std::vector<long long>{0, 10, 980, 5, 0}), first->PacketCountBucketsGet())
        << "as many buckets as the server sent";
    // The bucket count is a counter of its own in the reply and not the length of the list, which
    // is 5 here.
    EXPECT_EQ(1000, first->BucketCountGet());

    connected.fake.reply("Latency.Tracker.GetCounters",
                         "L[I64[7]," + pvtest::CountersText({{100, 5}, {250, 4294967297LL}}) + ",I64[1,2]]");
    // From here on first must not be used, because the new snapshot replaces the one held.
    API::LatencyDistributionResultSnapshot* second = distribution->ResultGet();
    EXPECT_EQ(7, second->RefreshTimestampGet());
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits leaves 1.
    EXPECT_EQ(1, second->BucketCountGet()) << "the low 32 bits";
    EXPECT_EQ(5, second->PacketCountValidGet()) << "a missing invalid count reads 0";
    // The counts outside the range read 0 when the reply lacks them, and are not taken from the
    // bucket list [1, 2]. The average below has no such default and throws.
    EXPECT_EQ(0, second->PacketCountBelowMinimumGet());
    EXPECT_EQ(0, second->PacketCountAboveMaximumGet());
    pvtest::ExpectThrowMessage<CounterUnavailable>([&] { second->LatencyAverageGet(); },
                                                   "The counter AverageLatency is unavailable");

    connected.fake.fail("Latency.Tracker.GetCounters", {"TechnicalError"}, "busy");
    // The new snapshot must be complete before the old one is let go; otherwise this failure would
    // leave second dangling for the next check.
    EXPECT_THROW(distribution->ResultGet(), API::TechnicalError);
    EXPECT_EQ(7, second->RefreshTimestampGet()) << "the snapshot held before stays usable";
    connected.fake.reset("Latency.Tracker.GetCounters");
    EXPECT_NE(std::string::npos, distribution->DescriptionGet().find("LatencyDistributionResult"));
}

TEST(LatencyDistributionBatch, ANewSnapshotAskedForDuringABatchedRefreshOfTheHeldOneIsRefusedAndTheBatchEnds)
{
    // The new snapshot would end the one held, which the waiting batch uses: the call is refused
    // before its request, and the batch ends on the snapshot it began with.
    const std::string batch = "Latency.Tracker.GetCounters/Batch";
    // The batch command is passed in when the server is built, so this test makes its own instead
    // of using the fixture, whose constructor takes no arguments.
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk(), {}, pvtest::FakeServer::Options(), {batch});
    API::PacketvanePort* port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
    API::LatencyDistribution* distribution = port->RxLatencyDistributionAdd();
    pvtest::ExpectNewSnapshotRefusedDuringBatch(connected, distribution, batch);
}

TEST_F(LatencyDistributionTest, CopyingATransmitTagSendsAllThreeSettingsWhateverItsKind)
{
    API::Frame* frame = port->TxStreamAdd()->FrameAdd();
    // The 1 selects the sequence tag of the frame; the time tag would be 0.
    const std::string tx = "L[I64[" + frame->getRemoteId().toString() + "],I32[1]]";
    API::FrameTagTx* sequence = frame->FrameTagSequenceGet();
    newRequests();
    distribution->FrameTagSet(*sequence);
    // Each setting is read and sent before the next is read, and the distribution's own format is
    // not asked for. The fake answers (0, 2) for this tag, and that is passed on as it came.
    EXPECT_EQ((std::vector<std::string>{"Frame.GetTagFormat " + tx, shape("SetTagFormat", "L[I32[0],I32[2]]"),
                                        "Frame.GetTagMetrics " + tx, shape("SetTagMetrics", "L[I32[8],I32[1]]"),
                                        "Frame.GetTagPosition " + tx, shape("SetTagPosition", "I32[0]")}),
              newRequests());
}

TEST_F(LatencyDistributionTest, ATagsFrameDestroyedWhileACopyOfTheTagWaitsEndsTheCopyBeforeItReadsTheTagAgain)
{
    // Each setting is read from the tag after the wait for the one before: the tag's frame
    // destroyed during either wait ends the call with objects gone, and nothing more is read or
    // sent.
    API::Stream* stream = port->TxStreamAdd();
    // These are the two waits with another read of the tag after them. Position is the last
    // setting, so nothing is read after its wait.
    for (const char* held : {"Latency.Tracker.SetTagFormat", "Latency.Tracker.SetTagMetrics"}) {
        SCOPED_TRACE(held);
        // Each round needs a new frame, because the action destroys the one before.
        API::Frame* frame = stream->FrameAdd();
        API::FrameTagTx* tag = frame->FrameTagTimeGet();
        // Set by the action, so that the log can be cut at the moment of the destroy.
        std::size_t destroyedAt = 0;
        {
            pvtest::ActionInWait action(connected.fake, held, [&] {
                // Taken before the destroy is sent, so that Frame.Destroy is the first command in
                // the compared part.
                destroyedAt = connected.fake.log().size();
                stream->FrameDestroy(*frame);
            });
            EXPECT_EQ(pvtest::CallEnd::ObjectsGone, pvtest::EndOf([&] { distribution->FrameTagSet(*tag); }));
            // Shows that the destroy inside the wait went through, without which the end of the
            // call would prove little.
            EXPECT_TRUE(action.succeeded());
        }
        port->MDLGet(); // a round trip: what the call sent is logged before it
        // After the destroy comes the round trip alone. A copy that went on would show up here,
        // for instance as Frame.GetTagMetrics when the format request was held.
        EXPECT_EQ((std::vector<std::string>{"Frame.Destroy", "Port.GetMDL"}), connected.fake.loggedCommands(destroyedAt));
        EXPECT_TRUE(stream->FrameGet().empty());
    }
}

/// Interval and cumulative samples with their bucket lists, as "Latency.Tracker.GetHistoryCounters"
/// sends them.
std::string HistoryText(long long timestamp, const std::vector<std::string>& intervals,
                        const std::vector<std::string>& cumulatives, const std::vector<std::string>& intervalBuckets,
                        const std::vector<std::string>& cumulativeBuckets)
{
    // Joins items that are already encoded. No items give L[], and two give L[a,b] without a
    // trailing comma.
    auto list = [](const std::vector<std::string>& items) {
        std::string text = "L[";
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i ? "," : "") + items[i];
        return text + "]";
    };
    // Bucket lists match samples by position, the first list going with the first sample. The
    // lengths are not compared here, which lets a test leave a list out on purpose.
    return "L[I64[" + std::to_string(timestamp) + "]," + list(intervals) + "," + list(cumulatives) + "," +
           list(intervalBuckets) + "," + list(cumulativeBuckets) + "]";
}

std::string Sample(long long time, long long frames)
{
    // Counter 120 carries the sample's time, by which samples are matched in a merge, and 100 its
    // frame count.
    return pvtest::CountersText({{120, time}, {100, frames}});
}

/// The history of the distribution, made from an empty reply.
class LatencyDistributionHistoryTest : public LatencyDistributionTest {
protected:
    LatencyDistributionHistoryTest()
    {
        // Made while the fake still sends its empty reply, so every test starts without samples.
        history = distribution->ResultHistoryGet();
        newRequests();
    }

    void refreshWith(const std::string& reply)
    {
        // The reply must be in place before Refresh() asks for it. An error from the merge passes
        // through to the test.
        connected.fake.reply("Latency.Tracker.GetHistoryCounters", reply);
        history->Refresh();
    }

    // Reduces samples to their frame counts in list order, so that one comparison checks both
    // which samples are there and their order.
    static std::vector<long long> frames(const std::vector<API::LatencyDistributionResultData*>& samples)
    {
        std::vector<long long> counts;
        for (const API::LatencyDistributionResultData* sample : samples)
            counts.push_back(sample->PacketCountGet());
        return counts;
    }

    API::LatencyDistributionResultHistory* history = nullptr;
};

TEST_F(LatencyDistributionHistoryTest, SamplesMergeWithTheirBucketListsAndTheCompletedOnesLeaveOutTheNewest)
{
    EXPECT_TRUE(history->IntervalCompletedGet().empty());
    // An empty history gives an empty completed list, but asking for its latest sample throws.
    EXPECT_THROW(history->IntervalLatestGet(), OutOfRange);
    refreshWith(HistoryText(1, {Sample(10, 1), Sample(20, 2), Sample(30, 3)}, {Sample(10, 1)},
                            {"I64[1]", "I64[2]", "I64[3]"}, {"I64[4,5]"}));
    // Index 2 is the newest sample, with time 30, which counts as still running.
    API::LatencyDistributionResultData* running = history->IntervalGetByIndex(2);
    EXPECT_EQ((std::vector<long long>{1, 2}), frames(history->IntervalCompletedGet()));
    // The latest interval is the last completed one, so it is the sample with 2 frames and not the
    // running one with 3.
    EXPECT_EQ(2, history->IntervalLatestGet()->PacketCountGet());
    EXPECT_TRUE(history->CumulativeCompletedGet().empty());
    // The latest cumulative sample is the newest itself: with one sample the completed list is
    // empty, yet its buckets can be read.
    EXPECT_EQ((std::vector<long long>{4, 5}), history->CumulativeLatestGet()->PacketCountBucketsGet());

    // Time 30 matches the held running sample, so its count goes from 3 to 9 and its list from one
    // bucket to three.
    refreshWith(HistoryText(2, {Sample(30, 9)}, {}, {"I64[9,9,9]"}, {}));
    EXPECT_EQ(running, history->IntervalGetByTime(30)) << "the running sample is updated in place";
    EXPECT_EQ(9, running->PacketCountGet());
    EXPECT_EQ((std::vector<long long>{9, 9, 9}), running->PacketCountBucketsGet());
    EXPECT_EQ(2, history->RefreshTimestampGet());
}

TEST_F(LatencyDistributionHistoryTest, AMergeStopsAtAMissingBucketListOrTimestampKeepingWhatCameBefore)
{
    // Two samples come with one bucket list: the first is merged, and the second fails on its
    // missing list.
    EXPECT_THROW(refreshWith(HistoryText(5, {Sample(10, 1), Sample(20, 2)}, {}, {"I64[1]"}, {})), std::out_of_range);
    EXPECT_EQ(1u, history->IntervalLengthGet());
    // The timestamp is taken over before the samples are merged, so it reads 5 although the
    // refresh threw.
    EXPECT_EQ(5, history->RefreshTimestampGet());

    // A sample is held already, so the new one needs a time to be placed, and its lack stops the
    // merge with the length still 1.
    EXPECT_THROW(refreshWith(HistoryText(6, {pvtest::CountersText({{100, 3}})}, {}, {"I64[1]"}, {})),
                 CounterUnavailable);
    EXPECT_EQ(1u, history->IntervalLengthGet());

    // A first sample without Timestamp is taken as it came, and stops the next merge.
    refreshWith(HistoryText(7, {}, {pvtest::CountersText({{100, 3}})}, {}, {"I64[]"}));
    EXPECT_TRUE(history->CumulativeLatestGet()->PacketCountBucketsGet().empty());
    EXPECT_THROW(history->CumulativeLatestGet()->IntervalDurationGet(), CounterUnavailable) << "no fallback";
    // Here the new sample has a time and the held one does not, so comparing the two fails.
    EXPECT_THROW(refreshWith(HistoryText(8, {}, {Sample(1, 1)}, {}, {"I64[1]"})), CounterUnavailable);
    // A search by time reads the time of the held sample as well, so it reports the missing
    // counter and not a sample that was not found.
    EXPECT_THROW(history->CumulativeGetByTime(1), CounterUnavailable);
}

} // namespace
