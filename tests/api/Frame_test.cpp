/*
 * Tests a frame on an Ethernet port against a fake server: its creation, content, automatic
 * checksum and length switches, and results. Creating a frame sends the create request and then
 * reads the switches the server lists; if a read fails, the new frame is destroyed at the server.
 * Content is checked, held and then sent, so a server error leaves the new content in place. A
 * switch works the other way round and changes after the server has agreed. Reading the log
 * empties it, so tests do that just before the action they examine.
 */
#include "Frame.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "FrameResultHistory.h"
#include "FrameResultSnapshot.h"
#include "LinkLayerSetup.h"
#include "Stream.h"

namespace {

using API::Frame;

/// A stream on the Ethernet port of a fake server that lists every default command except
/// `withoutCommands`.
class FrameTest : public pvtest::EthernetPortTest {
protected:
    // The test framework constructs fixtures without arguments, so the default is needed for tests
    // that use this class directly. A derived fixture passes the commands its server shall not
    // list.
    explicit FrameTest(const std::vector<std::string>& withoutCommands = {}) : EthernetPortTest(withoutCommands)
    {
        stream = port->TxStreamAdd();
        streamId = "I64[" + stream->getRemoteId().toString() + "]";
        newRequests();
    }

    /// A new frame and its identifier text; the requests of its creation are read from the log.
    Frame* addFrame(std::string& id)
    {
        // The creation requests are still in the log on return. A test either compares them or
        // calls newRequests() before its own action.
        Frame* frame = stream->FrameAdd();
        id = "I64[" + frame->getRemoteId().toString() + "]";
        return frame;
    }

