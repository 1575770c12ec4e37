/*
 * Tests a list that owns its children: adding a child initialises it, and releasing one finalises
 * and then deletes it. The nodes write these events to a shared log, so a test reads the order of
 * release from the log and the survivors from the list. Hooks on a node's initialise and finalise
 * steps throw or change the list in the middle of an operation. The log and the root node are
 * created before the list, because the children still use both while they are released.
 */
#include "ChildObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Exception.h"
#include "TreeNode.h"
#include "WaitInterruption.h"

namespace {

using pvtest::EventLog;
using pvtest::TreeNode;
using List = API::ChildObjects<TreeNode>;

/// A parent with three adopted children A, B and C.
class ThreeChildren : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C"}) {
            children[count++] = list->Add(new TreeNode(&root, name, &log));
        }
        // Drops the three init events, so that a test compares only the events it causes itself.
        log.clear();
    }

    EventLog log;
    TreeNode root{nullptr, "Root"};
    // Held by pointer so that a test can destroy the list early, while the log and the root still
    // live.
    std::unique_ptr<List> list = std::make_unique<List>();
    // These pointers do not own the nodes. An entry dangles once the list has released its child.
    TreeNode* children[3] = {};
    int count = 0;
};

TEST_F(ThreeChildren, DestroyingTheListReleasesLastFirst)
{
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[1], children[2]}));
    EXPECT_EQ(list->Back(), children[2]);
    list.reset();
    // Each child is finalised and deleted before the one added earlier is touched, so a later
    // child can still rely on the earlier ones while it goes.
    EXPECT_EQ(log, (EventLog{"finalize C", "delete C", "finalize B", "delete B", "finalize A",
                             "delete A"}));
    EXPECT_TRUE(root.GetMetaDataChildren().empty());
}

TEST_F(ThreeChildren, ClearReleasesLastFirst)
{
    list->Clear();
    EXPECT_EQ(log, (EventLog{"finalize C", "delete C", "finalize B", "delete B", "finalize A",
                             "delete A"}));
    EXPECT_TRUE(list->Get().empty());
}

TEST_F(ThreeChildren, RemovingTheMiddleReleasesOnlyIt)
{
    list->Remove(*children[1]);
    EXPECT_EQ(log, (EventLog{"finalize B", "delete B"}));
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[2]}));
}

TEST_F(ThreeChildren, RemovingAStrangerChangesNothing)
{
    // The stranger has the same parent but was never added, and it lives on the stack, so the list
    // must not delete it.
    TreeNode stranger(&root, "Stranger", &log);
    list->Remove(stranger);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[1], children[2]}));
}

TEST_F(ThreeChildren, FinalizeSeesAConsistentList)
{
    std::vector<TreeNode*> seen;
    // The hook reads the list in the middle of the removal. B is taken off the list before its
    // finalise step runs, so the hook finds A and C and no half-released child.
    children[1]->onFinalize = [&] { seen = list->Get(); };
    list->Remove(*children[1]);
    EXPECT_EQ(seen, (std::vector<TreeNode*>{children[0], children[2]}));
}

TEST_F(ThreeChildren, FailingFinalizeIsSwallowedAndTheChildDeleted)
{
    // The exception stops inside the list and the delete still follows, so a failing finalise step
    // does not leak the child.
    children[2]->onFinalize = [] { throw std::runtime_error("server gone"); };
    EXPECT_NO_THROW(list->Remove(*children[2]));
    EXPECT_EQ(log, (EventLog{"finalize C", "delete C"}));
    EXPECT_EQ(list->Back(), children[1]);
}

TEST_F(ThreeChildren, FailedInitialisationLeavesTheListUnchanged)
{
    auto* failing = new TreeNode(&root, "D", &log);
    failing->onInitialize = [] { throw API::ConfigError("no"); };
    EXPECT_THROW(list->Add(failing), API::ConfigError);
    // Add() owns the node from the call on: when the initialisation throws, the node is finalised
    // and deleted before the error reaches the caller, who must not delete it again.
    EXPECT_EQ(log, (EventLog{"init D", "finalize D", "delete D"}));
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[1], children[2]}));
}

