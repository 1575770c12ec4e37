#include "ChildObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>

#include "Exception.h"
#include "TreeNode.h"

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
        log.clear();
    }

    EventLog log;
    TreeNode root{nullptr, "Root"};
    std::unique_ptr<List> list = std::make_unique<List>();
    TreeNode* children[3] = {};
    int count = 0;
};

TEST_F(ThreeChildren, DestroyingTheListReleasesLastFirst)
{
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[1], children[2]}));
    EXPECT_EQ(list->Back(), children[2]);
    list.reset();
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
    TreeNode stranger(&root, "Stranger", &log);
    list->Remove(stranger);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[1], children[2]}));
}

TEST_F(ThreeChildren, FinalizeSeesAConsistentList)
{
    std::vector<TreeNode*> seen;
    children[1]->onFinalize = [&] { seen = list->Get(); };
    list->Remove(*children[1]);
    EXPECT_EQ(seen, (std::vector<TreeNode*>{children[0], children[2]}));
}

TEST_F(ThreeChildren, FailingFinalizeIsSwallowedAndTheChildDeleted)
{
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
    EXPECT_EQ(log, (EventLog{"init D", "finalize D", "delete D"}));
    EXPECT_EQ(list->Get(), (std::vector<TreeNode*>{children[0], children[1], children[2]}));
}

TEST_F(ThreeChildren, MovingTakesTheElements)
{
    List other(std::move(*list));
    EXPECT_TRUE(list->Get().empty());
    EXPECT_EQ(other.Get().size(), 3u);
    List target;
    target.Add(new TreeNode(&root, "E", &log));
    target = std::move(other);
    EXPECT_EQ(log, (EventLog{"init E", "finalize E", "delete E"}));
    EXPECT_EQ(target.Get(), (std::vector<TreeNode*>{children[0], children[1], children[2]}));
}

TEST(ChildObjects, EmptyList)
{
    List list;
    EXPECT_TRUE(list.Get().empty());
    EXPECT_THROW(list.Back(), API::PrivateExceptions::OutOfRange);
}

}  // namespace
