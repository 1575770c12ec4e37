/*
 * Checks how a stream's result history merges replies into the samples it holds, and how its
 * sampling settings are cached. Most tests script a reply as text, let the history refresh from it
 * and compare the packet counts, which serve as labels for the samples. The fixture makes one
 * stream and its history on an Ethernet port, and samples pile up across refreshes until they are
 * cleared or the interval changes. One test builds its own server that lists the batch command,
 * and the last repeats the merge on a frame's history.
 */
#include "StreamResultHistory.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "Frame.h"
#include "FrameResultHistory.h"
#include "LinkLayerSetup.h"
#include "Packetvane.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PortCounterText.h"
#include "Stream.h"
#include "TrafficServerSetup.h"

namespace {

using API::PrivateExceptions::CounterUnavailable;
using API::PrivateExceptions::OutOfRange;
using pvtest::Counters;

/// A history reply: its timestamp, interval samples and cumulative samples.
std::string HistoryText(long long timestamp, const std::vector<Counters>& interval, const std::vector<Counters>& cumulative)
{
    // Turns each sample into its counter text. The qualified call below then reaches the shared
    // helper that joins those texts into the reply, and not this function again.
    auto texts = [](const std::vector<Counters>& samples) {
        std::vector<std::string> maps;
        for (const Counters& sample : samples)
            maps.push_back(pvtest::CountersText(sample));
        return maps;
    };
    return pvtest::HistoryText(timestamp, texts(interval), texts(cumulative));
}

/// Timestamp (120) and packet count (100) of one sample.
Counters At(long long time, long long packets)
{
    // At(10, 1) gives counter 120 the value 10 and counter 100 the value 1. The tests give every
    // sample a count of its own where they need to tell which one survived a merge.
    return {{120, time}, {100, packets}};
}

// A template because stream and frame histories return samples of different types.
template <class Sample>
std::vector<long long> Packets(const std::vector<Sample*>& samples)
{
    std::vector<long long> packets;
    for (const Sample* sample : samples)
        packets.push_back(sample->PacketCountGet());
    return packets;
}

class StreamResultHistoryTest : public pvtest::EthernetPortTest {
protected:
    StreamResultHistoryTest()
    {
        stream = port->TxStreamAdd();
        // The first use of the history already asks the server, so that request is made here and
        // then dropped from the log.
        history = stream->ResultHistoryGet();
        newRequests();
    }

    /// Refreshes the history from this reply.
    void take(const std::string& reply)
    {
        // The reply has to be in place before the refresh, which asks for it at once.
        connected.fake.reply("Stream.GetHistoryCounters", reply);
        history->Refresh();
    }