TEST_F(ThreeChildren, ASetUpCutShortIsListedByTheAddThatKeepsSetUps)
{
    // An Initialize() that a wait check cut short came after its request went out: the add that
    // keeps set-ups lists the child and passes the interruption on; the plain add releases it.
    const auto cutShort = [] { throw Korvanta::RPC::WaitInterruption::Interrupted(); };
    auto* kept = new TreeNode(&root, "D", &log);
    kept->onInitialize = cutShort;
    // D is listed although the call throws, so its pointer stays valid. The caller gets no return
    // value and finds the child through the list.
    EXPECT_THROW(list->AddKeepingSetUp(kept), Korvanta::RPC::WaitInterruption::Interrupted);
    auto* released = new TreeNode(&root, "E", &log);
    released->onInitialize = cutShort;
    EXPECT_THROW(list->Add(released), Korvanta::RPC::WaitInterruption::Interrupted);
    EXPECT_EQ(log, (EventLog{"init D", "init E", "finalize E", "delete E"}));
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[1], children[2], kept}));

    // Other errors are not treated as an interruption: after a ConfigError this add does not list
    // the child either.
    auto* failing = new TreeNode(&root, "F", &log);
    failing->onInitialize = [] { throw API::ConfigError("no"); };
    EXPECT_THROW(list->AddKeepingSetUp(failing), API::ConfigError);
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[1], children[2], kept}));
}

TEST_F(ThreeChildren, DropRefusedReleasesTheChildrenItNamesAndKeepsTheOrder)
{
    // A child kept on a set-up cut short that the server refused later goes as a removal goes.
    auto* kept = new TreeNode(&root, "D", &log);
    kept->onInitialize = [] { throw Korvanta::RPC::WaitInterruption::Interrupted(); };
    EXPECT_THROW(list->AddKeepingSetUp(kept), Korvanta::RPC::WaitInterruption::Interrupted);
    log.clear();
    // The predicate gets a reference to the listed child, so children can be matched by address. B
    // goes before D: refused children are released in list order, while Clear() starts with the
    // last.
    list->DropRefused([&](const TreeNode& child) { return &child == kept || &child == children[1]; });
    EXPECT_EQ(log, (EventLog{"finalize B", "delete B", "finalize D", "delete D"}));
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[2]}));
    log.clear();
    list->DropRefused([](const TreeNode&) { return false; });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(list->Back(), children[2]);
}

TEST_F(ThreeChildren, MovingTakesTheElements)
{
    List other(std::move(*list));
    EXPECT_TRUE(list->Get().empty());
    EXPECT_EQ(other.Get().size(), 3u);
    List target;
    target.Add(new TreeNode(&root, "E", &log));
    target = std::move(other);
    // Move assignment releases what the target held, here E. The three moved children log nothing,
    // since ownership passes without a finalise or a new initialise.
    EXPECT_EQ(log, (EventLog{"init E", "finalize E", "delete E"}));
    EXPECT_EQ(target.Get(), (std::vector<TreeNode*>{children[0], children[1], children[2]}));
}

/// The indexes 0 .. n-1 in creation order, in reverse, and shuffled.
std::vector<std::vector<std::size_t>> RemovalOrders(std::size_t n)
{
    // For n = 3 the first two orders are 0, 1, 2 and 2, 1, 0.
    std::vector<std::size_t> creation(n);
    for (std::size_t i = 0; i < n; ++i) {
        creation[i] = i;
    }
    std::vector<std::size_t> reverse(creation.rbegin(), creation.rend());
    std::vector<std::size_t> shuffled = creation;
    // The fixed seed gives the same shuffle on each run with the same standard library, so a
    // failure can be repeated.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    return {creation, reverse, shuffled};
}

