/*
 * Checks which requests a basic latency analyser and its receive tag send to a fake server, and
 * which values and objects the client still holds afterwards. The fixtures build the analyser, and
 * for the tag tests also a frame, then read the request log past that set-up. After that,
 * newRequests() returns what was logged since its last call, so it serves both as the thing
 * compared and as the divider between steps, and moving one shifts what the next comparison sees.
 * Canned replies and failures on the fake steer the error paths.
 */
#include "LatencyBasic.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "Frame.h"
#include "FrameTagRx.h"
#include "FrameTagTx.h"
#include "LatencyBasicResultHistory.h"
#include "LatencyBasicResultSnapshot.h"
#include "LinkLayerSetup.h"
#include "PacketvanePort.h"
#include "Stream.h"

namespace {

using API::PrivateExceptions::InvalidArgumentException;

/// A basic latency analyser on the Ethernet port; the fake server reports a time-stamp tag in
/// 10 ns units, 8 bytes long, alignment 1, on both the frames and the analyser.
class LatencyBasicTest : public pvtest::EthernetPortTest {
protected:
    LatencyBasicTest()
    {
        latency = port->RxLatencyBasicAdd();
        latencyId = "I64[" + latency->getRemoteId().toString() + "]";
        // Creation itself logs a create, a filter and a clear request; reading them here lets a
        // test's first comparison start at its own calls.
        newRequests();
    }

    /// "Latency.Basic.<command> L[<id>...]"; rest, when given, follows the identifier.
    std::string shape(const std::string& command, const std::string& rest = std::string()) const
    {
        // The comma belongs to rest: with the identifier I64[7], shape("Destroy") ends in
        // L[I64[7]], while a rest of I32[12] gives L[I64[7],I32[12]].
        return "Latency.Basic." + command + " L[" + latencyId + (rest.empty() ? "" : "," + rest) + "]";
    }

