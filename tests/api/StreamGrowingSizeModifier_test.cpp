/*
 * Checks how a stream's frame size modifier passes its values on to the modifiers of the stream's
 * frames. A setter first checks the value against the port's limit, stores it in the stream's
 * modifier, then goes through the frames in creation order, calling the setters of the frame's own
 * modifier, which check and send again. The tests compare the whole request sequence, so the
 * repeated limit queries are part of what is expected. Frames added later get nothing until
 * ReCommitValues is called for them.
 */
#include "StreamGrowingSizeModifier.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "Frame.h"
#include "FrameSizeModifierGrowing.h"
#include "FrameSizeModifierRandom.h"
#include "LinkLayerSetup.h"
#include "Stream.h"
#include "StreamRandomSizeModifier.h"

namespace {

/// A stream with two frames on the Ethernet port (largest frame size 9000).
class StreamSizeModifierTest : public pvtest::EthernetPortTest {
protected:
    StreamSizeModifierTest()
    {
        stream = port->TxStreamAdd();
        for (int i = 0; i < 2; ++i) {
            frames.push_back(stream->FrameAdd());
            frameIds.push_back("I64[" + frames.back()->getRemoteId().toString() + "]");
        }
        // Built once, as this query precedes almost every request compared here. The setup traffic
        // is then dropped, so a test's first newRequests() holds only its own.
        mdlQuery = "Port.GetMaximumMDL L[" + portId + "]";
        newRequests();
    }

    /// The frame's growing rule request, with the port queries of its size checks before it.
    std::vector<std::string> growing(std::size_t frame, const std::string& values) const
    {
        // A frame's setter sends the complete rule of four values even when only one changes,
        // which is why the same request recurs in the expected lists.
        return {mdlQuery, mdlQuery, "Frame.SetGrowingSizeModifier L[" + frameIds[frame] + "," + values + "]"};
    }

    static void append(std::vector<std::string>& all, const std::vector<std::string>& more)
    {
        all.insert(all.end(), more.begin(), more.end());
    }

    API::Stream* stream = nullptr;
    std::vector<API::Frame*> frames;
    std::vector<std::string> frameIds;
    std::string mdlQuery;
};

TEST_F(StreamSizeModifierTest, ANewGrowingModifierFansItsDefaultsOutToTheFramesInCreationOrder)
{
    EXPECT_EQ(nullptr, stream->ModifierFrameGet());
    API::StreamGrowingSizeModifier* modifier = stream->GrowingSizeModifierAdd();
    // These two queries are the stream modifier's own checks. After them a frame gets five
    // identical requests: one when its modifier is created with defaults, and four from the
    // setters that hand over the stream's values. One frame is finished before the next begins.
    std::vector<std::string> expected = {mdlQuery, mdlQuery};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        append(expected, growing(i, "I64[60],I64[1514],I64[1],I64[1]")); // the frame modifier's defaults
        append(expected, growing(i, "I64[60],I64[1514],I64[1],I64[1]"));
        append(expected, growing(i, "I64[60],I64[1514],I64[1],I64[1]"));
        append(expected, growing(i, "I64[60],I64[1514],I64[1],I64[1]"));
        append(expected, growing(i, "I64[60],I64[1514],I64[1],I64[1]"));
    }
    EXPECT_EQ(expected, newRequests());
    EXPECT_EQ(modifier, stream->ModifierFrameGet());
    EXPECT_EQ(API::ModifierType::GrowingSize, modifier->TypeGet());

    // 4294967297 is 2^32 + 1: the stream keeps it in 64 bits, while the frames' 32-bit step is
    // left with 1.
    modifier->StepSet(4294967297LL);
    EXPECT_EQ(4294967297LL, modifier->StepGet());
    for (API::Frame* frame : frames)
        EXPECT_EQ(1, frame->ModifierSizeGrowingGet()->StepGet()) << "each frame gets the low 32 bits";
    newRequests();

    try {
        // The minimum is compared as an unsigned 64-bit number, so -1 becomes 2^64 - 1 and fails
        // as too large rather than too small.
        modifier->MinimumSet(-1);
        ADD_FAILURE() << "accepted";
    } catch (const API::PrivateExceptions::FrameSizeExceedsMDL& error) {
        EXPECT_EQ("18446744073709551615", error.getInfo());
    }
    EXPECT_THROW(modifier->MinimumSet(59), API::PrivateExceptions::FrameTooSmall);
    EXPECT_EQ(60, modifier->MinimumGet());
    // The single query belongs to -1, which had to be compared with the port's limit; 59 is
    // refused without asking. Neither value reaches a frame.
    EXPECT_EQ(std::vector<std::string>{mdlQuery}, newRequests());
}