    API::Stream* stream = nullptr;
    std::string streamId;
};

TEST_F(FrameTest, ANewFrameReadsTheSwitchesTheServerListsAndHoldsSixtyZeroBytes)
{
    // The replies must be set before the frame is made, because the switches are read during
    // creation. Turning two of the four on tells a value read from the server from one that merely
    // starts off.
    connected.fake.reply("Frame.GetL3AutoLengthEnabled", "I32[1]");
    connected.fake.reply("Frame.GetL4AutoChecksumEnabled", "I32[1]");
    std::string id;
    Frame* frame = addFrame(id);
    EXPECT_EQ((std::vector<std::string>{"Frame.Create L[" + streamId + "]", "Frame.GetL3AutoChecksumEnabled L[" + id + "]",
                                        "Frame.GetL3AutoLengthEnabled L[" + id + "]",
                                        "Frame.GetL4AutoChecksumEnabled L[" + id + "]",
                                        "Frame.GetL4AutoLengthEnabled L[" + id + "]"}),
              newRequests());
    EXPECT_EQ((std::vector<bool>{false, true, true, false}),
              (std::vector<bool>{frame->L3AutoChecksumGet(), frame->L3AutoLengthGet(), frame->L4AutoChecksumGet(),
                                 frame->L4AutoLengthGet()}));
    // Sixty bytes at two hexadecimal digits each give 120 characters.
    EXPECT_EQ(std::string(120, '0'), frame->BytesGet());
    EXPECT_EQ(stream, frame->StreamGet());
}

// Stands for a server that lists none of the four commands that read the switches.
class OldServerFrameTest : public FrameTest {
protected:
    OldServerFrameTest()
        : FrameTest({"Frame.GetL3AutoChecksumEnabled", "Frame.GetL3AutoLengthEnabled", "Frame.GetL4AutoChecksumEnabled",
                     "Frame.GetL4AutoLengthEnabled"})
    {
    }
};

TEST_F(OldServerFrameTest, SwitchesTheServerCannotReportStayOff)
{
    std::string id;
    Frame* frame = addFrame(id);
    // Creation is a single request: the client looks at the listed commands first and does not try
    // one that is absent.
    EXPECT_EQ(std::vector<std::string>{"Frame.Create L[" + streamId + "]"}, newRequests());
    EXPECT_FALSE(frame->IsL3AutoChecksumEnabled() || frame->IsL3AutoLengthEnabled() ||
                 frame->IsL4AutoChecksumEnabled() || frame->IsL4AutoLengthEnabled());
}

TEST_F(FrameTest, AFailedSwitchReadDestroysTheFrameJustCreated)
{
    connected.fake.fail("Frame.GetL4AutoChecksumEnabled", {"TechnicalError"}, "broken");
    // Taken before the call, so that the wait below can count the entries the call adds.
    const std::size_t logged = connected.fake.log().size();
    EXPECT_THROW(stream->FrameAdd(), API::TechnicalError);
    EXPECT_TRUE(stream->FrameGet().empty());
    // The destroy may be logged after FrameAdd() has thrown. Five entries are due: the create, two
    // reads that succeed, the read that fails and the destroy. The fourth switch is not read any
    // more.
    connected.fake.waitLog(logged + 5);
    const std::vector<pvtest::FakeServer::LogEntry> requests = connected.newRequests();
    // Stops the test here if an entry is missing, since the lines below index up to 4.
    ASSERT_EQ(5u, requests.size());
    EXPECT_EQ("Frame.GetL4AutoChecksumEnabled", requests[3].command);
    // The frame the server made is destroyed there: no client object owns it.
    EXPECT_EQ("Frame.Destroy", requests[4].command);
    // FrameAdd() returned no frame to ask for its identifier, so it is taken from the first switch
    // read, whose one argument is the new frame.
    EXPECT_EQ(requests[1].arguments, requests[4].arguments);
}

struct BytesCase {
    std::string text;
    std::string held;  ///< what BytesGet() answers afterwards
};

TEST_F(FrameTest, ContentTextIsNormalisedHeldFirstAndSentAsRawBytes)
{
    std::string id;
    Frame* frame = addFrame(id);
    newRequests();
    // Prefixes, blanks and tabs are dropped and letters become lower case. The empty text is a
    // valid content of no bytes and sends a request like the others.
    const std::vector<BytesCase> cases = {
        {"0x01 0x02\t0x0A", "01020a"},
        {"AB", "ab"},
        {"", ""},
        {" 00 ff ", "00ff"},
    };
    for (const BytesCase& each : cases) {
        SCOPED_TRACE(each.text);
        frame->BytesSet(each.text);
        EXPECT_EQ(each.held, frame->BytesGet());
        const std::vector<pvtest::FakeServer::LogEntry> sent = connected.newRequests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ("Frame.SetBytes", sent[0].command);
    }
    // A content the server refuses is still the one held.
    connected.fake.fail("Frame.SetBytes", {"ConfigError"}, "too short");
    // Two valid bytes pass the client's own check and are refused by the server; by then the text
    // is already held.
    EXPECT_THROW(frame->BytesSet("0102"), API::ConfigError);
    EXPECT_EQ("0102", frame->BytesGet());
}

struct RefusedText {
    std::string text;
    bool oddLength;  ///< refused for its length, else for a character
};

TEST_F(FrameTest, TextThatIsNoByteStringIsRefusedBeforeAnythingChanges)
{
    std::string id;
    Frame* frame = addFrame(id);
    // Content other than the default zeros, so that an unchanged value can be told from a reset
    // one.
    frame->BytesSet("abcd");
    newRequests();
    // "xyz" is wrong in both ways and is reported for its three characters, so the length is
    // checked before the characters. "0X12" has an even length and fails for its capital X, which
    // is not taken as a prefix.
    for (const RefusedText& each : std::vector<RefusedText>{{"abc", true}, {"zz", false}, {"xyz", true}, {"0X12", false}}) {
        SCOPED_TRACE(each.text);
        try {
            frame->BytesSet(each.text);
            // Reached when the text is accepted; without it that case would pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const API::PrivateExceptions::InvalidArgumentException& error) {
            EXPECT_TRUE(each.oddLength);
            EXPECT_EQ("Byte string length is not an even number: " + each.text, error.getInfo());
        } catch (const API::PrivateExceptions::OutOfRange& error) {
            EXPECT_FALSE(each.oddLength);
            EXPECT_EQ("Byte string contains non-hexadecimal characters: " + each.text, error.getInfo());
        }
        EXPECT_EQ("abcd", frame->BytesGet());
    }
    // One check after the loop covers all four texts, as the log is not read in between.
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(FrameTest, ContentSetDuringAWaitOfItsPortOrOfTheFrameIsRefusedAndNeitherHeldNorSent)
{
    std::string id;
    Frame* frame = addFrame(id);
    frame->BytesSet("abcd");
    // Each row names the command whose reply is awaited and the call that waits for it: one call
    // on the port, one on the frame itself.
    const struct {
        const char* held;
        std::function<void()> outer;
    } waits[] = {
        {"Port.SetMDL", [this] { port->MDLSet(1500); }},
        {"Frame.SetL3AutoChecksumEnabled", [frame] { frame->L3AutoChecksumEnable(true); }},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.held);
        newRequests();
        EXPECT_TRUE(pvtest::RefusedInWait(connected.fake, wait.held, wait.outer, [frame] { frame->BytesSet("0102"); }));
        // The refusal comes before the content is stored, unlike a refusal by the server, which
        // leaves the new content held.
        EXPECT_EQ("abcd", frame->BytesGet());
        // The waiting call logs its own request, so the log is searched for the content command
        // instead of being expected empty.
        for (const std::string& request : newRequests())
            EXPECT_EQ(std::string::npos, request.find("Frame.SetBytes")) << request;
    }
}

// One switch: its request, its two setters and two getters as member pointers, and the key under
// which it appears among the frame's attributes.
struct SwitchCase {
    const char* command;
    void (Frame::*enable)(bool);
    void (Frame::*set)(bool);
    bool (Frame::*get)() const noexcept;
    bool (Frame::*is)() const noexcept;
    const char* attribute;
};

TEST_F(FrameTest, EachSwitchHasTwoNamesForOneRequestAndOneValue)
{
    std::string id;
    Frame* frame = addFrame(id);
    newRequests();
    const std::vector<SwitchCase> cases = {
        {"Frame.SetL3AutoChecksumEnabled", &Frame::L3AutoChecksumEnable, &Frame::SetL3AutoChecksum,
         &Frame::L3AutoChecksumGet, &Frame::IsL3AutoChecksumEnabled, "EnableL3AutoChecksum"},
        {"Frame.SetL3AutoLengthEnabled", &Frame::L3AutoLengthEnable, &Frame::SetL3AutoLength, &Frame::L3AutoLengthGet,
         &Frame::IsL3AutoLengthEnabled, "EnableL3AutoLength"},
        {"Frame.SetL4AutoChecksumEnabled", &Frame::L4AutoChecksumEnable, &Frame::SetL4AutoChecksum,
         &Frame::L4AutoChecksumGet, &Frame::IsL4AutoChecksumEnabled, "EnableL4AutoChecksum"},
        {"Frame.SetL4AutoLengthEnabled", &Frame::L4AutoLengthEnable, &Frame::SetL4AutoLength, &Frame::L4AutoLengthGet,
         &Frame::IsL4AutoLengthEnabled, "EnableL4AutoLength"},
    };
    for (const SwitchCase& each : cases) {
        // One setter name turns the switch on and the other turns it off, and both getters are
        // read each time, so a name tied to a different switch would show.
        SCOPED_TRACE(each.command);
        (frame->*each.enable)(true);
        EXPECT_TRUE((frame->*each.get)() && (frame->*each.is)());
        // The attribute reads the live value as text, "1" for on. A key that does not exist makes
        // at() throw.
        EXPECT_EQ("1", frame->GetAttributeGetters().at(each.attribute)());
        (frame->*each.set)(false);
        EXPECT_FALSE((frame->*each.get)() || (frame->*each.is)());
        // Both names send the same command; they differ here just in the value, 1 and then 0.
        EXPECT_EQ((std::vector<std::string>{std::string(each.command) + " L[" + id + ",I32[1]]",
                                            std::string(each.command) + " L[" + id + ",I32[0]]"}),
                  newRequests());
        // The switch is off at this point, so a refused attempt to turn it on must leave it off.
        connected.fake.fail(each.command, {"ConfigError"}, "refused");
        EXPECT_THROW((frame->*each.enable)(true), API::ConfigError);
        EXPECT_FALSE((frame->*each.get)());
        // Lift the failure and empty the log, so that the next row starts from a clean state.
        connected.fake.reset(each.command);
        newRequests();
    }
}

TEST_F(FrameTest, ClearingResultsMakesNoneAndEmptiesThoseThatExist)
{
    std::string id;
    Frame* frame = addFrame(id);
    newRequests();
    // With no results made yet, the clear still goes to the server but creates no result object,
    // as the empty list of children shows.
    frame->ResultClear();
    EXPECT_EQ(std::vector<std::string>{"Frame.ClearCounters L[" + id + "]"}, newRequests());
    EXPECT_TRUE(frame->GetMetaDataChildren().empty());

    API::FrameResultSnapshot* snapshot = frame->ResultGet();
    // No reply is set here, so 1000 is the fake's default answer.
    EXPECT_EQ(1000, snapshot->PacketCountGet());
    EXPECT_EQ(snapshot, frame->ResultGet());
    frame->ResultClear();
    // The snapshot handed out earlier stays usable and is emptied in place: a counter then throws,
    // while the timestamp reads as 0.
    EXPECT_THROW(snapshot->PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
}

} // namespace
