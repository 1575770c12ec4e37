/*
 * Checks how a tree of API objects is refreshed, described and searched for parents, and what
 * happens when other calls run inside its waits. The first tests build small trees of TreeNode
 * objects without a server; an event log or a counter shows the order of the refreshes. The later
 * ones use a fake server: an action runs while a call waits for a named command, and the test then
 * compares the commands sent, the children left and the text. A setup reads off or skips its own
 * requests before a test counts commands.
 */
#include "AbstractObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "ActionInWait.h"
#include "Exception.h"
#include "Frame.h"
#include "MetaData.h"
#include "Packetvane.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvanePortResultSnapshot.h"
#include "PacketvaneServer.h"
#include "ReentrantCall.h"
#include "Stream.h"
#include "TrafficServerSetup.h"
#include "TreeNode.h"
#include "WaitInterruption.h"

namespace {

using pvtest::EventLog;
using pvtest::TreeNode;

// B is registered before A, yet A is printed first: attributes come out sorted by name, not in
// order of registration. Child objects follow the attributes, each level indented by two more
// spaces, and an empty string appears as "(empty)" so that its line is not blank after the colon.
TEST(AbstractObject, DescribesTheSevenLineExample)
{
    TreeNode stream(nullptr, "Stream");
    stream.RegisterAttribute("B", [] { return std::string(); });
    stream.RegisterAttribute("A", [] { return 1; });
    TreeNode frame(&stream, "Frame");
    frame.RegisterAttribute("Size", [] { return 60; });

    EXPECT_EQ(stream.DescriptionGet(),
              "Stream: {\n"
              "  A: 1\n"
              "  B: (empty)\n"
              "  Frame: {\n"
              "    Size: 60\n"
              "  }\n"
              "}\n");
}

// The braces keep their own lines even with nothing between them, and the plain-text format is
// passed explicitly here where other tests rely on the default.
TEST(AbstractObject, DescribesAnObjectWithoutAttributesInTwoLines)
{
    TreeNode stream(nullptr, "Stream");
    EXPECT_EQ(stream.DescriptionGet(API::DescriptionFormat_PlainText), "Stream: {\n}\n");
}

// An attribute whose getter throws costs only its own line: CounterUnavailable becomes
// "(unavailable)", another API error its text in brackets, and the attributes after it are still
// printed. The names "Zeta" and "alpha" pin the sort order as case-sensitive, with capitals before
// small letters. An empty list reads "(empty)" like an empty string, and false reads 0.
TEST(AbstractObject, DescriptionShowsFailingAttributesAndGoesOn)
{
    TreeNode stream(nullptr, "Stream");
    stream.RegisterAttribute("Alpha", [] { return std::vector<long long>{1, 2, 3}; });
    stream.RegisterAttribute("Rx", []() -> int { throw API::PrivateExceptions::CounterUnavailable("Rx"); });
    stream.RegisterAttribute("Tx", []() -> int { throw API::ConfigError(-3); });
    stream.RegisterAttribute("alpha", [] { return std::vector<std::string>(); });
    stream.RegisterAttribute("Zeta", [] { return false; });

    EXPECT_EQ(stream.DescriptionGet(),
              "Stream: {\n"
              "  Alpha: 1, 2, 3\n"
              "  Rx: (unavailable)\n"
              "  Tx: (Error: Config error: -3)\n"
              "  Zeta: 0\n"
              "  alpha: (empty)\n"
              "}\n");
}

// The walk is depth first: Inner, a grandchild, is refreshed before Second, which is a direct
// child of the root. A parent can thus fetch data that its children's refresh relies on.
TEST(AbstractObject, RefreshWalksParentsBeforeChildren)
{
    EventLog log;
    TreeNode root(nullptr, "Root", &log);
    TreeNode first(&root, "First", &log);
    TreeNode inner(&first, "Inner", &log);
    TreeNode second(&root, "Second", &log);
    root.Refresh();
    EXPECT_EQ(log, (EventLog{"refresh Root", "refresh First", "refresh Inner", "refresh Second"}));
}

// A failing refresh is treated differently from a failing attribute: the error leaves
// DescriptionGet instead of being printed. Second is missing from the log because the walk stops
// at First, so siblings after the failure keep their old state.
TEST(AbstractObject, RefreshFailureEndsTheWalkAndTheDescription)
{
    EventLog log;
    TreeNode root(nullptr, "Root", &log);
    TreeNode first(&root, "First", &log);
    TreeNode second(&root, "Second", &log);
    first.onRefresh = [] { throw std::runtime_error("server gone"); };
    EXPECT_THROW(root.DescriptionGet(), std::runtime_error);
    EXPECT_EQ(log, (EventLog{"refresh Root", "refresh First"}));
}

// The tree accepts a plain MetaData as a child, so the mismatch shows only when the walk reaches
// it, as std::bad_cast rather than a silent skip.
TEST(AbstractObject, RefreshRejectsAChildThatIsNoApiObject)
{
    TreeNode root(nullptr, "Root");
    API::MetaData plain(&root, "Plain");
    EXPECT_THROW(root.Refresh(), std::bad_cast);
}

// The root prints "Fetched: 1" ahead of its child's block, so the child's refresh must have run
// before the root's first attribute was read. One refresh makes fetched 1 and value 1 * 10 = 10; a
// second refresh in the same description would show 2 and 20.
TEST(AbstractObject, DescriptionRefreshesTheSubtreeFirst)
{
    TreeNode root(nullptr, "Result");
    TreeNode sample(&root, "Sample");
    int fetched = 0;
    int value = 0;
    sample.onRefresh = [&] { value = ++fetched * 10; };
    sample.RegisterAttribute("Value", [&] { return value; });
    root.RegisterAttribute("Fetched", [&] { return fetched; });

    EXPECT_EQ(root.DescriptionGet(),
              "Result: {\n"
              "  Fetched: 1\n"
              "  Sample: {\n"
              "    Value: 10\n"
              "  }\n"
              "}\n");
}

// The parent comes back only if it is an API object itself: underPlain hangs below a plain
// MetaData with nothing above it and so gets null. The const overload must give the same answer as
// the other one.
TEST(AbstractObject, ParentIsTheNextApiObjectUp)
{
    TreeNode root(nullptr, "Root");
    pvtest::OtherNode child(root, "Child");
    API::MetaData plain(nullptr, "Plain");
    TreeNode underPlain(nullptr, "UnderPlain");
    plain.RegisterChild(&underPlain);

    EXPECT_EQ(root.ParentGet(), nullptr);
    EXPECT_EQ(child.ParentGet(), &root);
    const pvtest::OtherNode& constChild = child;
    EXPECT_EQ(constChild.ParentGet(), &root);
    EXPECT_EQ(underPlain.ParentGet(), nullptr);
    plain.UnregisterChild(&underPlain);
}

// What runs inside a wait (a script's signal handler) may not add children to the node whose
// children are being walked: the addition is refused, and the walk prints or refreshes each of
// the port's children (its history, a stream and its snapshot) once. It may still destroy
// objects elsewhere, which ends the walk.
namespace GrowingWalk {

constexpr int kAdded = 100;

/// How often `text` holds `part`.
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search resumes behind each match, so overlapping matches count once: "aa" occurs twice
    // in "aaaa", not three times. `part` must not be empty, since the position would then stop
    // advancing.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A port with one child of each kind that a walk visits: a history, a stream and a snapshot. The
// tests expect each of them once, so a stream added here changes their expected counts.
struct PortWithResults {
    PortWithResults() : connected(pvtest::TwoTrunksAndNonTrunk())
    {
        port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        port->ResultHistoryGet();
        port->TxStreamAdd();
        port->ResultGet();
    }
    // Counts the log entries from index `from` on that equal the command exactly. With `from` at 0
    // the requests of the constructor count too, so a test that wants only its own moves it to the
    // log's size first.
    std::size_t logged(const std::string& command)
    {
        std::size_t count = 0;
        for (const std::string& logged : connected.fake.loggedCommands(from))
            count += logged == command ? 1 : 0;
        return count;
    }
    /// Adds kAdded streams to the port; the first refused addition throws and ends it.
    void addStreams()
    {
        for (int i = 0; i < kAdded; ++i)
            port->TxStreamAdd();
    }

