#include "ChildObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "CapturedLog.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "TreeNode.h"

namespace {

using Korvanta::Logging::ERROR;
using Korvanta::Logging::TRACE;
using Korvanta::Logging::WARNING;
using pvtest::EventLog;
using pvtest::TreeNode;
using Holder = API::ChildObject<TreeNode>;

const std::string kHolderType = "API::ChildObject<pvtest::TreeNode>";

void ExpectEmpty(const Holder& holder)
{
    pvtest::ExpectThrowMessage<std::runtime_error>([&] { holder.Get(); },
                                                   kHolderType + ": value not set.");
    EXPECT_THROW(holder->Label(), std::runtime_error);
    EXPECT_THROW(*holder, std::runtime_error);
}

TEST(ChildObject, AdoptionInitialisesAndTheLastCopyReleases)
{
    EventLog log;
    TreeNode root(nullptr, "Root", &log);
    {
        Holder holder(new TreeNode(&root, "A", &log));
        EXPECT_EQ(log, (EventLog{"init A"}));
        EXPECT_EQ(holder->Label(), "A");
        EXPECT_EQ(&*holder, holder.Get());
        {
            Holder copy = holder;
            Holder assigned;
            assigned = copy;
        }
        EXPECT_EQ(log, (EventLog{"init A"})) << "copies share the child";
    }
    EXPECT_EQ(log, (EventLog{"init A", "finalize A", "delete A"}));
    EXPECT_TRUE(root.GetMetaDataChildren().empty());
}

TEST(ChildObject, EmptyHolderNamesItsType)
{
    EXPECT_EQ(Holder::TypeName(), kHolderType);
    Holder empty;
    ExpectEmpty(empty);

    EventLog log;
    Holder holder(new TreeNode(nullptr, "A", &log));
    Holder moved(std::move(holder));
    ExpectEmpty(holder);
    EXPECT_EQ(moved->Label(), "A");
    Holder target;
    target = std::move(moved);
    ExpectEmpty(moved);
    EXPECT_EQ(log, (EventLog{"init A"}));
}

TEST(ChildObject, ReassignmentReleasesThePreviousChild)
{
    EventLog log;
    Holder holder(new TreeNode(nullptr, "A", &log));
    holder = Holder(new TreeNode(nullptr, "B", &log));
    EXPECT_EQ(log, (EventLog{"init A", "init B", "finalize A", "delete A"}));
    EXPECT_EQ(holder->Label(), "B");
}

TEST(ChildObject, FailedInitialisationReleasesTheChild)
{
    EventLog log;
    TreeNode root(nullptr, "Root", &log);
    auto* child = new TreeNode(&root, "A", &log);
    child->onInitialize = [] { throw API::ConfigError("bad"); };
    EXPECT_THROW(Holder{child}, API::ConfigError);
    EXPECT_EQ(log, (EventLog{"init A", "finalize A", "delete A"}));
    EXPECT_TRUE(root.GetMetaDataChildren().empty());
}

TEST(ChildObject, NullChildIsRefused)
{
    EXPECT_THROW(Holder(nullptr), API::PrivateExceptions::NullPointerException);
}

TEST(ChildObject, FailingFinalizeIsLoggedAndTheChildStillDeleted)
{
    pvtest::CapturedLog captured(WARNING);
    EventLog log;
    {
        Holder standard(new TreeNode(nullptr, "A", &log));
        standard->onFinalize = [] { throw std::out_of_range("slot 3"); };
        Holder other(new TreeNode(nullptr, "B", &log));
        other->onFinalize = [] { throw 7; };
    }
    EXPECT_EQ(log, (EventLog{"init A", "init B", "finalize B", "delete B", "finalize A", "delete A"}));
    const std::vector<pvtest::CapturedLog::Line> expected = {
        {ERROR, kHolderType + ": Caught unknown exception during finalize."},
        {WARNING, kHolderType + ": Caught std::out_of_range(slot 3) during finalize"},
    };
    EXPECT_EQ(captured.lines(), expected);
}

TEST(ChildObject, FinalizingLineOnlyAtTrace)
{
    {
        pvtest::CapturedLog captured(WARNING);
        Holder holder(new TreeNode(nullptr, "A"));
        holder = Holder();
        EXPECT_TRUE(captured.lines().empty());
    }
    pvtest::CapturedLog captured(TRACE);
    Holder holder(new TreeNode(nullptr, "A"));
    holder = Holder();
    const std::vector<pvtest::CapturedLog::Line> expected = {{TRACE, "Finalizing " + kHolderType}};
    EXPECT_EQ(captured.lines(), expected);
}

}  // namespace
