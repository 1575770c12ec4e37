/*
 * Checks field modifiers of a frame by comparing the exact requests a fake server receives with
 * the values the client objects hold afterwards. The fixture makes one stream with one frame and
 * clears the request record, so a test sees only what it causes itself. Tests then add, change or
 * remove modifiers, preset replies or failures on the fake server, and read the record back, each
 * reading starting where the last one ended. A derived fixture repeats the additions against a
 * server that lacks the two commands for them.
 */
#include "FrameFieldModifier.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommunicationException.h"
#include "Exception.h"
#include "Frame.h"
#include "FrameFieldModifierIncremental.h"
#include "FrameFieldModifierRandom.h"
#include "LinkLayerSetup.h"
#include "Stream.h"

namespace {

using API::FrameFieldModifierIncremental;
using API::FrameFieldModifierRandom;

/// One frame of a stream on the Ethernet port of a fake server that lists every default command
/// except `withoutCommands`. The fake server numbers a new incremental modifier 501, a random one
/// 502.
class FrameFieldModifierTest : public pvtest::EthernetPortTest {
protected:
    explicit FrameFieldModifierTest(const std::vector<std::string>& withoutCommands = {})
        : EthernetPortTest(withoutCommands)
    {
        frame = port->TxStreamAdd()->FrameAdd();
        // Request arguments are compared as text, so the identifier is kept in that form: a remote
        // id of 7 becomes "I64[7]", and a request on the frame then ends in "L[I64[7]]".
        frameId = "I64[" + frame->getRemoteId().toString() + "]";
        // Drops the requests made while setting up the stream and frame, which would otherwise
        // head the first list a test compares.
        newRequests();
    }

    // Builds the expected read requests in the order of `names`, which matters because whole lists
    // are compared. For example, id "I64[501]" and name "Offset" give
    // "FrameModifier.GetFieldModifierOffset L[I64[501]]".
    static std::vector<std::string> reads(const std::string& id, const std::vector<std::string>& names)
    {
        std::vector<std::string> shapes;
        for (const std::string& name : names)
            shapes.push_back("FrameModifier.GetFieldModifier" + name + " L[" + id + "]");
        return shapes;
    }

    /// The requests `call` sends, read once `count` of them reached the server (a destroy request
    /// is not awaited).
    template <class F>
    std::vector<std::string> requestsOf(F call, std::size_t count)
    {
        // Discards requests left from earlier steps, so that the returned list holds only those of
        // `call`. The log size must be taken before the call too: with 12 entries logged and a
        // count of 2, the wait is for entry 14.
        newRequests();
        const std::size_t logged = connected.fake.log().size();
        call();
        connected.fake.waitLog(logged + count);
        return newRequests();
    }

