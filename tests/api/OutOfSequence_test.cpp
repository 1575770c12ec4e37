/*
 * Checks an Ethernet port's out-of-sequence detector by the exact requests it sends and by the
 * values it shows from the fake server's replies. The fixture adds one detector and drops the
 * requests made so far; each call of newRequests() hands over what was sent since the last one, so
 * a test sees only its own traffic. A reply or failure has to be set on the fake before the call
 * that shall meet it. From the detector the tests reach its snapshot, its history and the
 * history's samples, which share the interval duration.
 */
#include "OutOfSequence.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "Frame.h"
#include "FrameTagTx.h"
#include "LinkLayerSetup.h"
#include "OutOfSequenceResultData.h"
#include "OutOfSequenceResultHistory.h"
#include "OutOfSequenceResultSnapshot.h"
#include "PacketvanePort.h"
#include "PortCounterText.h"
#include "Stream.h"

namespace {

using API::PrivateExceptions::CounterUnavailable;
using API::PrivateExceptions::InvalidArgumentException;
using API::PrivateExceptions::OutOfRange;

/// An out-of-sequence detector on the Ethernet port; the fake server reports 1000 frames, 3 out of
/// sequence, 2 with an invalid tag, 5 missing, a biggest gap of 4, over one-second intervals.
class OutOfSequenceTest : public pvtest::EthernetPortTest {
protected:
    OutOfSequenceTest()
    {
        detector = port->RxOutOfSequenceBasicAdd();
        detectorId = "I64[" + detector->getRemoteId().toString() + "]";
        newRequests();
    }

    /// "OutOfSequence.<command> L[<id>...]"; rest, when given, follows the identifier.
    std::string shape(const std::string& command, const std::string& rest = std::string()) const
    {
        // With the identifier 7, shape("SetFilter", "S[\"x\"]") gives OutOfSequence.SetFilter
        // L[I64[7],S["x"]].
        return "OutOfSequence." + command + " L[" + detectorId + (rest.empty() ? "" : "," + rest) + "]";
    }

