/*
 * Checks how a server object turns interface descriptors into physical interfaces, slots and
 * ports, and which requests its operations send. InterfaceRecord lists become the fake server's
 * Server.GetInterfaces reply, which is read when the server is added and again on Update(); ports
 * are then created on the resulting slots. Expectations compare object pointers to show that
 * existing objects are kept, and request texts to show what went over the connection.
 * newRequests() and newCommands() leave out the requests of connecting and return only what came
 * since the last call, so each check covers the steps after the one before it.
 */
#include "PacketvaneServer.h"

#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectMessage.h"

#include "CapturedLog.h"
#include "ChildObject.h"
#include "RemoteId.h"
#include "Exception.h"
#include "FakeServer.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PhysicalInterface.h"
#include "TrafficServerSetup.h"

namespace {

using API::PacketvaneInterface;
using API::PacketvanePort;
using API::PhysicalInterface;
using API::PhysicalInterfaceType;
using Korvanta::Logging::ERROR;
using pvtest::ConnectedServer;
using pvtest::InterfaceRecord;

// Keeps the order of the given list, so comparing the result checks the order of the interfaces as
// well as their names.
std::vector<std::string> NamesOf(const std::vector<PhysicalInterface*>& physicals)
{
    std::vector<std::string> names;
    for (PhysicalInterface* physical : physicals)
        names.push_back(physical->NameGet());
    return names;
}

/// The identity a port is created for, found the way the library is meant to find it: the login
/// name (from the login record, else the password entry of the effective user), "@", the host name.
std::string ExpectedUserIdentity()
{
    // Zero-filled and passed with a size one less than its own, so a terminating zero always
    // remains at the end.
    char login[256] = {};
    std::string user;
    // getlogin_r returns nonzero when no login name can be determined, for example without a
    // controlling terminal; the effective user's password entry is then used. If that is not found
    // either, the user stays empty and the identity begins with '@'.
    if (::getlogin_r(login, sizeof login - 1) == 0) {
        user = login;
    } else if (const passwd* entry = ::getpwuid(::geteuid())) {
        user = entry->pw_name;
    }
    // A host name that is cut off may come back without a terminating zero; the spare last byte
    // supplies it.
    char host[1024] = {};
    ::gethostname(host, sizeof host - 1);
    return user + "@" + host;
}

TEST(PacketvaneServerTest, DiscoveryNamesInterfacesPerTypeAndSkipsUnknownTypes)
{
    // Has to exist before the connection is made, because discovery runs while the server is added
    // and logs its errors there.
    pvtest::CapturedLog log(ERROR);
    ConnectedServer connected({
        {"trunk", {11, 12, 13, 14}, "00:00:00:00:00:01"},
        {"switch", {41}, "00:00:00:00:00:09"},
        {"nontrunk", {31, 32}, "00:00:00:00:00:03"},
        {"trunk", {21, 22, 23, 24}, "00:00:00:00:00:02"},
        {"Trunk", {51}, "00:00:00:00:00:05"},
    });
    // loggedCommands() covers the whole log, so this is the complete exchange of adding a server:
    // the command list first, then the interfaces.
    EXPECT_EQ((std::vector<std::string>{"RPC.Server.GetCommands", "Server.GetInterfaces"}),
              connected.fake.loggedCommands());
    EXPECT_EQ("L[]", connected.fake.log()[1].arguments);

    const std::vector<PhysicalInterface*> physicals = connected.server->PhysicalInterfacesGet();
    // Numbers are counted per type and only for interfaces that get a name. The switch between the
    // first trunk and the non-trunk uses up neither a number nor an ID, so the IDs run 0, 1, 2.
    EXPECT_EQ((std::vector<std::string>{"trunk-1", "nontrunk-1", "trunk-2"}), NamesOf(physicals));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(i, physicals[i]->IdGet());
    // A trunk's slots add their index to the trunk's name; the single slot of a non-trunk has the
    // interface's own name.
    EXPECT_EQ((std::vector<std::string>{"trunk-1-1", "trunk-1-2", "trunk-1-3", "trunk-1-4", "nontrunk-1",
                                        "trunk-2-1", "trunk-2-2", "trunk-2-3", "trunk-2-4"}),
              connected.server->InterfaceNamesGet());

    // The slots carry the server's identifiers and their indexes in descriptor order; a non-trunk
    // takes its first identifier only.
    const std::vector<PacketvaneInterface*> trunk = physicals[0]->PacketvaneInterfaceGet();
    // Indexes of trunk slots start at 1: the third slot (i = 2) has index 3 and identifier 13.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i + 1, trunk[i]->PortIdGet());
        EXPECT_EQ(Korvanta::RPC::RemoteId(11 + i), trunk[i]->getRemoteId());
    }
    const std::vector<PacketvaneInterface*> single = physicals[1]->PacketvaneInterfaceGet();
    ASSERT_EQ(1u, single.size());
    // The single slot of a non-trunk has index 0, which no trunk slot here uses; identifier 32 of
    // its record goes unused.
    EXPECT_EQ(0, single[0]->PortIdGet());
    EXPECT_EQ(Korvanta::RPC::RemoteId(31), single[0]->getRemoteId());

