/*
 * Checks a stream's settings, results, timing and size modifiers, frames and removal against a
 * fake server. Most tests follow one pattern: act on the stream, compare the requests that were
 * sent, then compare what the getters hold. A recurring rule is that local state changes only
 * after the server has accepted a request, so a refused call leaves the earlier value or object in
 * place. Reading the request log also empties it, which is why many steps read it just to start
 * afresh.
 */
#include "Stream.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AbstractModifier.h"
#include "ActionInWait.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "Frame.h"
#include "FrameSizeModifier.h"
#include "LinkLayerSetup.h"
#include "MultipleBurstModifier.h"
#include "NormalDistributionTimingModifier.h"
#include "StreamResultHistory.h"
#include "StreamResultSnapshot.h"

namespace {

using API::Stream;

/// A stream on the Ethernet port, its creation already read from the log.
class StreamTest : public pvtest::EthernetPortTest {
protected:
    StreamTest()
    {
        stream = port->TxStreamAdd();
        // Kept for the one test that checks the creation request; for the others this read clears
        // the log.
        creation = newRequests();
        // Stored in the form used inside a request, so expected argument lists can be joined from
        // it.
        streamId = "I64[" + stream->getRemoteId().toString() + "]";
    }

    std::vector<std::string> creation;
    Stream* stream = nullptr;
    std::string streamId;
};

TEST_F(StreamTest, ANewStreamHoldsItsDefaultsAndSentOnlyItsCreation)
{
    // Creation is the only request, so the defaults checked below are held locally and not
    // fetched.
    EXPECT_EQ(std::vector<std::string>{"Stream.Create L[" + portId + "]"}, creation);
    EXPECT_EQ(100, stream->NumberOfFramesGet());
    EXPECT_EQ(10000000, stream->InterFrameGapGet());
    EXPECT_EQ(0, stream->InitialTimeToWaitGet());
    EXPECT_TRUE(stream->FrameGet().empty());
    EXPECT_EQ(port, stream->PortGet());
    EXPECT_EQ(std::vector<Stream*>{stream}, port->TxStreamGet());
    // Times are held in nanoseconds and scaled for display: 10000000 appears as 10.00ms. The label
    // InterPacketGap belongs to the value that InterFrameGapGet returns.
    EXPECT_EQ("Stream: {\n  InitialTimeToWait: 0.00ns\n  InterPacketGap: 10.00ms\n  NumberOfFrames: 100\n}\n",
              stream->DescriptionGet());
}

// Ties a server command to the setter and getter of one value, so that the same steps can run for
// each.
struct Setting {
    const char* command;
    void (Stream::*set)(int64_t);
    int64_t (Stream::*get)() const;
};

TEST_F(StreamTest, SettersSendTheValueUncheckedAndKeepWhatTheServerAccepted)
{
    const std::vector<Setting> settings = {
        {"Stream.SetNumberOfFrames", &Stream::NumberOfFramesSet, &Stream::NumberOfFramesGet},
        {"Stream.SetInterFrameGap", &Stream::InterFrameGapSet, &Stream::InterFrameGapGet},
        {"Stream.SetInitialTimeToWait", &Stream::InitialTimeToWaitSet, &Stream::InitialTimeToWaitGet},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.command);
        // Neither -1 nor 0 is stopped on the client side; judging a value is left to the server.
        // The explicit type makes the list elements match the setters' parameter.
        for (int64_t value : {int64_t{1000}, int64_t{-1}, int64_t{0}}) {
            (stream->*setting.set)(value);
            // The stream id comes first and the value second, so -1 is sent as the id followed by
            // I64[-1].
            EXPECT_EQ(std::vector<std::string>{std::string(setting.command) + " L[" + streamId + ",I64[" +
                                               std::to_string(value) + "]]"},
                      newRequests());
            EXPECT_EQ(value, (stream->*setting.get)());
        }
        (stream->*setting.set)(7);
        // The server has just accepted 7. The refused 8 must not replace it, which shows that the
        // value is stored only after the request succeeds.
        connected.fake.fail(setting.command, {"ConfigError"}, "refused");
        EXPECT_THROW((stream->*setting.set)(8), API::ConfigError);
        EXPECT_EQ(7, (stream->*setting.get)());
        // The next setting compares its requests with an exact list, so the scripted failure and
        // the requests of this round are cleared away.
        connected.fake.reset(setting.command);
        newRequests();
    }
}