    API::OutOfSequence* detector = nullptr;
    std::string detectorId;
};

TEST_F(OutOfSequenceTest, APortAddsListsAndRemovesItsDetectorsWhichStartClearedWithAnEmptyFilter)
{
    API::OutOfSequence* second = port->RxOutOfSequenceBasicAdd();
    const std::string secondId = "I64[" + second->getRemoteId().toString() + "]";
    // The order matters: the filter is set before the counters are cleared, so frames counted
    // before it was in force do not remain.
    EXPECT_EQ((std::vector<std::string>{"OutOfSequence.Create L[" + portId + "]",
                                        "OutOfSequence.SetFilter L[" + secondId + ",S[\"\"]]",
                                        "OutOfSequence.ClearCounters L[" + secondId + "]"}),
              newRequests());
    EXPECT_EQ("", second->FilterGet());
    EXPECT_EQ((std::vector<API::OutOfSequence*>{detector, second}), port->RxOutOfSequenceBasicGet());

    // Creates both result objects, so that the removal below also covers a detector that has them;
    // it must still send a single Destroy.
    second->ResultGet();
    second->ResultHistoryGet();
    newRequests();
    const std::size_t logged = connected.fake.log().size();
    port->RxOutOfSequenceBasicRemove(*detector);
    port->RxOutOfSequenceBasicRemove(*second);
    EXPECT_TRUE(port->RxOutOfSequenceBasicGet().empty());
    // Waits for one log entry per removed detector before the requests are compared. The text
    // secondId was made beforehand, since the detector must not be asked after its removal.
    connected.fake.waitLog(logged + 2);
    EXPECT_EQ((std::vector<std::string>{shape("Destroy"), "OutOfSequence.Destroy L[" + secondId + "]"}),
              newRequests());
}

TEST_F(OutOfSequenceTest, ResultClearClearsTheServerFirstAndTheLocalResultsOnlyAfterIt)
{
    API::OutOfSequenceResultSnapshot* snapshot = detector->ResultGet();
    connected.fake.reply("OutOfSequence.GetHistoryCounters",
                         pvtest::HistoryText(1, {pvtest::CountersText({{120, 10}, {100, 1}})}, {}));
    API::OutOfSequenceResultHistory* history = detector->ResultHistoryGet();
    EXPECT_EQ(1u, history->IntervalLengthGet());
    newRequests();

    // While the server refuses, the 1000 packets and the one history sample must survive. Clearing
    // locally first would show zeros for counters that are still running on the server.
    connected.fake.fail("OutOfSequence.ClearCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(detector->ResultClear(), API::TechnicalError);
    EXPECT_EQ(1000, snapshot->PacketCountGet());
    EXPECT_EQ(1u, history->IntervalLengthGet());
    connected.fake.reset("OutOfSequence.ClearCounters");

    detector->ResultClear();
    // After the clear the timestamp reads 0, but the interval duration is reported as unavailable
    // and is not fetched. The request list at the end confirms it: two clears and one filter,
    // nothing else.
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    EXPECT_THROW(snapshot->IntervalDurationGet(), CounterUnavailable) << "a clear completes nothing";
    EXPECT_EQ(0u, history->IntervalLengthGet());

    connected.fake.fail("OutOfSequence.SetFilter", {"ConfigError"}, "bad filter");
    EXPECT_THROW(detector->FilterSet("no such"), API::ConfigError);
    EXPECT_EQ("", detector->FilterGet());
    EXPECT_EQ((std::vector<std::string>{shape("ClearCounters"), shape("ClearCounters"),
                                        shape("SetFilter", "S[\"no such\"]")}),
              newRequests());
}

TEST_F(OutOfSequenceTest, CountersAreReadAndAMissingIntervalDurationComesFromTheHistory)
{
    API::OutOfSequenceResultSnapshot* snapshot = detector->ResultGet();
    EXPECT_EQ(std::vector<std::string>{shape("GetCounters")}, newRequests()) << "the reply has its interval";
    // The valid packets are derived, not sent: 1000 received minus 2 invalid gives 998.
    EXPECT_EQ((std::vector<int64_t>{3, 998, 2, 5, 4, 1000000000}),
              (std::vector<int64_t>{snapshot->PacketCountOutOfSequenceGet(), snapshot->PacketCountValidGet(),
                                    snapshot->PacketCountInvalidGet(), snapshot->PacketCountMissingGet(),
                                    snapshot->BiggestSequenceNumberGapGet(), snapshot->IntervalDurationGet()}));

    // Counter 100 is the packet count, 180 the invalid ones and 160 the largest frame size. The
    // valid count becomes 1 - 3 = -2 without a floor at zero, and 4294967297, which is 2^32 + 1,
    // is cut to 32 bits and reads as 1.
    connected.fake.reply("OutOfSequence.GetCounters",
                         "L[I64[9]," + pvtest::CountersText({{100, 1}, {180, 3}, {160, 4294967297LL}}) + "]");
    connected.fake.reply("OutOfSequence.GetIntervalDuration", "I64[500]");
    // The first refresh finds no interval in the reply, so it creates the history and asks for the
    // duration. The second lacks it again but takes the 500 already known there, which leaves a
    // single request.
    snapshot->Refresh();
    snapshot->Refresh();
    EXPECT_EQ((std::vector<std::string>{shape("GetCounters"), shape("GetHistoryCounters"),
                                        shape("GetIntervalDuration"), shape("GetCounters")}),
              newRequests());
    EXPECT_EQ(500, snapshot->IntervalDurationGet());
    EXPECT_EQ(9, snapshot->RefreshTimestampGet());
    EXPECT_EQ(-2, snapshot->PacketCountValidGet());
    EXPECT_EQ(1, snapshot->FramesizeMaximumGet());
    pvtest::ExpectThrowMessage<CounterUnavailable>([&] { snapshot->PacketCountMissingGet(); },
                                                   "The counter MissingPacketCount is unavailable");

    // Twenty counters leave no room for the interval: the reply is taken, the completion fails.
    pvtest::Counters full;
    // Makes twenty different counters, 100 and 1001 to 1019, which fill the container exactly;
    // adding the interval would be the twenty-first.
    for (int i = 0; i < 20; ++i)
        full.push_back({i == 0 ? 100 : 1000 + i, 7});
    connected.fake.reply("OutOfSequence.GetCounters", "L[I64[11]," + pvtest::CountersText(full) + "]");
    pvtest::ExpectThrowMessage<std::runtime_error>([&] { snapshot->Refresh(); }, "StaticVector Capacity exceeded.");
    // The new timestamp and count are visible although Refresh threw, so an exception from it does
    // not mean that the old values are still there.
    EXPECT_EQ(11, snapshot->RefreshTimestampGet());
    EXPECT_EQ(7, snapshot->PacketCountGet());
}

TEST_F(OutOfSequenceTest, OnlyASequenceTagIsCopiedAndTagOperationsSendOneRequestEach)
{
    API::Frame* frame = port->TxStreamAdd()->FrameAdd();
    API::FrameTagTx* time = frame->FrameTagTimeGet();
    newRequests();
    pvtest::ExpectThrowMessage<InvalidArgumentException>([&] { detector->FrameTagSet(*time); },
                                                         "Invalid argument: FrameTag is of incorrect Type");
    // The type of the tag is checked before anything is sent.
    EXPECT_TRUE(newRequests().empty());
    // The position travels as a signed 32-bit number, so the largest unsigned value appears as -1
    // with the same bits.
    detector->SetTagPosition(4294967295u);
    detector->GetTagPosition();
    detector->GetTagPosition();
    EXPECT_EQ((std::vector<std::string>{shape("SetTagPosition", "I32[-1]"), shape("GetTagPosition"),
                                        shape("GetTagPosition")}),
              newRequests());
}

/// The history of the detector, made from an empty reply.
class OutOfSequenceHistoryTest : public OutOfSequenceTest {
protected:
    OutOfSequenceHistoryTest()
    {
        history = detector->ResultHistoryGet();
        newRequests();
    }

    void refreshWith(const std::string& reply)
    {
        connected.fake.reply("OutOfSequence.GetHistoryCounters", reply);
        history->Refresh();
    }

    API::OutOfSequenceResultHistory* history = nullptr;
};

TEST_F(OutOfSequenceHistoryTest, SamplesMergeByTheNewestTimestampAndAskTheHistoryForTheirInterval)
{
    const std::string sample = pvtest::CountersText({{120, 10}, {170, 1}});
    // Counter 120 is the timestamp of a sample and 170 its out-of-sequence count. This gives two
    // samples, at 10 and at 20.
    refreshWith(pvtest::HistoryText(1, {sample, pvtest::CountersText({{120, 20}, {170, 2}})}, {sample}));
    API::OutOfSequenceResultData* running = history->IntervalGetByIndex(1);
    // Only the sample at 20 comes again. Its count is updated in the same object, so running shows
    // 5, and the sample at 10 stays although the reply no longer has it.
    refreshWith(pvtest::HistoryText(2, {pvtest::CountersText({{120, 20}, {170, 5}})}, {}));
    EXPECT_EQ(2u, history->IntervalLengthGet());
    EXPECT_EQ(5, running->PacketCountOutOfSequenceGet());
    // The latest sample is the one at 10. The one at 20 has the newest timestamp and may still
    // change with a refresh.
    EXPECT_EQ(history->IntervalGetByIndex(0), history->IntervalLatestGet());
    // Only an exact timestamp finds a sample; 15 lies between the two and does not fall back to a
    // neighbour.
    EXPECT_THROW(history->IntervalGetByTime(15), OutOfRange);
    newRequests();
    // A sample without an interval asks once and then answers from what the history keeps.
    EXPECT_EQ(1000000000, running->IntervalDurationGet());
    EXPECT_EQ(1000000000, running->IntervalDurationGet());
    EXPECT_EQ(std::vector<std::string>{shape("GetIntervalDuration")}, newRequests());

    const std::string description = history->DescriptionGet();
    EXPECT_NE(std::string::npos, description.find("Sampling.Duration")) << description;
    EXPECT_EQ(std::string::npos, description.find("OutOfSequenceResultData")) << "samples are not listed";

    // Samples taken with another interval would not be comparable, so the change empties the
    // history.
    history->SamplingIntervalDurationSet(5);
    EXPECT_EQ(0u, history->IntervalLengthGet());
    EXPECT_EQ(5, history->SamplingIntervalDurationGet());
}

} // namespace
