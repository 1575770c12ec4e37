/*
 * Drives the time-stamp and sequence-number tags of one frame and compares the requests they send
 * to a fake server. The frame makes a tag when it is first asked for, switches it off at the
 * server and keeps it if that succeeds. The tag fetches its format and metrics once and holds
 * them, but asks for its position at each read. Each newRequests() call also empties the log, so a
 * comparison covers what was sent since the one before.
 */
#include "FrameTagTx.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "Frame.h"
#include "InvalidEnumException.h"
#include "LinkLayerSetup.h"
#include "Stream.h"

namespace {

/// One frame of a stream on the Ethernet port; the fake server reports a time-stamp tag in
/// 10 ns units, 8 bytes long, alignment 1.
class FrameTagTxTest : public pvtest::EthernetPortTest {
protected:
    FrameTagTxTest()
    {
        frame = port->TxStreamAdd()->FrameAdd();
        frameId = "I64[" + frame->getRemoteId().toString() + "]";
        newRequests();
    }

    // The rest starts with the tag's kind, 0 for the time stamp and 1 for the sequence number.
    std::string shape(const std::string& command, const std::string& rest) const
    {
        return "Frame." + command + " L[" + frameId + "," + rest + "]";
    }

    API::Frame* frame = nullptr;
    std::string frameId;
};

TEST_F(FrameTagTxTest, EachTagIsMadeOnceSwitchedOffAndNamesItsKindInEveryRequest)
{
    API::FrameTagTx* time = frame->FrameTagTimeGet();
    EXPECT_EQ(time, frame->FrameTagTimeGet());
    API::FrameTagTx* sequence = frame->FrameTagSequenceGet();
    EXPECT_EQ((std::vector<std::string>{shape("EnableTag", "I32[0],I32[0]"), shape("EnableTag", "I32[1],I32[0]")}),
              newRequests());
    EXPECT_FALSE(time->IsEnabled());
    EXPECT_EQ(API::FrameTagType::SequenceNumber, sequence->TypeGet());

    time->Enable(true);
    EXPECT_TRUE(time->IsEnabled());
    connected.fake.fail("Frame.EnableTag", {"ConfigError"}, "refused");
    EXPECT_THROW(sequence->Enable(true), API::ConfigError);
    // The switch is changed after the server has agreed, so a refused request leaves it off.
    EXPECT_FALSE(sequence->IsEnabled());
    connected.fake.reset("Frame.EnableTag");

    // Positions are unsigned but travel as signed 32-bit numbers: 3000000000 - 4294967296 =
    // -1294967296. The reply below is converted back the same way.
    time->PositionSet(3000000000u);
    time->PositionAutomaticSet();
    connected.fake.reply("Frame.GetTagPosition", "I32[-1294967296]");
    EXPECT_EQ(3000000000u, time->PositionGet());
    EXPECT_EQ((std::vector<std::string>{shape("EnableTag", "I32[0],I32[1]"), shape("EnableTag", "I32[1],I32[1]"),
                                        shape("SetTagPosition", "I32[0],I32[-1294967296]"),
                                        shape("SetAutomaticTagPosition", "I32[0]"), shape("GetTagPosition", "I32[0]")}),
              newRequests());
}

TEST_F(FrameTagTxTest, FormatAndMetricsAreAskedForOnceUntilDropped)
{
    API::FrameTagTx* tag = frame->FrameTagTimeGet();
    newRequests();
    API::FrameTagFormat* format = tag->FormatGet();
    EXPECT_EQ(format, tag->FormatGet());
    EXPECT_EQ("TimeStamp-10Nanoseconds", tag->FormatStringGet());
    API::FrameTagMetrics* metrics = tag->MetricsGet();
    EXPECT_EQ(metrics, tag->MetricsGet());
    EXPECT_EQ(8u, metrics->LengthGet());
    EXPECT_EQ(1u, metrics->AlignmentGet());
    EXPECT_EQ(tag, metrics->FrameTagGet());
    // Switching or moving the tag does not drop the held format: the pointer stays the same and
    // the list has one GetTagFormat.
    tag->Enable(true);
    tag->PositionSet(4);
    EXPECT_EQ(format, tag->FormatGet());
    EXPECT_EQ((std::vector<std::string>{shape("GetTagFormat", "I32[0]"), shape("GetTagMetrics", "I32[0]"),
                                        shape("EnableTag", "I32[0],I32[1]"), shape("SetTagPosition", "I32[0],I32[4]")}),
              newRequests());

    // Drops the held format, so the next use asks again. The old format pointer is not used after
    // this line.
    tag->FormatDestroy();
    connected.fake.reply("Frame.GetTagFormat", "L[I32[0],I32[-1]]");
    // The code -1 fails when it is turned into text, after the request has gone out.
    EXPECT_THROW(tag->FormatStringGet(), API::InvalidEnumException<packet::TagFormat::TimeStampFormat>);
    EXPECT_EQ(std::vector<std::string>{shape("GetTagFormat", "I32[0]")}, newRequests());
    // The metrics survive the dropped format, and describing them sends nothing, as the next
    // request list shows.
    EXPECT_EQ("FrameTagMetrics: {\n  Alignment: 1\n  Length: 8\n}\n", metrics->DescriptionGet());
    EXPECT_NE(std::string::npos, tag->DescriptionGet().find("Position: 0"));
    EXPECT_EQ(std::vector<std::string>{shape("GetTagPosition", "I32[0]")}, newRequests()) << "describing asks";
}

TEST_F(FrameTagTxTest, ATagWhoseSwitchOffFailsIsNotKept)
{
    connected.fake.fail("Frame.EnableTag", {"TechnicalError"}, "down");
    EXPECT_THROW(frame->FrameTagTimeGet(), API::TechnicalError);
    connected.fake.reset("Frame.EnableTag");
    newRequests();
    frame->FrameTagTimeGet();
    // A tag kept from the failed call would be returned here without a request.
    EXPECT_EQ(std::vector<std::string>{shape("EnableTag", "I32[0],I32[0]")}, newRequests());
}

} // namespace