    // Type texts are matched exactly for naming: "switch" and "Trunk" are skipped, each with two
    // ERROR lines.
    EXPECT_EQ((std::vector<std::string>{
                  "Failed to generate name for interface of type switch. Interface address: 00:00:00:00:00:09",
                  "Please update your client to use this interface.",
                  "Failed to generate name for interface of type Trunk. Interface address: 00:00:00:00:00:05",
                  "Please update your client to use this interface.",
              }),
              log.matching(ERROR, ""));

    EXPECT_EQ(2u, connected.server->PhysicalInterfacesGetByType(PhysicalInterfaceType::Trunk).size());
    EXPECT_EQ(physicals[1], connected.server->PhysicalInterfacesGetByType(PhysicalInterfaceType::NonTrunk).at(0));
    // A type without interfaces gives an empty list rather than an error.
    EXPECT_TRUE(connected.server->PhysicalInterfacesGetByType(PhysicalInterfaceType::NonTrunkUSB).empty());
}

TEST(PacketvaneServerTest, UpdateRefreshesKnownAddressesAndCountsOn)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    const std::vector<PhysicalInterface*> before = connected.server->PhysicalInterfacesGet();

    // The same reply again creates nothing.
    connected.server->Update();
    // Pointers are compared, so the same objects must still be there, not equal ones built anew.
    EXPECT_EQ(before, connected.server->PhysicalInterfacesGet());

    // A known address is refreshed (its slots stay, even when the identifiers change), the same
    // address twice in one reply makes one interface, and a new trunk takes the next number.
    std::vector<InterfaceRecord> records = pvtest::TwoTrunksAndNonTrunk();
    // The first trunk's record changes its link and its identifiers; the unchanged address is what
    // ties it to the existing interface.
    records[0].link = "Unplugged";
    records[0].ids = {77};
    records.push_back({"trunk", {61}, "00:00:00:00:00:06", "Offline"});
    records.push_back({"trunk", {61}, "00:00:00:00:00:06", "Online"});
    connected.fake.reply("Server.GetInterfaces", pvtest::InterfacesText(records));
    connected.server->Update();

    const std::vector<PhysicalInterface*> after = connected.server->PhysicalInterfacesGet();
    // The new trunk is appended after the non-trunk, yet its number continues the count of trunks:
    // 3, after trunk-2.
    EXPECT_EQ((std::vector<std::string>{"trunk-1", "trunk-2", "nontrunk-1", "trunk-3"}), NamesOf(after));
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(API::LinkStatus::Unplugged, after[0]->LinkStatusGet());
    // Still two slots, though the refreshed record carries only one identifier.
    EXPECT_EQ(2u, after[0]->PacketvaneInterfaceCountGet());
    // Of the two records with this address the later one sets the status: first Offline, then
    // Online.
    EXPECT_EQ(API::LinkStatus::Online, after[3]->LinkStatusGet());
}

