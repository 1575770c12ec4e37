/*
 * Checks the growing and random size modifiers of a frame by comparing the exact requests that
 * reach a fake server. A setter checks the sizes, asking the port for its largest frame size, then
 * sends the complete rule, and a refused value is not kept. The frame has one modifier slot that
 * either kind can fill, and clearing the frame's results also empties the modifier's result.
 * Reading the log with newRequests() also empties it, so the place of those calls decides which
 * requests a comparison covers.
 */
#include "FrameSizeModifier.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "Frame.h"
#include "FrameResultHistory.h"
#include "FrameSizeModifierGrowing.h"
#include "FrameSizeModifierRandom.h"
#include "FrameSizeModifierResultSnapshot.h"
#include "LinkLayerSetup.h"
#include "Stream.h"

namespace {

using API::FrameSizeModifierGrowing;
using API::FrameSizeModifierRandom;

/// One frame of a stream on the Ethernet port (whose largest frame size is 9000), its creation
/// read from the log.
class FrameSizeModifierTest : public pvtest::EthernetPortTest {
protected:
    FrameSizeModifierTest()
    {
        frame = port->TxStreamAdd()->FrameAdd();
        frameId = "I64[" + frame->getRemoteId().toString() + "]";
        // The port query a size check makes. The expected lists repeat it, since the answer is
        // asked for again and not remembered between checks.
        mdlQuery = "Port.GetMaximumMDL L[" + portId + "]";
        newRequests();
    }

    // The values are the minimum, maximum, step and iteration, in that order, as they stand in the
    // request.
    std::string growing(const std::string& values) const
    {
        return "Frame.SetGrowingSizeModifier L[" + frameId + "," + values + "]";
    }