    pvtest::ConnectedServer connected;
    API::PacketvanePort* port = nullptr;
    std::size_t from = 0;
};

} // namespace GrowingWalk

// A refresh or a description changes what every object below its node holds: a wait of one of
// them refuses it before its first request, and the waiting call ends as it would have alone.
namespace WalkBelowAWait {

/// A port whose snapshot comes first among its children, then a stream with its snapshot and a
/// frame: a walk from the port or above asks for the port's counters before it reaches the frame.
struct PortAboveAFrame {
    PortAboveAFrame() : connected(pvtest::TwoTrunksAndNonTrunk())
    {
        port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        portResult = port->ResultGet();
        stream = port->TxStreamAdd();
        stream->ResultGet();
        frame = stream->FrameAdd();
        // Reads off the requests made while building the tree, so that a later newCommands() holds
        // only what the test itself causes.
        connected.newRequests();
    }

    pvtest::ConnectedServer connected;
    API::PacketvanePort* port = nullptr;
    API::PacketvanePortResultSnapshot* portResult = nullptr;
    API::Stream* stream = nullptr;
    API::Frame* frame = nullptr;
};

} // namespace WalkBelowAWait

// Each of the four nodes lies above the frame, and each is tried with both walks, which gives
// eight runs. The walk starts while BytesSet waits for its reply; it must be refused, and BytesSet
// must still finish normally.
TEST(AbstractObject, ARefreshOrADescriptionDuringAWaitBelowItIsRefusedBeforeItsFirstRequest)
{
    using WalkBelowAWait::PortAboveAFrame;
    // The nodes are given as functions because every run builds a new setup, whose objects exist
    // only inside the loop.
    const struct {
        const char* name;
        std::function<API::AbstractObject&(PortAboveAFrame&)> node;
    } nodes[] = {
        {"the root", [](PortAboveAFrame&) -> API::AbstractObject& { return *API::Packetvane::InstanceGet(); }},
        {"the server", [](PortAboveAFrame& setup) -> API::AbstractObject& { return *setup.connected.server; }},
        {"the port", [](PortAboveAFrame& setup) -> API::AbstractObject& { return *setup.port; }},
        {"the stream", [](PortAboveAFrame& setup) -> API::AbstractObject& { return *setup.stream; }},
    };
    const struct {
        const char* name;
        std::function<void(API::AbstractObject&)> walk;
    } walks[] = {
        {"Refresh", [](API::AbstractObject& node) { node.Refresh(); }},
        {"DescriptionGet", [](API::AbstractObject& node) { node.DescriptionGet(); }},
    };
    for (const auto& n : nodes) {
        for (const auto& w : walks) {
            SCOPED_TRACE(std::string(w.name) + " of " + n.name);
            PortAboveAFrame setup;
            // Taken before the walk: a changed timestamp afterwards would mean that the walk had
            // refreshed the port's snapshot before it was refused.
            const int64_t portRead = setup.portResult->RefreshTimestampGet();
            bool refused = false;
            EXPECT_NO_THROW(refused = pvtest::RefusedInWait(
                                setup.connected.fake, "Frame.SetBytes", [&setup] { setup.frame->BytesSet("0a0b"); },
                                [&] { w.walk(n.node(setup)); }));
            EXPECT_TRUE(refused);
            // The frame's own command stands alone, so the refused walk sent nothing, not even for
            // the snapshot that it would reach before the frame.
            EXPECT_EQ(std::vector<std::string>{"Frame.SetBytes"}, setup.connected.newCommands());
            EXPECT_EQ("0a0b", setup.frame->BytesGet());
            EXPECT_EQ(portRead, setup.portResult->RefreshTimestampGet());
        }
    }
}

// The additions are tried while the description waits for a reply about the history, with the walk
// over the port's children under way. The stream count of 1 shows that not even the first of the
// attempted additions got through, and each child's heading must appear once in the text.
TEST(AbstractObject, ChildrenAddedDuringADescriptionsWaitsAreRefused)
{
    GrowingWalk::PortWithResults setup;
    std::string text;
    // The history's attributes ask the server for its sampling settings.
    EXPECT_TRUE(pvtest::RefusedInWait(
        setup.connected.fake, "Port.GetIntervalDuration", [&] { text = setup.port->DescriptionGet(); },
        [&setup] { setup.addStreams(); }));
    EXPECT_EQ(setup.port->TxStreamGet().size(), 1u);
    EXPECT_EQ(GrowingWalk::Occurrences(text, "PacketvanePortResultHistory: {\n"), 1u);
    EXPECT_EQ(GrowingWalk::Occurrences(text, "PacketvanePortResultSnapshot: {\n"), 1u);
    EXPECT_EQ(GrowingWalk::Occurrences(text, "Stream: {\n"), 1u);
    // Covers a heading without a name both at the start of a line and behind indentation.
    EXPECT_EQ(GrowingWalk::Occurrences(text, "\n: {\n") + GrowingWalk::Occurrences(text, " : {\n"), 0u)
        << "a nameless node";
}

// The same attempt during a refresh. The log is read from its current end, so the counter requests
// made while the results were set up do not add to the expected single request for each.
TEST(AbstractObject, ChildrenAddedDuringARefreshsWaitsAreRefused)
{
    GrowingWalk::PortWithResults setup;
    setup.from = setup.connected.fake.log().size();
    EXPECT_TRUE(pvtest::RefusedInWait(
        setup.connected.fake, "Port.GetHistoryCounters", [&setup] { setup.port->Refresh(); },
        [&setup] { setup.addStreams(); }));
    EXPECT_EQ(setup.port->TxStreamGet().size(), 1u);
    EXPECT_EQ(setup.logged("Port.GetHistoryCounters"), 1u);
    EXPECT_EQ(setup.logged("Port.GetCounters"), 1u);
}

TEST(AbstractObject, AnObjectDestroyedElsewhereDuringADescriptionsWaitLeavesTheDescriptionWhole)
{
    // The other port lies outside the subtree described: its teardown during the description's
    // wait leaves the description alone, while a removal below the port described is refused.
    GrowingWalk::PortWithResults setup;
    API::PacketvanePort* other = setup.connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    API::Stream* stream = setup.port->TxStreamGet().front();
    bool refused = false;
    // The action catches the refused removal itself; if ReentrantCall left it, PortDestroy would
    // not run and the second half of the case would go untested.
    pvtest::ActionInWait action(setup.connected.fake, "Port.GetIntervalDuration", [&] {
        try {
            setup.port->TxStreamRemove(*stream);
        } catch (const API::ReentrantCall&) {
            refused = true;
        }
        setup.connected.server->PortDestroy(*other);
    });
    std::string text;
    EXPECT_NO_THROW(text = setup.port->DescriptionGet());
    EXPECT_TRUE(action.succeeded());
    EXPECT_TRUE(refused) << "a child of the port described";
    EXPECT_NE(std::string::npos, text.find("Stream")) << text;
    EXPECT_EQ(1u, setup.port->TxStreamGet().size());
    // Two ports existed before the call, so one left means that the destruction inside the wait
    // took effect, while the stream of the described port is still there.
    EXPECT_EQ(1u, setup.connected.server->PortGet().size());
}

}  // namespace