TEST_F(StreamTest, StartStopAndClearOnlyForwardAndClearMakesNoResult)
{
    stream->Start();
    stream->Stop();
    // No result object exists yet. The list below has no counter request, so clearing does not
    // create one.
    stream->ResultClear();
    EXPECT_EQ((std::vector<std::string>{"Stream.Start L[" + streamId + "]", "Stream.Stop L[" + streamId + "]",
                                        "Stream.ClearCounters L[" + streamId + "]"}),
              newRequests());

    API::StreamResultSnapshot* snapshot = stream->ResultGet();
    API::StreamResultHistory* history = stream->ResultHistoryGet();
    // Both objects are made once and then handed out again.
    EXPECT_EQ(snapshot, stream->ResultGet());
    EXPECT_EQ(history, stream->ResultHistoryGet());
    newRequests();
    // While the server refuses to clear, the snapshot has to keep its 1000 packets, so the local
    // clearing comes after the request.
    connected.fake.fail("Stream.ClearCounters", {"TechnicalError"}, "down");
    EXPECT_THROW(stream->ResultClear(), API::TechnicalError);
    EXPECT_EQ(1000, snapshot->PacketCountGet());
    connected.fake.reset("Stream.ClearCounters");
    stream->ResultClear();
    // The snapshot is now empty and throws; the request list below shows that it did not fetch new
    // counters either.
    EXPECT_THROW(snapshot->PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ((std::vector<std::string>{"Stream.ClearCounters L[" + streamId + "]",
                                        "Stream.ClearCounters L[" + streamId + "]"}),
              newRequests());
}

TEST_F(StreamTest, TheTimingSlotHoldsOneModifierAndItsSettingsTravelWhole)
{
    // An empty timing slot throws, unlike the frame size slot, where ModifierFrameGet returns
    // null.
    pvtest::ExpectThrowMessage<std::runtime_error>([&] { stream->ModifierTimingGet(); },
                                                   "API::ChildObject<API::AbstractModifier>: value not set.");
    API::MultipleBurstModifier* burst = stream->MultipleBurstModifierAdd();
    EXPECT_EQ(1000000000, burst->InterBurstGapGet());
    EXPECT_EQ(100, burst->BurstSizeGet());
    burst->BurstSizeSet(5);
    burst->InterBurstGapSet(2000);
    // Each request carries both settings, gap first. Adding sends the defaults 1000000000 and 100,
    // setting the size sends 1000000000 and 5, and setting the gap sends 2000 and 5.
    const std::string burstCommand = "Stream.SetMultipleBurstModifier L[" + streamId;
    EXPECT_EQ((std::vector<std::string>{burstCommand + ",I64[1000000000],I64[100]]",
                                        burstCommand + ",I64[1000000000],I64[5]]", burstCommand + ",I64[2000],I64[5]]"}),
              newRequests());
    EXPECT_EQ(burst, stream->ModifierTimingGet());
    EXPECT_EQ("MultipleBurstModifier: {\n  BurstSize: 5\n  InterBurstGap: 2.00us\n}\n", burst->DescriptionGet());

    connected.fake.fail("Stream.SetMultipleBurstModifier", {"ConfigError"}, "refused");
    EXPECT_THROW(burst->BurstSizeSet(9), API::ConfigError);
    // The refused size 9 leaves both values as they were, although they travel in one request.
    EXPECT_EQ(5, burst->BurstSizeGet());
    EXPECT_EQ(2000, burst->InterBurstGapGet());
    // A new modifier that the server refuses leaves the held one in place.
    EXPECT_THROW(stream->MultipleBurstModifierAdd(), API::ConfigError);
    EXPECT_EQ(burst, stream->ModifierTimingGet());
    newRequests();

    API::NormalDistributionTimingModifier* normal = stream->NormalDistributionTimingModifierAdd();
    EXPECT_EQ(10000000, normal->VarianceGet());
    EXPECT_EQ(normal, stream->ModifierTimingGet());
    // Replacing the modifier sends only the new setting; there is no separate request to drop the
    // old one.
    EXPECT_EQ(std::vector<std::string>{"Stream.SetNormalDistributionModifier L[" + streamId + ",I64[10000000]]"},
              newRequests());
    // A single child remains, so the new modifier took the slot instead of joining the burst
    // modifier.
    EXPECT_EQ(1u, stream->GetMetaDataChildren().size());

    // Destroying is purely local, and a second call on the empty slot does nothing.
    stream->ModifierTimingDestroy();
    stream->ModifierTimingDestroy();
    EXPECT_THROW(stream->ModifierTimingGet(), std::runtime_error);
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(StreamTest, ASizeModifierAddedDuringAFramesWaitIsRefusedBuildsNothingAndTheFramesCallEnds)
{
    // The stream's size modifier hands its values to every frame as it is built: a frame's wait
    // refuses it before it is built, so the frame's setter neither sees an object dropped nor
    // loses what it sent.
    API::Frame* frame = stream->FrameAdd();
    // Each row names a way to add a size modifier and says whether one should already be held. The
    // rows share one stream, so their order matters.
    const struct {
        const char* name;
        bool replacing; ///< whether a growing modifier is held before
        std::function<void()> add;
    } cases[] = {
        {"growing", false, [this] { stream->GrowingSizeModifierAdd(); }},
        {"random", false, [this] { stream->RandomSizeModifierAdd(); }},
        {"growing over growing", true, [this] { stream->GrowingSizeModifierAdd(); }},
        {"random over growing", true, [this] { stream->RandomSizeModifierAdd(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the third row builds the modifier. The two refused additions before it left the
        // slot empty, and the fourth row finds the one built here.
        if (c.replacing && stream->ModifierFrameGet() == nullptr)
            stream->GrowingSizeModifierAdd();
        // For the first two rows this is null, so the comparison after the call also proves that
        // nothing was built.
        API::AbstractModifier* held = stream->ModifierFrameGet();
        API::FrameSizeModifier* frameHeld = frame->ModifierSizeGet();
        newRequests();
        bool refused = false;
        // The addition is tried while the frame waits for the answer to Frame.SetBytes. The outer
        // check makes sure that the frame's own call ends without an exception.
        EXPECT_NO_THROW(refused = pvtest::RefusedInWait(
                            connected.fake, "Frame.SetBytes", [frame] { frame->BytesSet("0a0b0c"); }, c.add));
        EXPECT_TRUE(refused);
        EXPECT_EQ("0a0b0c", frame->BytesGet());
        EXPECT_EQ(held, stream->ModifierFrameGet());
        EXPECT_EQ(frameHeld, frame->ModifierSizeGet());
        const std::vector<std::string> sent = newRequests();
        // Stops the test here if nothing was sent, because the next check reads the first entry.
        ASSERT_EQ(1u, sent.size());
        // Position 0 means the request starts with this command, and the trailing blank rules out
        // longer command names.
        EXPECT_EQ(0u, sent[0].find("Frame.SetBytes "));
    }
}

TEST_F(StreamTest, FramesKeepTheirOrderAndAStrangerIsIgnored)
{
    // A braced list is evaluated from left to right, so the vector holds the frames in order of
    // creation.
    std::vector<API::Frame*> frames = {stream->FrameAdd(), stream->FrameAdd(), stream->FrameAdd()};
    Stream* other = port->TxStreamAdd();
    API::Frame* foreign = other->FrameAdd();
    // The frame belongs to the other stream, so the call must change neither list.
    stream->FrameDestroy(*foreign);
    EXPECT_EQ(std::vector<API::Frame*>{foreign}, other->FrameGet());
    EXPECT_EQ(frames, stream->FrameGet());
    stream->FrameDestroy(*frames[1]);
    EXPECT_EQ((std::vector<API::Frame*>{frames[0], frames[2]}), stream->FrameGet());
}

TEST_F(StreamTest, RemovingAStreamDestroysItsFramesLastFirstAndThenItself)
{
    // The ids are saved as text because the frames no longer exist when the requests are compared.
    std::vector<std::string> frameIds;
    for (int i = 0; i < 3; ++i)
        frameIds.push_back("I64[" + stream->FrameAdd()->getRemoteId().toString() + "]");
    // With a result and a status present, removal still sends requests only for the frames and the
    // stream.
    stream->ResultGet();
    stream->StatusGet();
    newRequests();
    const std::size_t logged = connected.fake.log().size();
    port->TxStreamRemove(*stream);
    // Waits for four more entries, three frames and one stream, before the log is compared.
    connected.fake.waitLog(logged + 4);
    EXPECT_EQ((std::vector<std::string>{"Frame.Destroy L[" + frameIds[2] + "]", "Frame.Destroy L[" + frameIds[1] + "]",
                                        "Frame.Destroy L[" + frameIds[0] + "]", "Stream.Destroy L[" + streamId + "]"}),
              newRequests());
    EXPECT_TRUE(port->TxStreamGet().empty());
}

TEST_F(StreamTest, RemovalCompletesOnABrokenConnection)
{
    // Gives the removal a frame to destroy besides the stream, so more than one request meets the
    // closed connection. An exception from TxStreamRemove would fail the test.
    stream->FrameAdd();
    connected.fake.disconnect();
    port->TxStreamRemove(*stream);
    EXPECT_TRUE(port->TxStreamGet().empty());
}

} // namespace
