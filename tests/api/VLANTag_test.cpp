/*
 * Drives a port's VLAN tags against a fake server and checks both the values the tags give back
 * and the exact requests they send. A test drains the log, acts, and compares what was logged
 * since, so a missing drain shows up as extra requests. On a server that stacks tags, an add is
 * followed by a count and later requests carry an index; on one without VLAN.GetCount they name
 * only the port. Further tests interrupt or re-enter a wait and check that the tags still agree
 * with the server's answer.
 */
#include "VLANTag.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CommunicationException.h"
#include "Exception.h"
#include "LinkLayerSetup.h"
#include "ReentrantCall.h"
#include "WaitInterruption.h"

namespace {

using API::VLANTag;
using pvtest::ConnectedServer;

using VLANTagTest = pvtest::EthernetPortTest;

/// The same port on a server that does not stack tags.
class SingleTagServerTest : public pvtest::EthernetPortTest {
protected:
    // The argument names the commands the fake server does without. Leaving out VLAN.GetCount is
    // what makes the tags use requests without an index, such as VLAN.SetId in place of
    // VLAN.SetIdByIndex.
    SingleTagServerTest() : EthernetPortTest({"VLAN.GetCount"}) {}
};

TEST_F(VLANTagTest, StackedTagsAreAddressedByTheirIndex)
{
    VLANTag* first = port->Layer25VlanAdd();
    // The count read after an add gives the new tag its index, the count less one: with a reply of
    // 2 the second tag sends I32[1] below. The reply has to be set first, as the count is read
    // inside the add.
    connected.fake.reply("VLAN.GetCount", "I32[2]");
    VLANTag* second = port->Layer25VlanAdd();
    EXPECT_EQ((std::vector<std::string>{"VLAN.AddVLANTag L[" + portId + "]", "VLAN.GetCount L[" + portId + "]",
                                        "VLAN.AddVLANTag L[" + portId + "]", "VLAN.GetCount L[" + portId + "]"}),
              newRequests());
    EXPECT_EQ((std::vector<VLANTag*>{first, second}), port->Layer25VlanGet());
    EXPECT_EQ(port, &first->PortGet());

    first->IDSet(10);
    second->IDSet(20);
    second->PrioritySet(9);
    second->DropEligibleSet(true);
    second->ProtocolIDSet(34984);
    EXPECT_EQ((std::vector<std::string>{"VLAN.SetIdByIndex L[" + portId + ",I32[0],I32[10]]",
                                        "VLAN.SetIdByIndex L[" + portId + ",I32[1],I32[20]]",
                                        "VLAN.SetPriorityByIndex L[" + portId + ",I32[1],I32[9]]",
                                        "VLAN.SetDropEligibleByIndex L[" + portId + ",I32[1],I32[1]]",
                                        "VLAN.SetProtocolIdByIndex L[" + portId + ",I32[1],I32[34984]]"}),
              newRequests());
    // Written values are cached; the TPID is asked for on every read.
    EXPECT_EQ(20, second->IDGet());
    EXPECT_EQ(9, second->PriorityGet());
    EXPECT_TRUE(second->DropEligibleGet());
    EXPECT_EQ(33024, second->ProtocolIDGet());
    EXPECT_EQ(33024, second->ProtocolIDGet());
    EXPECT_EQ((std::vector<std::string>{"VLAN.GetProtocolIdByIndex L[" + portId + ",I32[1]]",
                                        "VLAN.GetProtocolIdByIndex L[" + portId + ",I32[1]]"}),
              newRequests());
}

TEST_F(VLANTagTest, ReadsAskOnceAndFailuresLeaveTheCache)
{
    VLANTag* tag = port->Layer25VlanAdd();
    newRequests();
    connected.fake.reply("VLAN.GetIdByIndex", "I32[7]");
    EXPECT_EQ(7, tag->IDGet());
    EXPECT_EQ(7, tag->IDGet());
    EXPECT_EQ(std::vector<std::string>{"VLAN.GetIdByIndex L[" + portId + ",I32[0]]"}, newRequests());

    connected.fake.fail("VLAN.SetIdByIndex", {"DomainError", "ConfigError"}, "5000");
    connected.fake.fail("VLAN.GetPriorityByIndex", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(tag->IDSet(5000), API::ConfigError);
    EXPECT_EQ(7, tag->IDGet());
    EXPECT_THROW(tag->PriorityGet(), API::ConfigError);
    connected.fake.reset("VLAN.GetPriorityByIndex");
    EXPECT_EQ(0, tag->PriorityGet()); // the failed read cached nothing
    newRequests();

    // A negative TPID is refused by the reply's decoding.
    connected.fake.reply("VLAN.GetProtocolIdByIndex", "I32[-5]");
    try {
        tag->ProtocolIDGet();
        ADD_FAILURE() << "a negative TPID was accepted";
    } catch (const Korvanta::Communication::InvalidConfig& error) {
        EXPECT_EQ("-5", error.message());
    }
}

TEST_F(VLANTagTest, AttributesAndTpidText)
{
    VLANTag* tag = port->Layer25VlanAdd();
    const auto& attributes = tag->GetAttributeGetters();
    EXPECT_EQ("0", attributes.at("ID")());
    EXPECT_EQ("0", attributes.at("DropEligible")());
    struct Case {
        const char* reply;
        const char* text;
    };
    // The text is lower-case hexadecimal padded to at least four digits: 2048 is 0x800 and shows
    // as 0x0800, while 1193046 needs six digits and keeps them all. One getter serves all cases
    // because each call asks the server again.
    for (const Case& c : {Case{"I32[33024]", "0x8100"}, Case{"I32[34984]", "0x88a8"}, Case{"I32[2048]", "0x0800"},
                          Case{"I32[1]", "0x0001"}, Case{"I32[1193046]", "0x123456"}}) {
        connected.fake.reply("VLAN.GetProtocolIdByIndex", c.reply);
        EXPECT_EQ(c.text, attributes.at("TPID")());
    }
}

TEST_F(VLANTagTest, CreationFailuresLeaveNoTagAndRemovalSendsNothing)
{
    connected.fake.fail("VLAN.AddVLANTag", {"DomainError", "ConfigError", "MaxVLANCountExceeded"}, "2");
    EXPECT_THROW(port->Layer25VlanAdd(), API::PrivateExceptions::MaxVLANCountExceeded);
    connected.fake.reset("VLAN.AddVLANTag");
    // Here the add itself is answered and only the count after it fails. The call must still throw
    // and leave the port's list empty, just as when the add is refused.
    connected.fake.fail("VLAN.GetCount", {"TechnicalError"}, "count");
    EXPECT_THROW(port->Layer25VlanAdd(), API::TechnicalError);
    connected.fake.reset("VLAN.GetCount");
    EXPECT_EQ(std::vector<VLANTag*>{}, port->Layer25VlanGet());

    VLANTag* first = port->Layer25VlanAdd();
    VLANTag* second = port->Layer25VlanAdd();
    newRequests();
    port->Layer25VlanRemove(*first);
    port->Layer25VlanRemove(*first); // no longer held: ignored
    EXPECT_EQ(std::vector<VLANTag*>{second}, port->Layer25VlanGet());
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
}

/// Ends the waits of the calls made in its lifetime as Ctrl-C does, at the first check after the
/// fake server logged `command`, whose replies it holds from then on; they stay held after it.
class CutOnceLogged {
public:
    // The log size at construction marks where the search starts, so an earlier request of the
    // same command does not end the wait.
    CutOnceLogged(pvtest::FakeServer& fake, std::string command)
        : fake_(fake), command_(std::move(command)), from_(fake.log().size())
    {
        // Replies are held before the hook goes in, so the awaited call cannot finish before a
        // check sees its request. current() is set before Install because Check dereferences it;
        // the destructor undoes these two in reverse.
        fake_.defer(command_);
        current() = this;
        Korvanta::RPC::WaitInterruption::Install(&Check);
    }
    ~CutOnceLogged()
    {
        Korvanta::RPC::WaitInterruption::Install(nullptr);
        current() = nullptr;
    }
    CutOnceLogged(const CutOnceLogged&) = delete;
    CutOnceLogged& operator=(const CutOnceLogged&) = delete;

private:
    // Install takes a plain function, which cannot carry an object, so Check finds its instance
    // through this static pointer. That allows one live instance at a time: a second would
    // overwrite the pointer, and the first to end would clear it.
    static CutOnceLogged*& current()
    {
        static CutOnceLogged* active = nullptr;
        return active;
    }

    // True ends the wait. Collecting the log allocates and may throw, which would terminate the
    // program in a noexcept function; answering false instead lets the wait go on to the next
    // check.
    static bool Check() noexcept
    {
        CutOnceLogged* self = current();
        try {
            const std::vector<std::string> logged = self->fake_.loggedCommands(self->from_);
            return std::find(logged.begin(), logged.end(), self->command_) != logged.end();
        } catch (...) {
            return false;
        }
    }

    pvtest::FakeServer& fake_;
    std::string command_;
    std::size_t from_;
};

/// A tag whose add was cut short in its wait, its reply held (the server's refusal, or not); the
/// call that collects that reply waits for it, and an action there lets it come, orders it (a
/// round trip) and, with `lists`, lists the port's tags.
class AKeptAddCollected : public pvtest::EthernetPortTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {
};

TEST_P(AKeptAddCollected, TheCallGivesWhatItGivesWithoutAListCallInItsWait)
{
    const bool refused = std::get<0>(GetParam());
    const bool lists = std::get<1>(GetParam());
    // This first tag completes normally, so the cut one comes second and takes index 1. The
    // refusal is set only afterwards and so meets just the second add.
    port->Layer25VlanAdd();
    if (refused)
        connected.fake.fail("VLAN.AddVLANTag", {"DomainError", "ConfigError", "MaxVLANCountExceeded"}, "1");
    {
        // The inner scope takes the hook out again once the add is cut. Left in place, it would
        // also end the later waits, since the logged add stays in its view.
        const CutOnceLogged cutting(connected.fake, "VLAN.AddVLANTag");
        EXPECT_THROW(port->Layer25VlanAdd(), Korvanta::RPC::WaitInterruption::Interrupted);
    }
    // The cut add leaves its tag in the list, because the client cannot yet know whether the
    // server made it; the next use of the tag settles that.
    ASSERT_EQ(2u, port->Layer25VlanGet().size());
    VLANTag* const cut = port->Layer25VlanGet().back();
    connected.fake.reply("VLAN.GetCount", "I32[2]");
    connected.fake.reply("VLAN.GetIdByIndex", "I32[42]");
    newRequests();

    std::size_t listedInWait = 0;
    bool collectingAgainRefused = false;
    pvtest::ActionInWait action([] { return true; }, [&] {
        connected.fake.release("VLAN.AddVLANTag");
        connected.server->TimestampGet();
        if (lists)
            listedInWait = port->Layer25VlanGet().size();
        // A second collection of the same reply is refused, as a wait on the port is.
        try {
            // The outer IDGet is already waiting for this reply. The refusal is kept in a flag and
            // checked after the outer call, so that this exception does not leave the action.
            cut->IDGet();
        } catch (const API::ReentrantCall&) {
            collectingAgainRefused = true;
        }
    });
    // The error of the cut add surfaces here, from the first call that needs the tag. When the add
    // was accepted, the same call reads the count, derives index 1 from the 2, and then reads the
    // identifier.
    if (refused)
        EXPECT_THROW(cut->IDGet(), API::PrivateExceptions::MaxVLANCountExceeded);
    else
        EXPECT_EQ(42, cut->IDGet());
    EXPECT_TRUE(action.succeeded());
    EXPECT_TRUE(collectingAgainRefused);
    EXPECT_EQ(lists ? 2u : 0u, listedInWait); // the tag in doubt among them
    connected.fake.reset("VLAN.AddVLANTag");
    std::vector<std::string> vlanRequests;
    // TimestampGet in the action is logged too, so only requests that begin with VLAN. are
    // compared; rfind with position 0 tests just the prefix.
    for (const std::string& request : newRequests())
        if (request.rfind("VLAN.", 0) == 0)
            vlanRequests.push_back(request);
    const std::vector<std::string> collected = {"VLAN.GetCount L[" + portId + "]",
                                                "VLAN.GetIdByIndex L[" + portId + ",I32[1]]"};
    EXPECT_EQ(refused ? std::vector<std::string>{} : collected, vlanRequests);
    EXPECT_EQ(refused ? 1u : 2u, port->Layer25VlanGet().size());
}

INSTANTIATE_TEST_SUITE_P(RefusedOrNotListedInTheWaitOrNot, AKeptAddCollected,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST(VLANTagLayerTest, ATagNeedsTheLayer2)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* port = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    connected.newRequests();
    // The port has no layer 2 yet, and this is found on the client: the call throws without a
    // command reaching the server.
    EXPECT_THROW(port->Layer25VlanAdd(), API::PrivateExceptions::Layer2NotSet);
    EXPECT_EQ(std::vector<std::string>{}, connected.newCommands());
}

TEST_F(SingleTagServerTest, TheTpidStaysLocalAndThePortNamesTheTag)
{
    VLANTag* tag = port->Layer25VlanAdd();
    EXPECT_EQ(std::vector<std::string>{"VLAN.AddVLANTag L[" + portId + "]"}, newRequests());

    EXPECT_EQ(33024, tag->ProtocolIDGet());
    tag->ProtocolIDSet(34984);
    EXPECT_EQ(34984, tag->ProtocolIDGet());
    EXPECT_EQ("0x88a8", tag->GetAttributeGetters().at("TPID")());
    // A negative value is kept as given and shown as its 32 bits.
    tag->ProtocolIDSet(-1);
    EXPECT_EQ(-1, tag->ProtocolIDGet());
    EXPECT_EQ("0xffffffff", tag->GetAttributeGetters().at("TPID")());
    EXPECT_EQ(std::vector<std::string>{}, newRequests());

    tag->IDSet(5);
    tag->DropEligibleSet(true);
    tag->PrioritySet(3);
    EXPECT_EQ((std::vector<std::string>{"VLAN.SetId L[" + portId + ",I32[5]]",
                                        "VLAN.SetDropEligible L[" + portId + ",I32[1]]",
                                        "VLAN.SetPriority L[" + portId + ",I32[3]]"}),
              newRequests());
}

TEST_F(SingleTagServerTest, ATpidSetDuringAWaitOfThePortIsRefusedAndNotKept)
{
    VLANTag* tag = port->Layer25VlanAdd();
    tag->ProtocolIDSet(34984);
    // The tag's own requests go out as the port's.
    const struct {
        const char* held;
        std::function<void()> outer;
    } waits[] = {
        {"Port.SetMDL", [this] { port->MDLSet(1500); }},
        {"VLAN.SetId", [tag] { tag->IDSet(7); }},
    };
    // Setting the TPID sends nothing here, yet it is still refused while a request of the port
    // waits. 34984 differs from both the default 33024 and the refused 37120, so a reset and a
    // kept value would each show.
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.held);
        connected.newCommands();
        EXPECT_TRUE(pvtest::RefusedInWait(connected.fake, wait.held, wait.outer, [tag] { tag->ProtocolIDSet(37120); }));
        EXPECT_EQ(34984, tag->ProtocolIDGet());
        EXPECT_EQ("0x88a8", tag->GetAttributeGetters().at("TPID")());
        EXPECT_EQ(std::vector<std::string>{wait.held}, connected.newCommands());
    }
}

} // namespace