    API::Frame* frame = nullptr;
    std::string frameId;
};

TEST_F(FrameFieldModifierTest, CreationReadsEverySettingAndAFrameTakesOnlyOneModifier)
{
    FrameFieldModifierIncremental* modifier = frame->ModifierFieldIncrementalAdd();
    std::vector<std::string> expected = {"FrameModifier.AddIncrementalFieldModifier L[" + frameId + "]"};
    for (const std::string& read :
         reads("I64[501]", {"Offset", "Length", "InitialValue", "MinimumValue", "MaximumValue", "ValueStep"}))
        expected.push_back(read);
    EXPECT_EQ(expected, newRequests());
    EXPECT_EQ(
        "FrameFieldModifierIncremental: {\n  Initial value: 0\n  Length: 2\n  Maximum value: 65535\n"
        "  Minimum value: 0\n  Offset: 56\n  Step: 1\n}\n",
        modifier->DescriptionGet());
    EXPECT_EQ(frame, modifier->FrameGet());

    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two would have different types and could not share one braced list.
    for (auto add : {+[](API::Frame& f) { f.ModifierFieldRandomAdd(); },
                     +[](API::Frame& f) { f.ModifierFieldIncrementalAdd(); }}) {
        try {
            add(*frame);
            ADD_FAILURE() << "a second field modifier was taken";
        } catch (const Korvanta::Communication::UnsupportedConfig& error) {
            EXPECT_EQ("Multiple Frame Field Modifiers", error.message());
        }
    }
    // Both refusals come from the client alone: no request goes out, and the modifier already held
    // stays in its slot.
    EXPECT_TRUE(newRequests().empty());
    EXPECT_EQ(std::vector<FrameFieldModifierIncremental*>{modifier}, frame->ModifierFieldIncrementalGet());
    EXPECT_TRUE(frame->ModifierFieldRandomGet().empty());

    // The destroy of the modifier held empties the slot.
    EXPECT_EQ(std::vector<std::string>{"FrameModifier.DestroyFieldModifier L[I64[501]]"},
              requestsOf([&] { frame->ModifierFieldIncrementalDestroy(*modifier); }, 1));
    EXPECT_EQ(nullptr, frame->ModifierFieldGet());
    frame->ModifierFieldIncrementalDestroy(*modifier); // on an empty slot: nothing
    EXPECT_TRUE(newRequests().empty());

    // The emptied slot accepts a modifier of the other kind. A random one has neither an initial
    // value nor a step, so four reads follow its creation instead of six.
    FrameFieldModifierRandom* random = frame->ModifierFieldRandomAdd();
    expected = {"FrameModifier.AddRandomFieldModifier L[" + frameId + "]"};
    for (const std::string& read : reads("I64[502]", {"Offset", "Length", "MinimumValue", "MaximumValue"}))
        expected.push_back(read);
    EXPECT_EQ(expected, newRequests());
    EXPECT_EQ(std::vector<FrameFieldModifierRandom*>{random}, frame->ModifierFieldRandomGet());
}

TEST_F(FrameFieldModifierTest, RangeSettersKeepWhatTheServerReadsBackOthersKeepTheArgument)
{
    FrameFieldModifierIncremental* modifier = frame->ModifierFieldIncrementalAdd();
    newRequests();
    // Set only after the creation, which reads these same settings. The replies differ from the 5
    // sent below, so a getter returning 10 proves that the value read back won over the argument.
    connected.fake.reply("FrameModifier.GetFieldModifierMinimumValue", "I64[10]");
    connected.fake.reply("FrameModifier.GetFieldModifierInitialValue", "I64[10]");
    modifier->MinimumSet(5);
    std::vector<std::string> expected = {"FrameModifier.SetFieldModifierMinimumValue L[I64[501],I64[5]]"};
    for (const std::string& read : reads("I64[501]", {"InitialValue", "MinimumValue", "MaximumValue"}))
        expected.push_back(read);
    EXPECT_EQ(expected, newRequests());
    EXPECT_EQ(10, modifier->MinimumGet());
    EXPECT_EQ(10, modifier->InitialValueGet());

    // These three setters send one request each with no read after it, and negative or zero
    // arguments pass through unchanged.
    modifier->OffsetSet(-3);
    modifier->LengthSet(0);
    modifier->StepSet(-2);
    EXPECT_EQ((std::vector<std::string>{"FrameModifier.SetFieldModifierOffset L[I64[501],I32[-3]]",
                                        "FrameModifier.SetFieldModifierLength L[I64[501],I32[0]]",
                                        "FrameModifier.SetFieldModifierValueStep L[I64[501],I64[-2]]"}),
              newRequests());
    EXPECT_EQ((std::vector<int64_t>{-3, 0, -2}),
              (std::vector<int64_t>{modifier->OffsetGet(), modifier->LengthGet(), modifier->StepGet()}));

    // A refused set throws before the stored value changes, so the offset is still the -3 from
    // above.
    connected.fake.fail("FrameModifier.SetFieldModifierOffset", {"ConfigError"}, "refused");
    EXPECT_THROW(modifier->OffsetSet(9), API::ConfigError);
    EXPECT_EQ(-3, modifier->OffsetGet());

    // A failing second re-read keeps the first one's value and the old others.
    connected.fake.reply("FrameModifier.GetFieldModifierInitialValue", "I64[40]");
    // The re-reads run initial value, minimum, maximum. The first yields 40, the second throws,
    // and the third is never sent, so the minimum stays 10 and the maximum 65535.
    connected.fake.fail("FrameModifier.GetFieldModifierMinimumValue", {"TechnicalError"}, "down");
    EXPECT_THROW(modifier->InitialValueSet(40), API::TechnicalError);
    EXPECT_EQ(40, modifier->InitialValueGet());
    EXPECT_EQ(10, modifier->MinimumGet());
    EXPECT_EQ(65535, modifier->MaximumGet());
}

TEST_F(FrameFieldModifierTest, AReadFailingAfterTheCreationRemovesTheNewModifierOnTheServer)
{
    connected.fake.fail("FrameModifier.GetFieldModifierMaximumValue", {"TechnicalError"}, "down");
    // Six requests are awaited: the add, the reads of offset, length, minimum and maximum, then
    // the destroy. The failing read is therefore at index 4 and the clean-up at index 5.
    const std::vector<std::string> sent =
        requestsOf([&] { EXPECT_THROW(frame->ModifierFieldRandomAdd(), API::TechnicalError); }, 6);
    ASSERT_EQ(6u, sent.size());
    EXPECT_EQ("FrameModifier.GetFieldModifierMaximumValue L[I64[502]]", sent[4]);
    EXPECT_EQ("FrameModifier.DestroyFieldModifier L[I64[502]]", sent[5]);
    EXPECT_EQ(nullptr, frame->ModifierFieldGet());
}

TEST_F(FrameFieldModifierTest, RemovingTheFrameRemovesItFirstThenItsModifier)
{
    frame->ModifierFieldIncrementalAdd();
    const std::string id = frameId;
    API::Stream* stream = frame->StreamGet();
    EXPECT_EQ(
        (std::vector<std::string>{"Frame.Destroy L[" + id + "]", "FrameModifier.DestroyFieldModifier L[I64[501]]"}),
        requestsOf([&] { stream->FrameDestroy(*frame); }, 2));
}

// Withholds only the two add commands, so the base fixture can still create its stream and frame.
class OldServerFieldModifierTest : public FrameFieldModifierTest {
protected:
    OldServerFieldModifierTest()
        : FrameFieldModifierTest({"FrameModifier.AddIncrementalFieldModifier", "FrameModifier.AddRandomFieldModifier"})
    {
    }
};

TEST_F(OldServerFieldModifierTest, AServerWithoutTheCommandIsRefusedBeforeAnyRequest)
{
    for (auto add : {+[](API::Frame& f) { f.ModifierFieldRandomAdd(); },
                     +[](API::Frame& f) { f.ModifierFieldIncrementalAdd(); }}) {
        try {
            add(*frame);
            ADD_FAILURE() << "accepted";
        } catch (const API::UnsupportedFeature& error) {
            EXPECT_EQ("Frame Field Modifiers", error.getInfo());
        }
    }
    EXPECT_TRUE(newRequests().empty());
    EXPECT_EQ(nullptr, frame->ModifierFieldGet());
}

} // namespace