TEST(PacketvaneServerTest, AddressesMatchByteForByteAcrossRepliesAndWithinOne)
{
    // Addresses differing only in letter case are two interfaces; an empty address matches an
    // empty one, in the same reply and in a later one.
    ConnectedServer connected({
        {"nontrunk", {31}, ""},
        {"nontrunk", {32}, "00:0a:00:00:00:01"},
        {"nontrunk", {33}, "00:0A:00:00:00:01"},
        {"nontrunk", {34}, "", "Unplugged"},
    });
    // Four records make three interfaces: the last record has the empty address of the first, so
    // it refreshes nontrunk-1, and its Unplugged status wins.
    const std::vector<PhysicalInterface*> before = connected.server->PhysicalInterfacesGet();
    EXPECT_EQ((std::vector<std::string>{"nontrunk-1", "nontrunk-2", "nontrunk-3"}), NamesOf(before));
    EXPECT_EQ(API::LinkStatus::Unplugged, before[0]->LinkStatusGet());

    // Traced by address: 41 is new and becomes nontrunk-4, 42 sets nontrunk-3 to Offline, 43 sets
    // nontrunk-1 back to Online, and 44 repeats the address of 41 and sets nontrunk-4 to Offline.
    connected.fake.reply("Server.GetInterfaces", pvtest::InterfacesText({
                                                     {"nontrunk", {41}, "00:0a:00:00:00:02"},
                                                     {"nontrunk", {42}, "00:0A:00:00:00:01", "Offline"},
                                                     {"nontrunk", {43}, ""},
                                                     {"nontrunk", {44}, "00:0a:00:00:00:02", "Offline"},
                                                 }));
    connected.server->Update();
    const std::vector<PhysicalInterface*> after = connected.server->PhysicalInterfacesGet();
    EXPECT_EQ((std::vector<std::string>{"nontrunk-1", "nontrunk-2", "nontrunk-3", "nontrunk-4"}), NamesOf(after));
    EXPECT_EQ(before, std::vector<PhysicalInterface*>(after.begin(), after.begin() + 3));
    EXPECT_EQ(API::LinkStatus::Online, after[0]->LinkStatusGet());
    // This interface does not occur in the second reply: it is neither removed nor changed.
    EXPECT_EQ(API::LinkStatus::Online, after[1]->LinkStatusGet());
    EXPECT_EQ(API::LinkStatus::Offline, after[2]->LinkStatusGet());
    EXPECT_EQ(API::LinkStatus::Offline, after[3]->LinkStatusGet());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(i, after[i]->IdGet());
    EXPECT_EQ((std::vector<std::string>{"nontrunk-1", "nontrunk-2", "nontrunk-3", "nontrunk-4"}),
              connected.server->InterfaceNamesGet());
}

TEST(PacketvaneServerTest, MalformedInterfaceRecordsRaiseAndAddNoServer)
{
    // A full descriptor has eight fields, as in the last case, where the list of slot identifiers
    // is empty instead. Only the start of each error is compared, since the text after the type
    // comes from the standard library and differs between implementations.
    const struct {
        const char* reply;
        const char* error; // the start of "<type>: <what>"
    } cases[] = {
        // A descriptor of seven fields.
        {"L[L[I64[1],I64[2],I64[3],S[\"trunk\"],S[\"Online\"],S[\"00:00:00:00:00:01\"],S[\"Vendor\"]]]",
         "std::out_of_range: "},
        // A reply that is not a list of descriptors.
        {"S[\"trunk\"]", "std::bad_cast: "},
        // A non-trunk without any slot identifier.
        {"L[L[I64[1],I64[2],I64[],S[\"nontrunk\"],S[\"Online\"],S[\"00:00:00:00:00:01\"],S[\"V\"],S[\"P\"]]]",
         "std::out_of_range: "},
    };
    for (const auto& c : cases) {
        pvtest::FakeServer fake;
        fake.reply("Server.GetInterfaces", c.reply);
        const std::string error =
            pvtest::ErrorText([&] { API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port()); });
        EXPECT_EQ(0u, error.find(c.error)) << error;
        // The count is taken on the root shared by the whole process: a failed add must leave
        // nothing behind, and the servers of earlier tests must be gone as well.
        EXPECT_EQ(0u, API::Packetvane::InstanceGet()->ServerCount());
    }
}

TEST(PacketvaneServerTest, TimestampIsAskedOnEveryReadingAndDescription)
{
    ConnectedServer connected({});
    // Larger than 2 to the power of 53, so a detour through double would change the last digits.
    connected.fake.reply("Server.GetCurrentTimestamp", "I64[1234567890123456789]");
    EXPECT_EQ(1234567890123456789LL, connected.server->TimestampGet());
    EXPECT_EQ(1234567890123456789LL, connected.server->TimestampGet());
    connected.server->DescriptionGet();
    connected.server->DescriptionGet();
    std::size_t timestamps = 0;
    for (const pvtest::FakeServer::LogEntry& entry : connected.newRequests())
        if (entry.command == "Server.GetCurrentTimestamp") {
            EXPECT_EQ("L[]", entry.arguments);
            ++timestamps;
        }
    // Two readings and two descriptions make four; any other request a description sends is passed
    // over by the filter above.
    EXPECT_EQ(4u, timestamps);
    EXPECT_EQ("1234567890123456789", connected.server->GetAttributeGetters().at("Timestamp")());
}