    API::Frame* frame = nullptr;
    std::string frameId;
    std::string mdlQuery;
};

TEST_F(FrameSizeModifierTest, ANewModifierChecksAndSendsItsDefaultsAndEachSetterSendsTheWholeRule)
{
    FrameSizeModifierGrowing* modifier = frame->ModifierSizeGrowingSet();
    // Making the modifier already sends a rule: two port queries, then the default values.
    EXPECT_EQ((std::vector<std::string>{mdlQuery, mdlQuery, growing("I64[60],I64[1514],I64[1],I64[1]")}),
              newRequests());
    EXPECT_EQ((std::vector<int>{60, 1514, 1, 1}), (std::vector<int>{modifier->MinimumGet(), modifier->MaximumGet(),
                                                                    modifier->StepGet(), modifier->IterationGet()}));
    // The setters build on one another, so their order shapes the expected list. The first rule
    // sent has a minimum of 2000 above the maximum of 1514 and goes out as it stands.
    modifier->MinimumSet(2000);
    modifier->MaximumSet(9000);
    modifier->StepSet(0);
    modifier->IterationSet(-1);
    // Four setters give twelve requests: two port queries and one full rule each, even where just
    // the step or the iteration changes.
    EXPECT_EQ((std::vector<std::string>{mdlQuery, mdlQuery, growing("I64[2000],I64[1514],I64[1],I64[1]"), mdlQuery,
                                        mdlQuery, growing("I64[2000],I64[9000],I64[1],I64[1]"), mdlQuery, mdlQuery,
                                        growing("I64[2000],I64[9000],I64[0],I64[1]"), mdlQuery, mdlQuery,
                                        growing("I64[2000],I64[9000],I64[0],I64[-1]")}),
              newRequests());
    // The description lists the attributes in alphabetical order, not in the order of the request.
    EXPECT_EQ("FrameSizeModifierGrowing: {\n  Iteration: -1\n  Maximum: 9000\n  Minimum: 2000\n  Step: 0\n}\n",
              modifier->DescriptionGet());
    EXPECT_EQ(frame, modifier->FrameGet());
}

// One size that MinimumSet() has to refuse; tooSmall tells which of the two exceptions is
// expected.
struct RefusedSize {
    int size;
    bool tooSmall;
    std::size_t portQueries; ///< the port queries made before the refusal
};

TEST_F(FrameSizeModifierTest, ARefusedSizeCarriesItselfAndLeavesEverythingAsItWas)
{
    FrameSizeModifierRandom* modifier = frame->ModifierSizeRandomSet();
    newRequests();
    // 59 and -5 fail the lower limit before the port is asked. 9001 is one above the port's 9000,
    // which takes one query to find out.
    const std::vector<RefusedSize> cases = {{59, true, 0}, {-5, true, 0}, {9001, false, 1}};
    for (const RefusedSize& refused : cases) {
        SCOPED_TRACE(refused.size);
        try {
            modifier->MinimumSet(refused.size);
            // Without this line a size that is accepted would pass unnoticed, because no catch
            // block would run.
            ADD_FAILURE() << "accepted";
        } catch (const API::PrivateExceptions::FrameTooSmall& error) {
            // Catching the other exception type fails through the flag. The info is the refused
            // size as decimal text.
            EXPECT_TRUE(refused.tooSmall);
            EXPECT_EQ(std::to_string(refused.size), error.getInfo());
        } catch (const API::PrivateExceptions::FrameSizeExceedsMDL& error) {
            EXPECT_FALSE(refused.tooSmall);
            EXPECT_EQ(std::to_string(refused.size), error.getInfo());
        }
        // Builds a list of portQueries copies of the query: none for 59 and -5, one for 9001. No
        // rule may follow them.
        EXPECT_EQ(std::vector<std::string>(refused.portQueries, mdlQuery), newRequests());
        EXPECT_EQ(60, modifier->MinimumGet());
    }
    // The port's limit is inclusive: exactly 9000 is accepted.
    modifier->MaximumSet(9000);
    EXPECT_EQ(9000, modifier->MaximumGet());
    connected.fake.fail("Frame.SetRandomSizeModifier", {"ConfigError"}, "refused");
    // 100 passes the local checks and is refused by the server. The minimum stays 60, so the new
    // value is kept only once the request has succeeded.
    EXPECT_THROW(modifier->MinimumSet(100), API::ConfigError);
    EXPECT_EQ(60, modifier->MinimumGet());
}

TEST_F(FrameSizeModifierTest, TheSlotHoldsOneModifierTheNewOneMadeBeforeTheOldGoes)
{
    EXPECT_EQ(nullptr, frame->ModifierSizeGet());
    FrameSizeModifierRandom* random = frame->ModifierSizeRandomSet();
    EXPECT_EQ(random, frame->ModifierSizeRandomGet());
    EXPECT_EQ(nullptr, frame->ModifierSizeGrowingGet());
    EXPECT_EQ(frame->StreamGet(), random->StreamGet());

    connected.fake.fail("Frame.SetGrowingSizeModifier", {"ConfigError"}, "refused");
    // The new modifier's request fails before the slot changes hands, so the random one is still
    // held afterwards.
    EXPECT_THROW(frame->ModifierSizeGrowingSet(), API::ConfigError);
    EXPECT_EQ(random, frame->ModifierSizeGet());
    connected.fake.reset("Frame.SetGrowingSizeModifier");
    newRequests();

    FrameSizeModifierGrowing* growing = frame->ModifierSizeGrowingSet();
    EXPECT_EQ(growing, frame->ModifierSizeGet());
    EXPECT_EQ(nullptr, frame->ModifierSizeRandomGet());
    // The three are the two port queries and the growing rule.
    EXPECT_EQ(3u, newRequests().size()) << "the random modifier goes without a request";
    frame->ModifierSizeRandomDestroy(*random); // the modifier replaced is no longer held: nothing
    EXPECT_EQ(growing, frame->ModifierSizeGet());
    frame->ModifierSizeGrowingDestroy(*growing); // the one held goes
    EXPECT_EQ(nullptr, frame->ModifierSizeGet());
    // Emptying the slot sends no request either.
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(FrameSizeModifierTest, TheResultCountsPacketsPerSizeAndTheFrameClearsIt)
{
    FrameSizeModifierGrowing* modifier = frame->ModifierSizeGrowingSet();
    modifier->ResultClear(); // nothing to clear yet
    newRequests();
    API::FrameSizeModifierResultSnapshot* result = modifier->ResultGet();
    EXPECT_EQ(result, modifier->ResultGet());
    EXPECT_EQ(std::vector<std::string>{"Frame.GetFrameSizeModifierResult L[" + frameId + "]"}, newRequests());
    // Sizes 60 and 61 have counts, 62 is absent and reads as 0, and the call without a size gives
    // the total, 10 + 20 = 30.
    EXPECT_EQ(
        (std::vector<int64_t>{10, 20, 0, 30, 1000000000, 1700000000500000000}),
        (std::vector<int64_t>{result->PacketCountGet(60), result->PacketCountGet(61), result->PacketCountGet(62),
                              result->PacketCountGet(), result->IntervalDurationGet(), result->RefreshTimestampGet()}));

    connected.fake.reply("Frame.GetFrameSizeModifierResult",
                         "L[I64[5],L[I32[100,160],I64[7,4294967297]],L[I32[61],I64[7]]]");
    // Refreshing replaces the counts instead of adding to them, so size 60 drops from 10 to 0.
    result->Refresh();
    EXPECT_EQ(0, result->PacketCountGet(60)) << "a size the reply no longer lists";
    // The reply carries 4294967297, which is 2^32 + 1; the answer of 1 is its low 32 bits.
    EXPECT_EQ(1, result->FramesizeMaximumGet());
    EXPECT_EQ(1000000000, result->IntervalDurationGet()) << "taken from the frame's history";
    // The list covers everything since the result was made. The history requests come after the
    // refresh, so the interval duration read before it needed none.
    EXPECT_EQ((std::vector<std::string>{"Frame.GetFrameSizeModifierResult L[" + frameId + "]",
                                        "Frame.GetHistoryCounters L[" + frameId + "]",
                                        "Frame.GetIntervalDuration L[" + frameId + "]"}),
              newRequests());
    EXPECT_EQ(frame->ResultHistoryGet(), frame->ResultHistoryGet());
    EXPECT_TRUE(newRequests().empty()) << "the history made for the interval is the frame's";

    connected.fake.fail("Frame.ClearCounters", {"TechnicalError"}, "down");
    EXPECT_THROW(frame->ResultClear(), API::TechnicalError);
    // A failed clear leaves the counts as they were: size 61 still has 7.
    EXPECT_EQ(7, result->PacketCountGet(61));
    connected.fake.reset("Frame.ClearCounters");
    frame->ResultClear();
    EXPECT_EQ(0, result->PacketCountGet(61));
    EXPECT_EQ(0, result->RefreshTimestampGet());
    // After a clear, counts and the timestamp read as 0, but the interval duration has no neutral
    // value and throws.
    EXPECT_THROW(result->IntervalDurationGet(), API::PrivateExceptions::CounterUnavailable);
}

} // namespace
