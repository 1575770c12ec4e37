/*
 * Tests the slot object of a server: the values it asks for, its fallbacks and the ports it owns.
 * Speed and switch id are requested on each call, or replaced by fixed values when the server
 * lacks the command. Ports are created and destroyed through their slot, which keeps them in a
 * list that changes only when the server agrees to a creation. Port.Destroy is sent without
 * waiting, so those tests note the log size first and then wait for one more entry.
 */
#include "PacketvaneInterface.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "PhysicalInterface.h"
#include "TrafficServerSetup.h"

namespace {

using API::PacketvaneInterface;
using API::PacketvanePort;
using pvtest::ConnectedServer;

TEST(PacketvaneInterfaceTest, SpeedAndSwitchIdAreAskedEachTime)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    PacketvaneInterface* slot = connected.server->InterfaceGetByName("trunk-2-1");
    const struct {
        const char* reply;
        int64_t switchId;
    } cases[] = {
        {"I64[7]", 7},
        {"I64[4294967297]", 1},  // 2^32 + 1: only the low 32 bits count
        {"I64[4294967295]", -1}, // 2^32 - 1, read as signed 32 bits
    };
    for (const auto& c : cases) {
        connected.fake.reply("Interface.GetSwitchId", c.reply);
        EXPECT_EQ(c.switchId, slot->SwitchIdGet()) << c.reply;
    }
    connected.fake.reply("Interface.GetSpeed", "I64[25000000000]");
    // 25000000000 does not fit in 32 bits, so the speed must not be narrowed the way the switch id
    // is.
    EXPECT_EQ(25000000000LL, slot->SpeedGet());
    // Asked twice on purpose: the list below must hold two speed requests, which a cached value
    // would reduce to one.
    EXPECT_EQ(25000000000LL, slot->SpeedGet());

    std::vector<std::string> shapes;
    for (const pvtest::FakeServer::LogEntry& entry : connected.newRequests())
        shapes.push_back(entry.command + " " + entry.arguments);
    EXPECT_EQ((std::vector<std::string>{"Interface.GetSwitchId L[I64[21]]", "Interface.GetSwitchId L[I64[21]]",
                                        "Interface.GetSwitchId L[I64[21]]", "Interface.GetSpeed L[I64[21]]",
                                        "Interface.GetSpeed L[I64[21]]"}),
              shapes);

    // A remote error of the request reaches the caller translated.
    connected.fake.fail("Interface.GetSpeed", {"DomainError", "ConfigError"}, "no link");
    EXPECT_THROW(slot->SpeedGet(), API::ConfigError);
}

TEST(PacketvaneInterfaceTest, SpeedAndSwitchIdFallBackWithoutAskingAServerThatLacksThem)
{
    // The fake server is told to lack both commands, which is what selects the fallback values.
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk(), {"Interface.GetSpeed", "Interface.GetSwitchId"});
    PacketvaneInterface* slot = connected.server->InterfaceGetByName("nontrunk-1");
    // The fallbacks are 1000000000 for the speed and 1 for the switch id.
    EXPECT_EQ(1000000000, slot->SpeedGet());
    EXPECT_EQ(1, slot->SwitchIdGet());
    PacketvanePort* port = slot->PortCreate();
    // The port reports the same fallbacks as its slot, again without a request.
    EXPECT_EQ(1000000000, port->InterfaceSpeedGet());
    EXPECT_EQ(1, port->InterfaceSwitchIdGet());
    // Port.Create is the only command sent, so none of the four getter calls reached the server.
    EXPECT_EQ((std::vector<std::string>{"Port.Create"}), connected.newCommands());
}

TEST(PacketvaneInterfaceTest, PortsAreCreatedAndDestroyedOnTheirOwnSlot)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    PacketvaneInterface* slot = connected.server->InterfaceGetByName("trunk-1-2");
    PacketvaneInterface* other = connected.server->InterfaceGetByName("trunk-1-1");
    EXPECT_EQ("trunk-1-2", slot->GetAttributeGetters().at("Name")());

    PacketvanePort* first = slot->PortCreate();
    PacketvanePort* second = slot->PortCreate();
    PacketvanePort* elsewhere = other->PortCreate();
    // Ports are listed in the order of their creation.
    EXPECT_EQ((std::vector<PacketvanePort*>{first, second}), slot->PortGet());
    EXPECT_EQ(2u, slot->PortCountGet());
    EXPECT_EQ(slot, first->GetPacketvaneInterface());
    EXPECT_EQ("trunk-1-2", first->GetAttributeGetters().at("Name")());

    // A port of another slot is ignored.
    slot->PortDestroy(*elsewhere);
    // Both counts are checked: the port must neither leave its own slot nor disturb the one that
    // was wrongly asked.
    EXPECT_EQ(2u, slot->PortCountGet());
    EXPECT_EQ(1u, other->PortCountGet());

    // Taken before the call, so that the entry at this index is the first one the destruction
    // causes.
    const std::size_t logged = connected.fake.log().size();
    slot->PortDestroy(*first);
    EXPECT_EQ((std::vector<PacketvanePort*>{second}), slot->PortGet());
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ("Port.Destroy", connected.fake.log(logged).at(0).command);
}

TEST(PacketvaneInterfaceTest, RefusedCreationLeavesTheSlotUnchanged)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    PacketvaneInterface* slot = connected.server->InterfaceGetByName("nontrunk-1");
    // The last name in the list selects the exception type, here NotAllowed, and the text becomes
    // its info.
    connected.fake.fail("Port.Create", {"DomainError", "ConfigError", "NotAllowed"}, "slot in use");
    try {
        slot->PortCreate();
        ADD_FAILURE() << "created";
    } catch (const API::PrivateExceptions::NotAllowed& error) {
        EXPECT_EQ("slot in use", error.getInfo());
    }
    // The port joins the list only after the server has accepted it, so a refusal needs no cleanup
    // on the slot or the server object.
    EXPECT_EQ(0u, slot->PortCountGet());
    EXPECT_TRUE(connected.server->PortGet().empty());
    EXPECT_EQ((std::vector<std::string>{"Port.Create"}), connected.newCommands());
}

TEST(PacketvaneInterfaceTest, RemovingTheServerDestroysItsPorts)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    // The identifier is copied as text because the port object goes away together with the server.
    const std::string id = connected.server->PortCreate("trunk-2-1")->getRemoteId().toString();
    const std::size_t created = connected.fake.log().size();
    API::Packetvane::InstanceGet()->ServerRemove(*connected.server);
    // The server object has just been removed, so the pointer is cleared to keep it from being
    // used again.
    connected.server = nullptr;
    connected.fake.waitLog(created + 1);
    const pvtest::FakeServer::LogEntry destroyed = connected.fake.log(created).at(0);
    EXPECT_EQ("Port.Destroy L[I64[" + id + "]]", destroyed.command + " " + destroyed.arguments);
}

} // namespace