    API::Stream* stream = nullptr;
    API::StreamResultHistory* history = nullptr;
};

TEST_F(StreamResultHistoryTest, SamplesMergeByTheTimestampOfTheNewestHeldOne)
{
    take(HistoryText(5, {At(10, 1), At(20, 2)}, {At(10, 1), At(20, 2)}));
    API::StreamResultData* running = history->CumulativeLatestGet();
    // The running sample is updated in place; a repeated time within a reply makes one entry;
    // an older time is appended after the newer ones.
    take(HistoryText(6, {At(20, 3), At(30, 4), At(30, 5)}, {At(20, 3), At(15, 6)}));
    // Cumulative: time 20 matches the newest held sample, so its count goes from 2 to 3, and time
    // 15 differs and is appended, giving 1, 3, 6. Interval: 20 is updated, 30 is appended with 4
    // and then updated to 5, giving 1, 3, 5.
    EXPECT_EQ(6, history->RefreshTimestampGet());
    EXPECT_EQ((std::vector<long long>{1, 3, 6}), Packets(history->CumulativeGet()));
    EXPECT_EQ(running, history->CumulativeGetByIndex(1));
    EXPECT_EQ((std::vector<long long>{1, 3, 5}), Packets(history->IntervalGet()));
    // The two latest getters differ. For intervals it is the last but one entry, here that of time
    // 20, while the cumulative one returns the last entry, even though its time of 15 is older.
    EXPECT_EQ(3, history->IntervalLatestGet()->PacketCountGet());  // the newest is still running
    EXPECT_EQ(6, history->CumulativeLatestGet()->PacketCountGet());
    EXPECT_EQ(running, history->CumulativeGetByTime(20));
    // A lookup by time needs an exact match: 25 lies between no two samples it could choose from
    // and throws. So does the index one past the end.
    EXPECT_THROW(history->CumulativeGetByTime(25), OutOfRange);
    EXPECT_THROW(history->CumulativeGetByIndex(history->CumulativeLengthGet()), OutOfRange);

    history->Clear();
    EXPECT_EQ(0u, history->CumulativeLengthGet() + history->IntervalLengthGet());
    EXPECT_THROW(history->IntervalLatestGet(), OutOfRange);
    // After clearing there is no newest sample to compare with, so the old time of 15 starts the
    // list afresh.
    take(HistoryText(7, {}, {At(15, 7)}));
    EXPECT_EQ((std::vector<long long>{7}), Packets(history->CumulativeGet()));
}

TEST_F(StreamResultHistoryTest, ASampleWithoutTimestampNeverWedgesLaterMerges)
{
    take(HistoryText(1, {}, {{{100, 1}}}));
    // Held without a time: a lookup by time passes it by.
    EXPECT_THROW(history->CumulativeGetByTime(0), OutOfRange);
    EXPECT_THROW(history->CumulativeLatestGet()->TimestampGet(), CounterUnavailable);
    // Time 40 is appended after the untimed sample. The next one has no time, counts as 0, differs
    // from 40 and is appended as well.
    take(HistoryText(2, {}, {At(40, 2), {{100, 3}}}));
    EXPECT_EQ((std::vector<long long>{1, 2, 3}), Packets(history->CumulativeGet()));
    EXPECT_EQ(2, history->CumulativeGetByTime(40)->PacketCountGet());
    // Compared with a held one, a sample without a time counts as of time 0 and is given it.
    EXPECT_EQ(0, history->CumulativeLatestGet()->TimestampGet());
    // Again untimed and so of time 0, which now equals the time given to the newest held sample.
    // It updates that entry from 3 to 4 and adds none.
    take(HistoryText(3, {}, {{{100, 4}}}));
    EXPECT_EQ((std::vector<long long>{1, 2, 4}), Packets(history->CumulativeGet()));
}

TEST_F(StreamResultHistoryTest, SamplingSettingsAreAskedOnceAndAnIntervalChangeDropsTheSamples)
{
    const std::string id = "I64[" + stream->getRemoteId().toString() + "]";
    EXPECT_EQ(1000000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(1000000000, history->SamplingIntervalDurationGet());
    EXPECT_EQ(10, history->SamplingBufferLengthGet());
    EXPECT_EQ(10, history->SamplingBufferLengthGet());
    EXPECT_EQ((std::vector<std::string>{"Stream.GetIntervalDuration L[" + id + "]",
                                        "Stream.GetIntervalBufferLength L[" + id + "]"}),
              newRequests());

    take(HistoryText(1, {At(1, 1)}, {At(1, 1)}));
    // A new buffer length is held and leaves the samples alone. Only the change of interval below
    // empties both lists.
    history->SamplingBufferLengthSet(20);
    EXPECT_EQ(20, history->SamplingBufferLengthGet());
    EXPECT_EQ(1u, history->CumulativeLengthGet());
    history->SamplingIntervalDurationSet(500);
    EXPECT_EQ(500, history->SamplingIntervalDurationGet());
    EXPECT_EQ(0u, history->CumulativeLengthGet() + history->IntervalLengthGet());
    // The value -1 is sent, but counts as unset once held, so the next read asks the server again.
    // That read is made for its request alone, and its result is ignored.
    history->SamplingIntervalDurationSet(-1);
    history->SamplingIntervalDurationGet();
    EXPECT_EQ((std::vector<std::string>{"Stream.GetHistoryCounters L[" + id + "]",
                                        "Stream.SetIntervalBufferLength L[" + id + ",I64[20]]",
                                        "Stream.SetIntervalDuration L[" + id + ",I64[500]]",
                                        "Stream.SetIntervalDuration L[" + id + ",I64[-1]]",
                                        "Stream.GetIntervalDuration L[" + id + "]"}),
              newRequests());
}

TEST(StreamResultHistoryInBatch, AnIntervalSetDuringABatchedRefreshOfTheHistoryIsRefusedAndTheSamplesStay)
{
    // A batched refresh engages the histories it refreshes, not their streams, through which the
    // interval goes to the server.
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk(), {}, pvtest::FakeServer::Options(),
                                      {"Stream.GetHistoryCounters/Batch"});
    API::StreamResultHistory* history =
        connected.server->InterfaceGetByName("nontrunk-1")->PortCreate()->TxStreamAdd()->ResultHistoryGet();
    // The outer list has one entry because the batch covers one history. Every round brings the
    // same time of 10, so a refresh updates the held sample in place.
    const std::string reply = "L[" + HistoryText(5, {At(10, 1)}, {At(10, 1)}) + "]";
    connected.fake.reply("Stream.GetHistoryCounters/Batch", reply);
    API::Packetvane::InstanceGet()->ResultsRefresh({history});
    const std::vector<API::StreamResultData*> before = history->IntervalGet();
    ASSERT_EQ(1u, before.size());
    connected.newRequests();
    EXPECT_TRUE(pvtest::RefusedInWait(
        connected.fake, "Stream.GetHistoryCounters/Batch",
        [history] { EXPECT_NO_THROW(API::Packetvane::InstanceGet()->ResultsRefresh({history})); },
        [history] { history->SamplingIntervalDurationSet(5); }));
    // Compares pointers and not counts: the very same sample objects are still there, so the
    // refused set dropped nothing before it failed.
    EXPECT_EQ(before, history->IntervalGet());
    for (const std::string& command : connected.newCommands())
        EXPECT_NE("Stream.SetIntervalDuration", command);
}

TEST_F(StreamResultHistoryTest, SamplesFallBackOnTheSamplingIntervalAndAreNotListedChildren)
{
    // The first sample has an interval duration of its own, 250, and the second has only a
    // timestamp. The large value is 2 to the power of 32 plus 1, and the maximum frame size reads
    // back as its low 32 bits, 1.
    take(HistoryText(1, {}, {{{120, 5}, {170, 250}, {160, 4294967297}}, {{120, 6}}}));
    const std::vector<API::StreamResultData*> samples = history->CumulativeGet();
    EXPECT_EQ(250, samples[0]->IntervalDurationGet());
    EXPECT_EQ(1, samples[0]->FramesizeMaximumGet());
    newRequests();
    // Without a duration of its own the sample takes the history's sampling interval. That is
    // asked once and then held, so two reads cost one request.
    EXPECT_EQ(1000000000, samples[1]->IntervalDurationGet());
    EXPECT_EQ(1000000000, samples[1]->IntervalDurationGet());
    EXPECT_EQ(std::vector<std::string>{"Stream.GetIntervalDuration"}, connected.newCommands());
    // The sample knows the history as its parent, although the history does not list it among its
    // children.
    EXPECT_EQ(history, samples[1]->ParentGet());
    EXPECT_TRUE(history->GetMetaDataChildren().empty());
    // A description prints a missing counter as "(unavailable)", where its getter would throw, and
    // shows the borrowed interval of 1000000000 nanoseconds as 1.00s.
    EXPECT_EQ("StreamResultData: {\n  ByteCount: (unavailable)\n  Framesize.Maximum: (unavailable)\n"
              "  Framesize.Minimum: (unavailable)\n  Interval.Duration: 1.00s\n  PacketCount: (unavailable)\n"
              "  Snapshot.Type: Cumulative\n  Timestamp: 6.00ns\n  Timestamp.First: (unavailable)\n"
              "  Timestamp.Last: (unavailable)\n}\n",
              samples[1]->DescriptionGet());
}

TEST_F(StreamResultHistoryTest, FrameHistoriesMergeAlike)
{
    API::Frame* frame = stream->FrameAdd();
    // Scripted before the history is first fetched, since that fetch already takes the reply and
    // no separate refresh follows.
    connected.fake.reply("Frame.GetHistoryCounters", HistoryText(9, {At(1, 1)}, {At(1, 1), At(2, 2)}));
    API::FrameResultHistory* frameHistory = frame->ResultHistoryGet();
    EXPECT_EQ(9, frameHistory->RefreshTimestampGet());
    EXPECT_EQ((std::vector<long long>{1, 2}), Packets(frameHistory->CumulativeGet()));
    // With a single interval sample there is no earlier one to prefer, so the latest getter
    // returns that one.
    EXPECT_EQ(1, frameHistory->IntervalLatestGet()->PacketCountGet());
    frame->ResultClear();
    EXPECT_EQ(0u, frameHistory->CumulativeLengthGet());
}

} // namespace