TEST(PacketvaneServerTest, PortCreateByNameSendsSlotAndUserIdentity)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    PacketvanePort* port = connected.server->PortCreate("trunk-2-2");
    const std::vector<pvtest::FakeServer::LogEntry> sent = connected.newRequests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("Port.Create", sent[0].command);
    // Identifier 22 belongs to the second slot of the second trunk; the user identity follows as
    // quoted text.
    EXPECT_EQ("L[I64[22],S[" + pvtest::QuoteText(ExpectedUserIdentity()) + "]]", sent[0].arguments);
    EXPECT_EQ("trunk-2-2", port->InterfaceNameGet());
    EXPECT_EQ(connected.server, port->ServerGet());
    EXPECT_EQ(connected.server->InterfaceGetByName("trunk-2-2"), port->GetPacketvaneInterface());

    // Names are compared byte for byte: another letter case finds no slot and sends nothing.
    for (const char* name : {"Trunk-2-2", "TRUNK-1-1", "trunk-9-1", ""}) {
        try {
            // Neither another letter case, nor an absent trunk, nor an empty name may fall back to
            // some other slot.
            connected.server->PortCreate(name);
            ADD_FAILURE() << name;
        } catch (const API::PrivateExceptions::UnknownPacketvaneInterface& error) {
            EXPECT_EQ(name, error.getInfo());
            EXPECT_EQ("ConfigError", error.getPublicName());
            // With an empty name the message ends without the colon and the name.
            EXPECT_EQ(*name ? std::string("Packetvane interface not found: ") + name : "Packetvane interface not found",
                      error.what());
        }
    }
    // The lookup fails on the client, before a Port.Create is sent.
    EXPECT_TRUE(connected.newRequests().empty());
}

TEST(PacketvaneServerTest, PortCreateOnPhysicalInterfaceByIndex)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    const std::vector<PhysicalInterface*> physicals = connected.server->PhysicalInterfacesGet();
    // The argument is the slot's own index, counted from 1, not a position in the list: 2 gives
    // trunk-1-2.
    EXPECT_EQ("trunk-1-2", connected.server->PortCreate(*physicals[0], 2)->InterfaceNameGet());
    // The index does not matter for a non-trunk: 7 still gives its only slot, whose own index is
    // 0.
    EXPECT_EQ("nontrunk-1", connected.server->PortCreate(*physicals[2], 7)->InterfaceNameGet());
    // The second trunk has no slot 3, and a negative index is refused in the same way.
    EXPECT_THROW(connected.server->PortCreate(*physicals[1], 3), API::PrivateExceptions::UnknownPacketvaneInterface);
    EXPECT_THROW(connected.server->PortCreate(*physicals[1], -3), API::PrivateExceptions::UnknownPacketvaneInterface);
    // The two refused calls sent nothing, so only the first two creations show up.
    EXPECT_EQ((std::vector<std::string>{"Port.Create", "Port.Create"}), connected.newCommands());
}

TEST(PacketvaneServerTest, SlotsAreFoundByNameAsTheyComeAndGo)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    PhysicalInterface& trunk = *connected.server->PhysicalInterfacesGet()[0];
    const auto expectAmbiguous = [&] {
        // A name held by two living slots is an error; neither of them is preferred.
        pvtest::ExpectThrowMessage<API::TechnicalError>([&] { connected.server->InterfaceGetByName("trunk-1-2"); },
                                                        "Technical error: Detected interfaces with identical ids");
    };
    {
        // A twin built before the first lookup by name is found by it.
        API::ChildObject<PacketvaneInterface> early(new PacketvaneInterface(trunk, Korvanta::RPC::RemoteId(99LL), 2));
        // The twin has index 2 under the same trunk, hence the name trunk-1-2, and differs from
        // the original in its identifier 99.
        expectAmbiguous();
    }
    // The twin was destroyed at the end of its block, so the name is unique again. This is the
    // first lookup that succeeds, and the steps below check that its result is not simply repeated
    // once slots change.
    PacketvaneInterface* original = connected.server->InterfaceGetByName("trunk-1-2");
    const auto expectUnknown = [&](const std::string& name) {
        try {
            connected.server->InterfaceGetByName(name);
            ADD_FAILURE() << name;
        } catch (const API::PrivateExceptions::UnknownPacketvaneInterface& error) {
            EXPECT_EQ(name, error.getInfo());
        }
    };
    {
        // So is one built after it, while it lives.
        API::ChildObject<PacketvaneInterface> twin(new PacketvaneInterface(trunk, Korvanta::RPC::RemoteId(99LL), 2));
        expectAmbiguous();
        // Creating a port by name goes through the same lookup and fails with it, before anything
        // is sent.
        EXPECT_THROW(connected.server->PortCreate("trunk-1-2"), API::TechnicalError);
    }
    // The end of the twin must not take the original out of the lookup with it.
    EXPECT_EQ(original, connected.server->InterfaceGetByName("trunk-1-2"));

    // A slot that is gone is not found; a new one of its name is.
    expectUnknown("trunk-1-9");
    // Held through a pointer so that reset() can destroy the slot in the middle of the test.
    auto added = std::make_unique<API::ChildObject<PacketvaneInterface>>(
        new PacketvaneInterface(trunk, Korvanta::RPC::RemoteId(98LL), 9));
    EXPECT_EQ(added->Get(), connected.server->InterfaceGetByName("trunk-1-9"));
    added.reset();
    expectUnknown("trunk-1-9");
    added = std::make_unique<API::ChildObject<PacketvaneInterface>>(
        new PacketvaneInterface(trunk, Korvanta::RPC::RemoteId(97LL), 9));
    // The name was looked up in vain just before; that result must not stick either.
    EXPECT_EQ(added->Get(), connected.server->InterfaceGetByName("trunk-1-9"));
    added.reset();
    // Finding slots by name is local work, and so is building them here: the server heard nothing
    // of it.
    EXPECT_TRUE(connected.newRequests().empty());
}