    API::LatencyBasic* latency = nullptr;
    // Kept as text so that shape() still works once the analyser has been removed, as the destroy
    // check needs.
    std::string latencyId;
};

TEST_F(LatencyBasicTest, APortAddsListsAndRemovesItsAnalysersWhichStartWithAnEmptyFilter)
{
    API::LatencyBasic* second = port->RxLatencyBasicAdd();
    const std::string secondId = "I64[" + second->getRemoteId().toString() + "]";
    // The create names the port, while the next two requests name the new analyser, whose
    // identifier comes from the server. The empty filter is sent explicitly.
    EXPECT_EQ((std::vector<std::string>{"Latency.Basic.Create L[" + portId + "]",
                                        "Latency.Basic.SetFilter L[" + secondId + ",S[\"\"]]",
                                        "Latency.Basic.ClearCounters L[" + secondId + "]"}),
              newRequests());
    // The filter and the list must come from held values: the last comparison of this test covers
    // the log from here on and has room for two destroys and nothing else.
    EXPECT_EQ("", second->FilterGet());
    EXPECT_EQ((std::vector<API::LatencyBasic*>{latency, second}), port->RxLatencyBasicGet());

    const std::size_t logged = connected.fake.log().size();
    port->RxLatencyBasicRemove(*latency);
    port->RxLatencyBasicRemove(*second);
    EXPECT_TRUE(port->RxLatencyBasicGet().empty());
    // The destroys may be logged after the remove calls have returned, so the test waits for two
    // more entries than were counted before them.
    connected.fake.waitLog(logged + 2);
    EXPECT_EQ((std::vector<std::string>{shape("Destroy"), "Latency.Basic.Destroy L[" + secondId + "]"}), newRequests());
}

TEST_F(LatencyBasicTest, AFailingInitialFilterLeavesNoAnalyserAndDestroysTheServerObject)
{
    // The clear is the last of the creation's requests, so at this point the server object exists
    // and must be given back.
    connected.fake.fail("Latency.Basic.ClearCounters", {"TechnicalError"}, "busy");
    const std::size_t logged = connected.fake.log().size();
    EXPECT_THROW(port->RxLatencyBasicAdd(), API::TechnicalError);
    // Four entries are the three creation requests, the failed one included, plus the destroy that
    // follows the error.
    connected.fake.waitLog(logged + 4);
    EXPECT_EQ((std::vector<std::string>{"Latency.Basic.Create", "Latency.Basic.SetFilter", "Latency.Basic.ClearCounters",
                                        "Latency.Basic.Destroy"}),
              connected.newCommands());
    EXPECT_EQ(std::vector<API::LatencyBasic*>{latency}, port->RxLatencyBasicGet());
}

TEST_F(LatencyBasicTest, FilterSetSendsAndClearsEveryTimeARefusedTextChangesNothing)
{
    // Both result objects are made first, so that the pointer comparisons further down can show
    // that a new filter keeps them.
    API::LatencyBasicResultSnapshot* snapshot = latency->ResultGet();
    API::LatencyBasicResultHistory* history = latency->ResultHistoryGet();
    newRequests();
    latency->ResultClear();
    EXPECT_EQ(std::vector<std::string>{shape("ClearCounters")}, newRequests());
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    // Filling the snapshot again matters: without it, the missing counter after FilterSet could be
    // left over from ResultClear.
    snapshot->Refresh();
    newRequests();

    latency->FilterSet("udp");
    latency->FilterSet("udp");
    // The same text twice gives two full pairs, so FilterSet does not compare with the held filter
    // before sending.
    EXPECT_EQ((std::vector<std::string>{shape("SetFilter", "S[\"udp\"]"), shape("ClearCounters"),
                                        shape("SetFilter", "S[\"udp\"]"), shape("ClearCounters")}),
              newRequests());
    // After a clear a counter throws, whereas the refresh timestamp reads 0, as checked above.
    EXPECT_THROW(snapshot->PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ(snapshot, latency->ResultGet());
    EXPECT_EQ(history, latency->ResultHistoryGet());
    EXPECT_TRUE(newRequests().empty());

    // New values are needed here so that the count of 1000 below proves that the refused filter
    // did not clear them.
    snapshot->Refresh();
    connected.fake.fail("Latency.Basic.SetFilter", {"ConfigError"}, "bad filter");
    EXPECT_THROW(latency->FilterSet("no such"), API::ConfigError);
    EXPECT_EQ("udp", latency->FilterGet());
    EXPECT_EQ(1000, snapshot->PacketCountGet());
    EXPECT_NE(std::string::npos, latency->DescriptionGet().find("Filter: udp"));
}

TEST_F(LatencyBasicTest, TagOperationsSendOneRequestEachAndHoldNothing)
{
    // The largest unsigned 32-bit value travels as a signed one with the same bits, hence I32[-1]
    // in the expected request.
    latency->SetTagPosition(4294967295u);
    // The 8 is the fake's own answer and not the position just set; asking twice must give two
    // requests.
    EXPECT_EQ(8u, latency->GetTagPosition());
    EXPECT_EQ(8u, latency->GetTagPosition());
    latency->SetTagMetrics(packet::TagMetrics{4, 2});
    latency->SetDefaultTagFormat();
    latency->SetDefaultTagMetrics();
    latency->SetDefaultTagPosition();
    EXPECT_EQ(2, latency->GetTagFormat().format);
    EXPECT_EQ(8, latency->GetTagMetrics().length);
    EXPECT_EQ((std::vector<std::string>{shape("SetTagPosition", "I32[-1]"), shape("GetTagPosition"),
                                        shape("GetTagPosition"), shape("SetTagMetrics", "L[I32[4],I32[2]]"),
                                        shape("SetDefaultTagFormat"), shape("SetDefaultTagMetrics"),
                                        shape("SetDefaultTagPosition"), shape("GetTagFormat"), shape("GetTagMetrics")}),
              newRequests());

    packet::TagFormat unknown;
    unknown.type = static_cast<packet::TagType>(2);
    // The refusal comes before sending: the last comparison of this test lists two reads and no
    // SetTagFormat.
    pvtest::ExpectThrowMessage<std::logic_error>([&] { latency->SetTagFormat(unknown); }, "Invalid tag format");
    // The first number of the reply is the kind and the second the format. As 5 is no known kind,
    // the format 1 is dropped as well and both read as 0.
    connected.fake.reply("Latency.Basic.GetTagFormat", "L[I32[5],I32[1]]");
    EXPECT_EQ(packet::TagType::TimeStamp, latency->GetTagFormat().type) << "an unknown kind reads as (0, 0)";
    EXPECT_EQ(0, latency->GetTagFormat().format);
    EXPECT_EQ((std::vector<std::string>{shape("GetTagFormat"), shape("GetTagFormat")}), newRequests());
}

/// The analyser's receive tag, with a frame whose transmit tags it may copy.
class FrameTagRxTest : public LatencyBasicTest {
protected:
    FrameTagRxTest()
    {
        frame = port->TxStreamAdd()->FrameAdd();
        frameId = "I64[" + frame->getRemoteId().toString() + "]";
        // Drops the requests for the stream and the frame, as the base constructor did for the
        // analyser.
        newRequests();
    }

    API::Frame* frame = nullptr;
    std::string frameId;
};

TEST_F(FrameTagRxTest, ATransmitTagOfTheOtherKindIsRefusedBeforeAnythingIsReadOrMade)
{
    API::FrameTagTx* sequence = frame->FrameTagSequenceGet();
    newRequests();
    pvtest::ExpectThrowMessage<InvalidArgumentException>([&] { latency->FrameTagSet(*sequence); },
                                                         "Invalid argument: FrameTag is of incorrect Type");
    EXPECT_TRUE(newRequests().empty());
    // The description is searched because FrameTagGet() would itself make the tag that must not
    // exist yet.
    EXPECT_EQ(std::string::npos, latency->DescriptionGet().find("FrameTagRx")) << "no receive tag was made";

    API::FrameTagRx* tag = latency->FrameTagGet();
    EXPECT_EQ(tag, latency->FrameTagGet());
    EXPECT_EQ(API::FrameTagType::TimeStamp, tag->TypeGet());
    EXPECT_EQ(latency, tag->GetPacketvaneTaggedRx());
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(FrameTagRxTest, CopyingATransmitTagSkipsAnEqualFormatButSendsMetricsAndPosition)
{
    API::FrameTagTx* time = frame->FrameTagTimeGet();
    newRequests();
    latency->FrameTagSet(*time);
    // The second value selects the tag of the frame: 0 is the time tag, 1 the sequence tag.
    const std::string tx = "L[" + frameId + ",I32[0]]";
    // All three transmit settings are read before the analyser is asked for its format. Both
    // formats are (0, 2), so no SetTagFormat follows, but metrics and position go out without a
    // comparison.
    EXPECT_EQ((std::vector<std::string>{"Frame.GetTagFormat " + tx, "Frame.GetTagMetrics " + tx,
                                        "Frame.GetTagPosition " + tx, shape("GetTagFormat"),
                                        shape("SetTagMetrics", "L[I32[8],I32[1]]"), shape("SetTagPosition", "I32[0]")}),
              newRequests());

    // A different format of the same kind is sent; the tag then asks again.
    connected.fake.reply("Frame.GetTagFormat", "L[I32[0],I32[1]]");
    // Without dropping the held format, FormatGet() would return the old (0, 2) and the canned
    // reply would not be read.
    time->FormatDestroy();
    API::FrameTagRx* tag = latency->FrameTagGet();
    // The receive tag still holds (0, 2) from the copy, so it compares with (0, 1) without asking
    // the server, and sends.
    tag->FormatSet(*time->FormatGet());
    EXPECT_EQ((std::vector<std::string>{"Frame.GetTagFormat " + tx, shape("SetTagFormat", "L[I32[0],I32[1]]")}),
              newRequests());
    tag->FormatSet(*tag->FormatGet());
    EXPECT_EQ(std::vector<std::string>{shape("GetTagFormat")}, newRequests()) << "its own format sends nothing";

    latency->FrameTagDefaultSet();
    EXPECT_EQ((std::vector<std::string>{shape("SetDefaultTagFormat"), shape("SetDefaultTagMetrics"),
                                        shape("SetDefaultTagPosition")}),
              newRequests());
}

TEST_F(FrameTagRxTest, AFormatOfTheOtherKindIsRefusedAndSettersDropWhatTheyChange)
{
    API::FrameTagRx* tag = latency->FrameTagGet();
    connected.fake.reply("Frame.GetTagFormat", "L[I32[1],I32[1]]");
    API::FrameTagFormat* sequenceFormat = frame->FrameTagSequenceGet()->FormatGet();
    // Format and metrics are both fetched now, so that later pointer comparisons show which of
    // them a setter drops.
    API::FrameTagFormat* format = tag->FormatGet();
    API::FrameTagMetrics* metrics = tag->MetricsGet();
    newRequests();
    pvtest::ExpectThrowMessage<InvalidArgumentException>(
        [&] { tag->FormatSet(*sequenceFormat); }, "Invalid argument: FrameTagFormat is for different Frame Tag Type");
    // The text is looked up among the time-stamp formats, so the name of a sequence format fails
    // as a parse error before any request.
    pvtest::ExpectThrowMessage<API::PrivateExceptions::ParseEnumException>(
        [&] { tag->FormatSetFromString("SequenceNumber-0_CRC"); },
        "Failed to parse enum string: TimeStampFormat: SequenceNumber-0_CRC");
    EXPECT_TRUE(newRequests().empty());
    EXPECT_EQ(format, tag->FormatGet());

    tag->PositionDefaultSet();
    tag->PositionSet(12);
    EXPECT_EQ(metrics, tag->MetricsGet()) << "positions keep both";
    // The held metrics are dropped by this call, so the pointer must not be used after it; the
    // next MetricsGet() asks the server again.
    tag->MetricsSet(*metrics);
    EXPECT_EQ(format, tag->FormatGet()) << "metrics keep the format";
    EXPECT_EQ((std::vector<std::string>{shape("SetDefaultTagPosition"), shape("SetTagPosition", "I32[12]"),
                                        shape("SetTagMetrics", "L[I32[8],I32[1]]")}),
              newRequests());
    tag->MetricsGet();
    EXPECT_EQ(std::vector<std::string>{shape("GetTagMetrics")}, newRequests());

    tag->FormatSetFromString("timestamp-10nanoseconds");
    tag->FormatGet();
    tag->MetricsGet();
    EXPECT_EQ((std::vector<std::string>{shape("SetTagFormat", "L[I32[0],I32[2]]"), shape("GetTagFormat"),
                                        shape("GetTagMetrics")}),
              newRequests())
        << "the format is sent although equal, and both are asked for again";

    connected.fake.fail("Latency.Basic.SetDefaultTagFormat", {"TechnicalError"}, "down");
    // The earlier pointer went stale when the format was set by name, so the one now held is
    // fetched before the failure.
    format = tag->FormatGet();
    EXPECT_THROW(tag->FormatDefaultSet(), API::TechnicalError);
    EXPECT_EQ(format, tag->FormatGet()) << "a failed setting drops nothing";
}

} // namespace
