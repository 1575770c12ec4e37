/*
 * Checks that releasing several child holders empties them in the order of the arguments, a list
 * from its last child to its first, and goes on until children added meanwhile are gone too. The
 * tree nodes write their init, finalize and delete events to a shared log, which the tests compare
 * with the expected sequence.
 */
#include "ReleaseInOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildObject.h"
#include "ChildObjects.h"
#include "TreeNode.h"

namespace {

using pvtest::EventLog;
using pvtest::TreeNode;

/// An owner's holders: a slot, a list and a second slot, released in that order.
struct Holders {
    explicit Holders(EventLog& events) : log(events) {}

    TreeNode* make(const char* name) { return new TreeNode(&node, name, &log); }

    EventLog& log;
    // Declared before the holders and so destroyed after them: the children they hold name this
    // node as their parent.
    TreeNode node{nullptr, "Owner"};
    API::ChildObject<TreeNode> first;
    API::ChildObjects<TreeNode> list;
    API::ChildObject<TreeNode> last;
};

TEST(ReleaseInOrder, ReleasesTheHoldersInTheOrderGivenEachListLastFirst)
{
    EventLog log;
    Holders owner(log);
    owner.first = API::ChildObject<TreeNode>(owner.make("A"));
    owner.list.Add(owner.make("B1"));
    owner.list.Add(owner.make("B2"));
    owner.last = API::ChildObject<TreeNode>(owner.make("C"));
    // Drops the init events of the setup, so that the comparison covers the release alone.
    log.clear();
    API::Detail::ReleaseInOrder(owner.first, owner.list, owner.last);
    EXPECT_EQ(log, (EventLog{"finalize A", "delete A", "finalize B2", "delete B2", "finalize B1", "delete B1",
                             "finalize C", "delete C"}));
    EXPECT_TRUE(owner.first.Empty());
    EXPECT_TRUE(owner.last.Empty());
    EXPECT_TRUE(owner.node.GetMetaDataChildren().empty());
}

TEST(ReleaseInOrder, WhatAChildAddsWhileItGoesGoesTooInTheSameOrder)
{
    EventLog log;
    Holders owner(log);
    owner.list.Add(owner.make("B"));
    owner.last = API::ChildObject<TreeNode>(owner.make("C"));
    TreeNode* added = nullptr;
    // While C goes, children are added to a holder released already and to C's own slot.
    owner.last.Get()->onFinalize = [&owner, &added] {
        // The list has been emptied by then, so B' goes only if the holders are visited again
        // after C.
        owner.list.Add(owner.make("B'"));
        added = owner.make("C'");
        owner.last = API::ChildObject<TreeNode>(added);
    };
    log.clear();
    API::Detail::ReleaseInOrder(owner.first, owner.list, owner.last);
    EXPECT_EQ(log, (EventLog{"finalize B", "delete B", "finalize C", "init B'", "init C'", "delete C",
                             "finalize B'", "delete B'", "finalize C'", "delete C'"}));
    // Shows that the callback ran. C' is deleted by now, so the pointer must not be followed.
    EXPECT_NE(added, nullptr);
    EXPECT_TRUE(owner.last.Empty());
    EXPECT_EQ(owner.list.Size(), 0u);
}

}  // namespace