TEST(ChildObjects, RemovalsInAnyOrderLeaveTheOthersInCreationOrder)
{
    constexpr std::size_t kCount = 40;
    for (const std::vector<std::size_t>& order : RemovalOrders(kCount)) {
        EventLog log;
        TreeNode root{nullptr, "Root"};
        List list;
        std::vector<TreeNode*> children;
        for (std::size_t i = 0; i < kCount; ++i) {
            children.push_back(list.Add(new TreeNode(&root, std::to_string(i), &log)));
        }
        // A second list whose child sits at the same place as the first one's is a stranger.
        List other;
        TreeNode* foreign = other.Add(new TreeNode(&root, "foreign", &log));
        log.clear();
        // A plain vector serves as the model: each removal is repeated on it, and the list must
        // then agree in content, size, index and last child.
        std::vector<TreeNode*> left = children;
        for (std::size_t index : order) {
            list.Remove(*foreign);
            list.Remove(*children[index]);
            list.Remove(*children[index]);  // gone already
            EXPECT_EQ(log, (EventLog{"finalize " + std::to_string(index), "delete " + std::to_string(index)}));
            log.clear();
            left.erase(std::find(left.begin(), left.end(), children[index]));
            ASSERT_EQ(list.Get(), left);
            ASSERT_EQ(list.Size(), left.size());
            for (std::size_t i = 0; i < left.size(); ++i) {
                ASSERT_EQ(list.At(i), left[i]);
            }
            // The index equal to the size is the first invalid one. After the first removal 39
            // children are left, so At(39), valid until then, must throw.
            EXPECT_THROW(list.At(left.size()), API::PrivateExceptions::OutOfRange);
            if (!left.empty()) {
                EXPECT_EQ(list.Back(), left.back());
            }
            // The root keeps its children in creation order as well. The foreign child was created
            // after the forty others, so it stays last.
            std::vector<API::MetaData*> listed(left.begin(), left.end());
            listed.push_back(foreign);
            EXPECT_EQ(root.GetMetaDataChildren(), listed);
        }
        EXPECT_THROW(list.Back(), API::PrivateExceptions::OutOfRange);
        EXPECT_EQ(other.Get(), std::vector<TreeNode*>{foreign});
    }
}

TEST(ChildObjects, AfterRemovalsTheRestIsStillReleasedLastFirst)
{
    EventLog log;
    TreeNode root{nullptr, "Root"};
    {
        List list;
        std::vector<TreeNode*> children;
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            children.push_back(list.Add(new TreeNode(&root, name, &log)));
        }
        list.Remove(*children[1]);
        list.Remove(*children[3]);
        List moved(std::move(list));
        // A finaliser that removes a sibling from the list being cleared.
        children[2]->onFinalize = [&] { moved.Remove(*children[0]); };
        log.clear();
        moved.Add(new TreeNode(&root, "F", &log));
        // F goes behind E and not into the place of B or D, so creation order survives removals
        // followed by a move.
        EXPECT_EQ(moved.Get(), (std::vector<TreeNode*>{children[0], children[2], children[4], moved.Back()}));
        // At the closing brace the moved-to list is destroyed first, being declared last, so C's
        // hook can still reach the vector of children.
        log.clear();
    }
    // A's events lie inside C's, because C's hook removes A while the list is being destroyed. A
    // is off the list by then and is not released a second time.
    EXPECT_EQ(log, (EventLog{"finalize F", "delete F", "finalize E", "delete E", "finalize C", "finalize A",
                             "delete A", "delete C"}));
    EXPECT_TRUE(root.GetMetaDataChildren().empty());
}

TEST(ChildObjects, AChildReleasedByClearSeesTheRestAndWhatItAdds)
{
    EventLog log;
    TreeNode root{nullptr, "Root"};
    List list;
    std::vector<TreeNode*> children;
    for (const char* name : {"A", "B", "C", "D"}) {
        children.push_back(list.Add(new TreeNode(&root, name, &log)));
    }
    // C's place is freed, and D is the last child: while D goes, B is the last one.
    list.Remove(*children[2]);
    std::vector<TreeNode*> lastSeen;
    children[3]->onFinalize = [&] { lastSeen.push_back(list.Back()); };
    // While B goes, a child is added (as a script's handler may do during a wait); it goes next.
    children[1]->onFinalize = [&] { lastSeen.push_back(list.Add(new TreeNode(&root, "E", &log))); };
    log.clear();
    // Clear() goes on until the list is empty and does not work through a fixed set, so a child
    // added on the way is released too.
    list.Clear();
    EXPECT_EQ(lastSeen, (std::vector<TreeNode*>{children[1], lastSeen.back()}));
    // E is added by B's hook, hence its init between B's finalize and delete. It is appended
    // behind A and therefore goes before A.
    EXPECT_EQ(log, (EventLog{"finalize D", "delete D", "finalize B", "init E", "delete B", "finalize E",
                             "delete E", "finalize A", "delete A"}));
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_TRUE(root.GetMetaDataChildren().empty());
}

TEST(ChildObjects, EmptyList)
{
    // Get() and Size() have a valid answer for an empty list, while Back() and At() have no child
    // to return and throw.
    List list;
    EXPECT_TRUE(list.Get().empty());
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_THROW(list.Back(), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(list.At(0), API::PrivateExceptions::OutOfRange);
}

}  // namespace
