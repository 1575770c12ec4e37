#include "AbstractObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "Exception.h"
#include "MetaData.h"
#include "TreeNode.h"

namespace {

using pvtest::EventLog;
using pvtest::TreeNode;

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

TEST(AbstractObject, DescribesAnObjectWithoutAttributesInTwoLines)
{
    TreeNode stream(nullptr, "Stream");
    EXPECT_EQ(stream.DescriptionGet(API::DescriptionFormat_PlainText), "Stream: {\n}\n");
}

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

TEST(AbstractObject, RefreshRejectsAChildThatIsNoApiObject)
{
    TreeNode root(nullptr, "Root");
    API::MetaData plain(&root, "Plain");
    EXPECT_THROW(root.Refresh(), std::bad_cast);
}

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

}  // namespace
