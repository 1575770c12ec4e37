#include "ChildObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ActionInWait.h"
#include "CapturedLog.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "ICMPProtocol.h"
#include "IPv4Configuration.h"
#include "Packetvane.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "TrafficServerSetup.h"
#include "TreeNode.h"
#include "WaitInterruption.h"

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

/// A node that holds one child of its own, as a node built with its first result does.
class HoldingNode : public TreeNode {
public:
    using TreeNode::TreeNode;
    Holder below;
};

// A child whose Initialize() waits is cut off from the objects above it when one of them dies
// meanwhile (a script's signal handler removed it): its adoption deletes it, and what it built
// below itself, without a Finalize(), which would reach for a server through what died. Other
// deaths leave the release as it was.
TEST(ChildObject, AChildCutOffFromTheObjectsAboveItDuringItsInitializeIsDeletedWithoutItsFinalize)
{
    const struct {
        const char* dies;
        EventLog released;
    } cases[] = {
        {"P", {"delete B", "delete A"}},
        {"Root", {"delete B", "delete A"}},
        {"Beside", {"finalize A", "finalize B", "delete B", "delete A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dies);
        EventLog log;
        auto* root = new TreeNode(nullptr, "Root", &log);
        // Neither is held by the root: each outlives the root's death, left without a parent.
        auto* parent = new TreeNode(root, "P", &log);
        auto* beside = new TreeNode(root, "Beside", &log);
        auto* child = new HoldingNode(parent, "A", &log);
        child->onFinalize = [child] { child->below = Holder(); };
        child->onInitialize = [&] {
            child->below = Holder(new TreeNode(child, "B", &log));
            const std::string dies = c.dies;
            TreeNode*& dying = dies == "P" ? parent : dies == "Root" ? root : beside;
            delete std::exchange(dying, nullptr);
            throw Korvanta::RPC::WaitInterruption::Interrupted(true);
        };
        EXPECT_THROW(Holder{child}, Korvanta::RPC::WaitInterruption::Interrupted);
        EventLog expected{"init A", "init B", std::string("delete ") + c.dies};
        expected.insert(expected.end(), c.released.begin(), c.released.end());
        EXPECT_EQ(log, expected);
        for (TreeNode* left : {parent, beside, root})
            delete left;
    }
}

// The same with a server object whose first setting waits (an ICMP session added to a port): the
// server, or the port, goes during the wait. The call ends with objects gone, and the session
// sends no Destroy, through a connection that is gone or to a server that still lives.
TEST(ChildObject, AServerObjectCutOffDuringItsFirstSettingSendsNothingAndTheCallEndsWithObjectsGone)
{
    for (const bool wholeServer : {true, false}) {
        SCOPED_TRACE(wholeServer ? "the server is removed" : "the port is destroyed");
        pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
        API::PacketvanePort* port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        port->Layer2EthIISet();
        API::ICMPProtocol* icmp = port->Layer3IPv4Set()->ProtocolIcmpGet();
        connected.newRequests();
        pvtest::ActionInWait action(connected.fake, "ICMPv4.SetDataSize", [&] {
            if (wholeServer) {
                API::Packetvane::InstanceGet()->ServerRemove(*connected.server);
                connected.server = nullptr;
            } else {
                connected.server->PortDestroy(*port);
            }
        });
        EXPECT_EQ(pvtest::CallEnd::ObjectsGone, pvtest::EndOf([icmp] { icmp->SessionAdd(); }));
        EXPECT_TRUE(action.succeeded());
        if (wholeServer)
            continue;
        // The server still serves, and heard nothing of the session after its port's removal.
        EXPECT_TRUE(connected.server->PortGet().empty());
        EXPECT_NO_THROW(connected.server->InterfaceGetByName("trunk-1-1")->PortCreate()->MDLGet());
        const std::vector<std::string> sent = connected.newCommands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "ICMPv4.DestroySession"), 0);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "Port.Destroy"), 1);
    }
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