TEST(PacketvaneServerTest, PortsStartAndStopSendOneRequestWithTheIdentifiersInOrder)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    // Without ports the request still goes out, with an empty list.
    connected.server->PortsStartAll();
    // The order of creation differs both from the order in the tree and from the list given to
    // PortsStart, so the requests show which order is used.
    PacketvanePort* a = connected.server->PortCreate("nontrunk-1");
    PacketvanePort* b = connected.server->PortCreate("trunk-1-1");
    PacketvanePort* c = connected.server->PortCreate("trunk-2-1");
    connected.server->PortsStart({c, a, b});
    connected.server->PortsStopAll();

    std::vector<std::string> shapes;
    // The Port.Create requests are left out; command and arguments are joined so that one
    // comparison covers both.
    for (const pvtest::FakeServer::LogEntry& entry : connected.newRequests())
        if (entry.command != "Port.Create")
            shapes.push_back(entry.command + " " + entry.arguments);
    // Tree order: trunk-1-1, trunk-2-1, then nontrunk-1, although the port on nontrunk-1 was
    // created first.
    const std::string ids = "I64[" + b->getRemoteId().toString() + "," + c->getRemoteId().toString() + "," +
                            a->getRemoteId().toString() + "]";
    // An empty list is written with the element tag I32, a filled one with I64. A list given by
    // the caller keeps its order.
    EXPECT_EQ((std::vector<std::string>{
                  "Server.StartPorts L[I32[]]",
                  "Server.StartPorts L[I64[" + c->getRemoteId().toString() + "," + a->getRemoteId().toString() +
                      "," + b->getRemoteId().toString() + "]]",
                  // Every port below the server: physical interfaces in order, then slots, then ports.
                  "Server.StopPorts L[" + ids + "]",
              }),
              shapes);
    // PortGet() lists the ports in the same tree order, and stopping them has removed none.
    EXPECT_EQ((std::vector<PacketvanePort*>{b, c, a}), connected.server->PortGet());
}

TEST(PacketvaneServerTest, PortDestroyGoesThroughThePortsOwnSlot)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    // Both ports share one slot, so the checks below show that only the given one is destroyed.
    PacketvanePort* first = connected.server->PortCreate("trunk-1-1");
    PacketvanePort* second = connected.server->PortCreate("trunk-1-1");
    // Copied before the port is destroyed, since first must not be used after that.
    const std::string id = first->getRemoteId().toString();
    // Takes the two Port.Create requests out of the check below.
    connected.newRequests();

    // The port is destroyed on the server without waiting: wait for the request to arrive.
    const std::size_t before = connected.fake.log().size();
    connected.server->PortDestroy(*first);
    // The port leaves the local tree at once, without waiting for the request to reach the server.
    EXPECT_EQ((std::vector<PacketvanePort*>{second}), connected.server->PortGet());
    // The log length was taken ahead of the call, so one more entry means that the request has
    // been logged.
    connected.fake.waitLog(before + 1);
    const std::vector<pvtest::FakeServer::LogEntry> sent = connected.newRequests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("Port.Destroy", sent[0].command);
    EXPECT_EQ("L[I64[" + id + "]]", sent[0].arguments);
}

} // namespace