TEST_F(StreamSizeModifierTest, AFanOutStoppedByARefusingFrameKeepsWhatWasAlreadyHandedOut)
{
    API::StreamGrowingSizeModifier* modifier = stream->GrowingSizeModifierAdd();
    API::FrameSizeModifierGrowing* first = frames[0]->ModifierSizeGrowingGet();
    API::FrameSizeModifierGrowing* second = frames[1]->ModifierSizeGrowingGet();
    // Set on the frame directly, so the stream's modifier still has a maximum of 1514. With the
    // limit at 5000, the stream's own checks pass and only the second frame refuses, reporting its
    // 9000.
    second->MaximumSet(9000);
    // The port's limit drops below the second frame's own maximum: that frame's checks refuse.
    connected.fake.reply("Port.GetMaximumMDL", "I32[5000]");
    newRequests();
    try {
        modifier->MinimumSet(100);
        ADD_FAILURE() << "accepted";
    } catch (const API::PrivateExceptions::FrameSizeExceedsMDL& error) {
        EXPECT_EQ("9000", error.getInfo());
    }
    EXPECT_EQ(100, modifier->MinimumGet()) << "the stream keeps the new value";
    EXPECT_EQ(100, first->MinimumGet());
    EXPECT_EQ(60, second->MinimumGet());
    EXPECT_EQ(9000, second->MaximumGet());
    // The frames have their modifiers already, so the first one gets four requests, without the
    // fifth for creation. The second frame stops after its two queries, before any rule is sent.
    // Nothing is rolled back: the first frame stays at 100, the second at 60.
    std::vector<std::string> expected = {mdlQuery, mdlQuery};
    append(expected, growing(0, "I64[100],I64[1514],I64[1],I64[1]"));
    append(expected, growing(0, "I64[100],I64[1514],I64[1],I64[1]"));
    append(expected, growing(0, "I64[100],I64[1514],I64[1],I64[1]"));
    append(expected, growing(0, "I64[100],I64[1514],I64[1],I64[1]"));
    append(expected, {mdlQuery, mdlQuery});
    EXPECT_EQ(expected, newRequests());
}

TEST_F(StreamSizeModifierTest, TheRandomKindReplacesOtherFrameModifiersAndLaterFramesWaitForARecommit)
{
    stream->GrowingSizeModifierAdd();
    API::StreamRandomSizeModifier* random = stream->RandomSizeModifierAdd();
    EXPECT_EQ(random, stream->ModifierFrameGet());
    for (API::Frame* frame : frames)
        ASSERT_NE(nullptr, frame->ModifierSizeRandomGet());
    newRequests();

    random->MaximumSet(2000);
    const std::string set = "Frame.SetRandomSizeModifier L[";
    std::vector<std::string> expected = {mdlQuery, mdlQuery};
    // Both values go out although only the maximum changed, which makes two requests per frame:
    // (60, 1514), then (60, 2000).
    for (const std::string& id : frameIds) // minimum first, with the frame's maximum, then both new
        append(expected, {mdlQuery, mdlQuery, set + id + ",I64[60],I64[1514]]", mdlQuery, mdlQuery,
                          set + id + ",I64[60],I64[2000]]"});
    EXPECT_EQ(expected, newRequests());

    API::Frame* late = stream->FrameAdd();
    EXPECT_EQ(nullptr, late->ModifierSizeGet());
    random->ReCommitValues(*late);
    // The recommit creates the missing frame modifier and then hands over the current values, here
    // the maximum of 2000.
    ASSERT_NE(nullptr, late->ModifierSizeRandomGet());
    EXPECT_EQ(2000, late->ModifierSizeRandomGet()->MaximumGet());

    stream->ModifierFrameDestroy();
    // With no modifier left, a second destroy does nothing.
    stream->ModifierFrameDestroy();
    EXPECT_EQ(nullptr, stream->ModifierFrameGet());
    EXPECT_EQ(2000, frames[1]->ModifierSizeRandomGet()->MaximumGet()) << "the frames keep their modifiers";
}

/// Adds the stream's modifier of the kind `add` makes, with a minimum of 100; returns its recommit.
template <class Modifier>
std::function<void(API::Frame&)> RecommitOfNew(API::Stream& on, Modifier* (API::Stream::*add)())
{
    Modifier* modifier = (on.*add)();
    modifier->MinimumSet(100);
    // The returned function holds the bare pointer, so the stream must still have the modifier
    // when it is called.
    return [modifier](API::Frame& frame) { modifier->ReCommitValues(frame); };
}

TEST_F(StreamSizeModifierTest, AModifierDestroyedWhileItsValuesGoToALateFrameEndsTheRecommitBeforeTheNextSetter)
{
    // A recommit reads the modifier's values again after each wait for the frame's modifier: the
    // stream's modifier released during the first of them ends the call with objects gone, and
    // no further setter goes to the frame.
    const struct {
        const char* name;
        /// Adds the stream's modifier with a minimum of 100; returns its recommit.
        std::function<std::function<void(API::Frame&)>(API::Stream&)> add;
        const char* command; ///< of the frame modifier's setters
    } kinds[] = {
        {"growing", [](API::Stream& on) { return RecommitOfNew(on, &API::Stream::GrowingSizeModifierAdd); },
         "Frame.SetGrowingSizeModifier"},
        {"random", [](API::Stream& on) { return RecommitOfNew(on, &API::Stream::RandomSizeModifierAdd); },
         "Frame.SetRandomSizeModifier"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::function<void(API::Frame&)> recommit = kind.add(*stream);
        // Added after the modifier, so it has no frame modifier yet and the recommit has to send
        // requests for it.
        API::Frame* late = stream->FrameAdd();
        std::size_t releasedAt = 0;
        {
            pvtest::ActionInWait action(connected.fake, kind.command, [&] {
                // Taken before the modifier is released, so the log read from here shows whatever
                // the recommit sent after losing it.
                releasedAt = connected.fake.log().size();
                stream->ModifierFrameDestroy();
            });
            EXPECT_EQ(pvtest::CallEnd::ObjectsGone, pvtest::EndOf([&] { recommit(*late); }));
            // Confirms that the release really ran during the wait; otherwise the check of the
            // later requests would prove nothing.
            EXPECT_TRUE(action.succeeded());
        }
        EXPECT_EQ(nullptr, stream->ModifierFrameGet());
        port->MDLGet(); // a round trip: what the call sent is logged before it
        EXPECT_EQ(std::vector<std::string>{"Port.GetMDL"}, connected.fake.loggedCommands(releasedAt));
    }
}

} // namespace
