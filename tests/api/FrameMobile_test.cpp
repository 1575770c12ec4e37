// A frame of a wireless endpoint's stream against a fake hub: the payload text, held before it is
// sent and refused unsent when it is no byte string, the time-stamp tag, the results and the
// frame's teardown.

#include "FrameMobile.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "FrameResultHistory.h"
#include "FrameResultSnapshot.h"
#include "FrameTagTx.h"
#include "HubSetup.h"
#include "StreamMobile.h"
#include "Trystwell.h"
#include "WirelessEndpoint.h"

namespace {

using API::FrameMobile;

/// A fake hub with one endpoint, one stream on it and one frame of the stream, the log read past
/// the frame's creation.
class FrameMobileTest : public ::testing::Test {
protected:
    // Runs before each test. Its last step empties the log, so the first newShapes() of a test
    // starts after the requests that made the stream and the frame, and whole request lists can be
    // compared.
    FrameMobileTest()
    {
        stream = connected.hub->DeviceGet("device-1")->TxStreamAdd();
        frame = stream->FrameAdd();
        // Written in the notation of the logged requests, so that tests can splice the identifier
        // into the argument lists they expect.
        frameId = "I64[" + frame->getRemoteId().toString() + "]";
        connected.newShapes();
    }

    // The raw pointers below are obtained through this hub, and the fixture does not delete them.
    pvtest::ConnectedHub connected;
    API::StreamMobile* stream = nullptr;
    FrameMobile* frame = nullptr;
    std::string frameId;
};

TEST_F(FrameMobileTest, ANewFrameHoldsSixtyZeroBytesWithoutAsking)
{
    // Sixty bytes at two hexadecimal digits each give 120 characters.
    EXPECT_EQ(std::string(120, '0'), frame->PayloadGet());
    EXPECT_EQ(stream, frame->StreamGet());
    EXPECT_EQ("FrameMobile: {\n  Payload: " + std::string(120, '0') + "\n}\n", frame->DescriptionGet());
    // An empty log here shows that the payload, the stream and the description were all answered
    // without a request.
    EXPECT_TRUE(connected.newShapes().empty());
}

TEST_F(FrameMobileTest, PayloadTextIsNormalisedAndTravelsAsOneByteString)
{
    // Each row holds the text given, the byte string expected in the request and the text read
    // back. "0x01 0x02 0x03" loses its prefixes and blanks and becomes 010203, three bytes. Empty
    // or blank text is accepted as a payload of no bytes and is still sent.
    const struct {
        const char* text;
        const char* sent;
        const char* held;
    } cases[] = {
        {"0x01 0x02 0x03", "S[\"\\x01\\x02\\x03\"]", "010203"},
        {"010203", "S[\"\\x01\\x02\\x03\"]", "010203"},
        {"01 02 03", "S[\"\\x01\\x02\\x03\"]", "010203"},
        {"AbCd", "S[\"\\xab\\xcd\"]", "abcd"},
        {"\t0xff 00", "S[\"\\xff\\x00\"]", "ff00"},
        {"", "S[\"\"]", ""},
        {"   ", "S[\"\"]", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        frame->PayloadSet(each.text);
        EXPECT_EQ(each.held, frame->PayloadGet());
        // newShapes() answers what was logged since its last call, so the one-element list means
        // exactly one request for this row.
        EXPECT_EQ(std::vector<std::string>{"Frame.SetPayload L[" + frameId + "," + each.sent + "]"},
                  connected.newShapes());
    }
}

TEST_F(FrameMobileTest, TextThatIsNoByteStringIsRefusedUnsentAndTheOldPayloadStays)
{
    // A payload other than the default zeros lets the check below tell an untouched payload from a
    // reset one.
    frame->PayloadSet("abcd");
    connected.newShapes();
    // "0x1 0x2 0x3" shrinks to 123 once prefixes and blanks are gone, three digits and so an odd
    // length. "0X12" has an even length, but its capital X is not taken as a prefix and fails as a
    // character. The messages quote the text as it was given, not as normalised.
    const struct {
        const char* text;
        std::string error;
    } refused[] = {
        {"123", "std::invalid_argument: Byte string length is not an even number: 123"},
        {"0x1 0x2 0x3", "std::invalid_argument: Byte string length is not an even number: 0x1 0x2 0x3"},
        {"zz", "std::out_of_range: Byte string contains non-hexadecimal characters: zz"},
        {"0X12", "std::out_of_range: Byte string contains non-hexadecimal characters: 0X12"},
    };
    for (const auto& each : refused) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(each.error, pvtest::ErrorText([&] { frame->PayloadSet(each.text); }));
        EXPECT_EQ("abcd", frame->PayloadGet());
        EXPECT_TRUE(connected.newShapes().empty());
    }
}

TEST_F(FrameMobileTest, APayloadTheHubRefusesIsStillTheOneHeld)
{
    // The fake answers with three error names; what counts here is that the client's exception can
    // be caught as ConfigError.
    connected.fake.fail("Frame.SetPayload", {"DomainError", "ConfigError", "DeviceNotLocked"}, "locked");
    EXPECT_THROW(frame->PayloadSet("0102"), API::ConfigError);
    // The new text is stored before the request goes out and the error does not roll it back, so
    // after a refusal PayloadGet() can differ from what the hub holds.
    EXPECT_EQ("0102", frame->PayloadGet());
}

TEST_F(FrameMobileTest, APayloadSetDuringAWaitOfItsEndpointIsRefusedAndNeitherHeldNorSent)
{
    frame->PayloadSet("abcd");
    API::WirelessEndpoint* endpoint = connected.hub->DeviceGet("device-1");
    connected.newShapes();
    // The endpoint's ScenarioDurationSet() is the outer call waiting for its reply, and the
    // payload is set within that wait.
    EXPECT_TRUE(pvtest::RefusedInWait(
        connected.fake, "MobileDevice.ScenarioDurationSet", [endpoint] { endpoint->ScenarioDurationSet(5); },
        [this] { frame->PayloadSet("0102"); }));
    // This refusal comes before the new text is stored, unlike a refusal by the hub, which leaves
    // the new text held.
    EXPECT_EQ("abcd", frame->PayloadGet());
    // The outer call has logged its own request, so the log is searched for the payload command
    // instead of being expected empty.
    for (const std::string& command : connected.newCommands())
        EXPECT_NE("Frame.SetPayload", command);
}

TEST_F(FrameMobileTest, TheTimeTagIsMadeOnceSwitchedOffAndTalksForTheFrame)
{
    API::FrameTagTx* tag = frame->FrameTagTimeGet();
    EXPECT_EQ(tag, frame->FrameTagTimeGet());
    EXPECT_EQ(API::FrameTagType::TimeStamp, tag->TypeGet());
    EXPECT_FALSE(tag->IsEnabled());
    tag->Enable(true);
    tag->PositionSet(4);
    // The first number after the frame is the tag's kind, 0 for the time stamp; the second is the
    // switch or the position. The first request, with switch 0, comes from FrameTagTimeGet()
    // itself, and its second call adds none.
    EXPECT_EQ((std::vector<std::string>{"Frame.EnableTag L[" + frameId + ",I32[0],I32[0]]",
                                        "Frame.EnableTag L[" + frameId + ",I32[0],I32[1]]",
                                        "Frame.SetTagPosition L[" + frameId + ",I32[0],I32[4]]"}),
              connected.newShapes());
}

TEST_F(FrameMobileTest, AFailedFirstRequestLeavesNothingHeldAndTheNextCallTriesAgain)
{
    connected.fake.fail("Frame.EnableTag", {"DomainError", "ConfigError", "DeviceNotLocked"}, "locked");
    connected.fake.fail("Frame.GetCumulativeSnapshot", {"DomainError", "ConfigError", "DeviceNotLocked"}, "locked");
    EXPECT_THROW(frame->FrameTagTimeGet(), API::ConfigError);
    EXPECT_THROW(frame->ResultGet(), API::ConfigError);
    // Without a command name, this lifts both failures set above.
    connected.fake.reset();
    connected.newShapes();
    EXPECT_NE(nullptr, frame->FrameTagTimeGet());
    EXPECT_NE(nullptr, frame->ResultGet());
    // Both first requests go out again, which shows that neither failed object was kept for reuse.
    EXPECT_EQ((std::vector<std::string>{"Frame.EnableTag L[" + frameId + ",I32[0],I32[0]]",
                                        "Frame.GetCumulativeSnapshot L[" + frameId + "]"}),
              connected.newShapes());
}

TEST_F(FrameMobileTest, ResultsAreMadeOnFirstUseAndClearedAfterTheHubCleared)
{
    frame->ResultClear();
    EXPECT_EQ(std::vector<std::string>{"Frame.ClearCounters L[" + frameId + "]"}, connected.newShapes());

    // One list in this reply is empty and the other has a single entry, which is why the history
    // below is expected to hold one cumulative interval.
    connected.fake.reply("Frame.GetHistoryCounters",
                         "L[I64[1700000000000000000],L[],L[L[I32[100,110],I64[1,1700000000000000000]]]]");
    API::FrameResultSnapshot* snapshot = frame->ResultGet();
    API::FrameResultHistory* history = frame->ResultHistoryGet();
    EXPECT_EQ(snapshot, frame->ResultGet());
    EXPECT_EQ(history, frame->ResultHistoryGet());
    EXPECT_EQ((std::vector<std::string>{"Frame.GetCumulativeSnapshot L[" + frameId + "]",
                                        "Frame.GetHistoryCounters L[" + frameId + "]"}),
              connected.newShapes());
    // No snapshot reply is set in this test, so 1000 is the fake's default answer.
    EXPECT_EQ(1000, snapshot->PacketCountGet());
    // Without an entry at this point, the length of zero after the clear would prove nothing.
    ASSERT_EQ(1u, history->CumulativeLengthGet());

    frame->ResultClear();
    EXPECT_EQ(std::vector<std::string>{"Frame.ClearCounters L[" + frameId + "]"}, connected.newShapes());
    // The objects already handed out stay usable and are emptied in place. The cleared snapshot
    // throws for a counter, while the cleared history just reports no intervals.
    EXPECT_THROW(snapshot->PacketCountGet(), API::DomainError);
    EXPECT_EQ(0u, history->CumulativeLengthGet());
}

TEST_F(FrameMobileTest, DestroyingAFrameWithEverythingMadeSendsOnlyItsDestroy)
{
    // The tag, the snapshot and the history are made first, so that a request sent by any of them
    // during the teardown would show up in the log.
    frame->FrameTagTimeGet();
    frame->ResultGet();
    frame->ResultHistoryGet();
    connected.newShapes();
    // The reply to the destroy is held back until the release at the end, so FrameDestroy() has to
    // return without waiting for it.
    connected.fake.defer("Frame.Destroy");
    const std::size_t logged = connected.fake.log().size();
    stream->FrameDestroy(*frame);
    // The request may reach the log after FrameDestroy() has returned, so wait until the log has
    // grown by one entry before comparing.
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ(std::vector<std::string>{"Frame.Destroy L[" + frameId + "]"}, connected.newShapes());
    EXPECT_TRUE(stream->FrameGet().empty());
    connected.fake.release("Frame.Destroy");
}

} // namespace
