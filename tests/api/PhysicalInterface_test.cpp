/*
 * Checks how a physical interface presents what the server describes: its type, link status and
 * link type, and the slots (PacketvaneInterface objects) it holds. The enumeration tests call the
 * parse and convert functions directly. The others build a PhysicalInterface, either through a
 * connected server set up from rows or by hand from a descriptor, and read it back through its
 * getters. Slots come from the descriptor present at initialisation, while status, type and MAC
 * address come from the latest one. Two helpers turn an expected exception into its information
 * text, so that a failure can be compared like a value.
 */
#include "PhysicalInterface.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildObject.h"
#include "Exception.h"
#include "InvalidEnumException.h"
#include "PacketvaneInterface.h"
#include "PhysicalInterfaceDescriptor.h"
#include "PhysicalInterfaceEnums.h"
#include "TrafficServerSetup.h"

namespace {

using API::LinkStatus;
using API::LinkType;
using API::PacketvaneInterface;
using API::PhysicalInterface;
using API::PhysicalInterfaceType;
using API::PrivateExceptions::ParseEnumException;
using Korvanta::Communication::Server::PhysicalInterfaceDescriptor;
using Korvanta::RPC::RemoteId;
using pvtest::ConnectedServer;

// Runs `parse` and returns the information of the ParseEnumException it throws. Without an
// exception it records a non-fatal failure and returns an empty string, so the caller's comparison
// still runs. Any other exception type passes through to the test.
template <class F>
std::string ParseErrorInfo(F parse)
{
    try {
        parse();
    } catch (const ParseEnumException& error) {
        EXPECT_EQ("ParseEnumException", error.GetCode());
        return error.getInfo();
    }
    ADD_FAILURE() << "no ParseEnumException";
    return std::string();
}

// Counterpart of ParseErrorInfo for values that have no text. It catches the RemoteException base,
// so the code has to be compared to tell an invalid enumeration from other remote errors; the
// server is expected to be "localhost".
template <class F>
std::string InvalidEnumInfo(F convert)
{
    try {
        convert();
    } catch (const RemoteException& error) {
        EXPECT_EQ("InvalidEnumException", error.GetCode());
        EXPECT_EQ("localhost", error.GetServer());
        return error.GetAdditionalInfo();
    }
    ADD_FAILURE() << "no InvalidEnumException";
    return std::string();
}

TEST(PhysicalInterfaceEnumsTest, TextsParseIgnoringCaseButNothingElse)
{
    EXPECT_EQ(LinkStatus::Online, API::ParseLinkStatus("online"));
    EXPECT_EQ(LinkStatus::Online, API::ParseLinkStatus("ONLINE"));
    EXPECT_EQ(LinkStatus::Unknown, API::ParseLinkStatus("Unknown"));
    // The text for NonTrunkUSB is "USB", not the enumerator's name; the same text also parses as a
    // LinkType.
    EXPECT_EQ(PhysicalInterfaceType::NonTrunkUSB, API::ParsePhysicalInterfaceType("USB"));
    EXPECT_EQ(PhysicalInterfaceType::NonTrunk, API::ParsePhysicalInterfaceType("NonTrunk"));
    EXPECT_EQ(LinkType::USB, API::ParseLinkType("usb"));
    EXPECT_EQ(LinkType::Ethernet, API::ParseLinkType("ethernet"));

    // The information keeps the caller's text as given, after the enumeration's prefix.
    EXPECT_EQ("LinkStatus:  Online", ParseErrorInfo([] { API::ParseLinkStatus(" Online"); }));
    // A shortened text is refused, as is the longer "trunks" below, so neither a prefix nor a
    // partial match is enough.
    EXPECT_EQ("LinkStatus: Onlin", ParseErrorInfo([] { API::ParseLinkStatus("Onlin"); }));
    EXPECT_EQ("PhysicalInterfaceType: trunks", ParseErrorInfo([] { API::ParsePhysicalInterfaceType("trunks"); }));
    EXPECT_EQ("LinkType: ", ParseErrorInfo([] { API::ParseLinkType(""); }));
}

TEST(PhysicalInterfaceEnumsTest, ValuesConvertByTableAndRefuseOthers)
{
    // Interface types convert to lower-case texts, link statuses and link types to capitalised
    // ones. Parsing ignores case, so either form can be read back.
    EXPECT_EQ("nontrunk", API::ConvertPhysicalInterfaceTypeToString(PhysicalInterfaceType::NonTrunk));
    EXPECT_EQ("usb", API::ConvertPhysicalInterfaceTypeToString(PhysicalInterfaceType::NonTrunkUSB));
    EXPECT_EQ("Unplugged", API::ConvertLinkStatusToString(LinkStatus::Unplugged));
    EXPECT_EQ("USB", API::ConvertLinkTypeToString(LinkType::USB));
    std::ostringstream text;
    text << LinkType::Ethernet;
    EXPECT_EQ("Ethernet", text.str());

    EXPECT_EQ("API::LinkStatus: 4", InvalidEnumInfo([] { API::ConvertLinkStatusToString(LinkStatus(4)); }));
    EXPECT_EQ("API::LinkType: 2", InvalidEnumInfo([] { API::ConvertLinkTypeToString(LinkType(2)); }));
    // Streaming a value without a text throws the same exception as converting it, rather than
    // writing a number.
    EXPECT_EQ("API::LinkType: 2", InvalidEnumInfo([] {
                  std::ostringstream out;
                  out << LinkType(2);
              }));
    EXPECT_EQ("API::PhysicalInterfaceType: -1",
              InvalidEnumInfo([] { API::ConvertPhysicalInterfaceTypeToString(PhysicalInterfaceType(-1)); }));
}

// Names of the slots in the order PacketvaneInterfaceGet() returns them, so comparisons check
// order as well as content.
std::vector<std::string> SlotNames(PhysicalInterface& physical)
{
    std::vector<std::string> names;
    for (PacketvaneInterface* slot : physical.PacketvaneInterfaceGet())
        names.push_back(slot->NameGet());
    return names;
}

TEST(PhysicalInterfaceTest, SlotsFollowTheTypeAndTheIdentifierList)
{
    // Each row gives the type, the slot identifiers, the MAC address and optionally the link
    // status.
    ConnectedServer connected({
        {"trunk", {5, 6, 7}, "00:00:00:00:00:01"},
        {"trunk", {}, "00:00:00:00:00:02"},
        {"nontrunk", {8, 9}, "00:00:00:00:00:03"},
        {"usb", {10}, "00:00:00:00:00:04", "Unplugged"},
    });
    const std::vector<PhysicalInterface*> physicals = connected.server->PhysicalInterfacesGet();
    ASSERT_EQ(4u, physicals.size());

    // Slot names on a trunk append a number counted from 1: identifiers 5, 6 and 7 become
    // trunk-1-1 to trunk-1-3.
    EXPECT_EQ((std::vector<std::string>{"trunk-1-1", "trunk-1-2", "trunk-1-3"}), SlotNames(*physicals[0]));
    EXPECT_EQ("3", physicals[0]->GetAttributeGetters().at("NumberOfInterfaces")());
    EXPECT_EQ("trunk", physicals[0]->GetAttributeGetters().at("Type")());
    EXPECT_EQ("trunk-1", physicals[0]->GetAttributeGetters().at("Name")());
    EXPECT_EQ(LinkType::Ethernet, physicals[0]->LinkTypeGet());

    // A trunk may have no identifiers: it initialises with zero slots, whereas a non-trunk fails.
    EXPECT_TRUE(SlotNames(*physicals[1]).empty());
    EXPECT_EQ("0", physicals[1]->GetAttributeGetters().at("NumberOfInterfaces")());

    // A non-trunk takes its first identifier only, with index 0 and its own name.
    const std::vector<PacketvaneInterface*> single = physicals[2]->PacketvaneInterfaceGet();
    // Fatal on mismatch, because the lines below index the first element.
    ASSERT_EQ(1u, single.size());
    EXPECT_EQ(RemoteId(8), single[0]->getRemoteId());
    EXPECT_EQ(0, single[0]->PortIdGet());
    EXPECT_EQ("nontrunk-1", single[0]->NameGet());
    EXPECT_EQ(physicals[2], single[0]->GetPhysicalInterface());

    EXPECT_EQ((std::vector<std::string>{"usb-1"}), SlotNames(*physicals[3]));
    EXPECT_EQ(PhysicalInterfaceType::NonTrunkUSB, physicals[3]->TypeGet());
    EXPECT_EQ(LinkType::USB, physicals[3]->LinkTypeGet());
    EXPECT_EQ("Unplugged", physicals[3]->GetAttributeGetters().at("LinkStatus")());
    EXPECT_EQ("00:00:00:00:00:04", physicals[3]->MacAddressGet());
    EXPECT_EQ("Vendor", physicals[3]->VendorNameGet());
    EXPECT_EQ("Product", physicals[3]->ProductNameGet());
    EXPECT_EQ(connected.server, physicals[3]->GetPacketvaneServer());
    // The expected identifier is 1000 times that of the slot: 10 gives 10000 here, and 8 gives
    // 8000 in the next test.
    EXPECT_EQ(RemoteId(10000), physicals[3]->getRemoteId());
}

TEST(PhysicalInterfaceTest, RefreshedDescriptorIsReadAfresh)
{
    ConnectedServer connected({{"nontrunk", {8}, "00:00:00:00:00:03"}});
    PhysicalInterface& physical = *connected.server->PhysicalInterfacesGet().at(0);
    // Kept to compare pointers after the update, which shows that the slot objects themselves
    // survive.
    const std::vector<PacketvaneInterface*> slots = physical.PacketvaneInterfaceGet();

    PhysicalInterfaceDescriptor fresh;
    // Two new identifiers under a trunk type would give two slots if the list were rebuilt; the
    // single original slot is expected instead.
    fresh.setInterfaceIds({RemoteId(80), RemoteId(81)});
    fresh.setInterfaceType("Trunk");
    fresh.setLinkStatus("Unplugged");
    fresh.setMACAddress("00:00:00:00:00:33");
    physical.updateDescriptor(fresh);

    EXPECT_EQ(LinkStatus::Unplugged, physical.LinkStatusGet());
    EXPECT_EQ("00:00:00:00:00:33", physical.MacAddressGet());
    EXPECT_EQ(slots, physical.PacketvaneInterfaceGet());
    EXPECT_EQ("nontrunk-1", physical.NameGet());
    EXPECT_EQ(RemoteId(8000), physical.getRemoteId());
    // The type is read ignoring case; the link type only from the exact texts.
    EXPECT_EQ(PhysicalInterfaceType::Trunk, physical.TypeGet());
    // This error has its own prefix, "Invalid InterfaceType", unlike the one from parsing the
    // type.
    EXPECT_EQ("Invalid InterfaceType: Trunk", ParseErrorInfo([&] { physical.LinkTypeGet(); }));

    fresh.setLinkStatus("sleeping");
    fresh.setInterfaceType("switch");
    physical.updateDescriptor(fresh);
    // Reading twice shows that a failed parse leaves nothing behind that would let the second read
    // succeed.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ("LinkStatus: sleeping", ParseErrorInfo([&] { physical.LinkStatusGet(); }));
    // The attribute getter lets the parse error through instead of returning the raw text.
    EXPECT_EQ("LinkStatus: sleeping", ParseErrorInfo([&] { physical.GetAttributeGetters().at("LinkStatus")(); }));
    EXPECT_EQ("PhysicalInterfaceType: switch", ParseErrorInfo([&] { physical.TypeGet(); }));
    EXPECT_EQ("Invalid InterfaceType: switch", ParseErrorInfo([&] { physical.LinkTypeGet(); }));
}

TEST(PhysicalInterfaceTest, UnknownTypeFailsInitialisationWithoutSlots)
{
    // With no interfaces on the server, the final check can only find an object left over from the
    // failed attempt.
    ConnectedServer connected({});
    PhysicalInterfaceDescriptor descriptor;
    descriptor.setInterfaceIds({RemoteId(1)});
    descriptor.setInterfaceType("switch");
    EXPECT_EQ("PhysicalInterfaceType: switch", ParseErrorInfo([&] {
                  API::ChildObject<PhysicalInterface> held(new PhysicalInterface(*connected.server, descriptor, "x-1"));
              }));
    // The failed object is gone from the tree again.
    EXPECT_TRUE(connected.server->GetChildrenByType<PhysicalInterface>().empty());
}

// A non-trunk needs a first identifier, so an empty list ends in std::out_of_range instead of an
// interface without slots.
TEST(PhysicalInterfaceTest, NonTrunkWithoutIdentifiersFailsInitialisationOutOfRange)
{
    ConnectedServer connected({});
    // "USB" is included because the type is matched ignoring case and must reach the same failure
    // as "usb".
    for (const char* type : {"nontrunk", "usb", "USB"}) {
        PhysicalInterfaceDescriptor descriptor;
        // The identifiers are left unset, which is the condition under test.
        descriptor.setInterfaceType(type);
        try {
            API::ChildObject<PhysicalInterface> held(new PhysicalInterface(*connected.server, descriptor, "x-1"));
            ADD_FAILURE() << type << ": no error";
        } catch (const std::out_of_range&) {
        }
        // Checked in each round, so a leftover is reported with the type that caused it.
        EXPECT_TRUE(connected.server->GetChildrenByType<PhysicalInterface>().empty()) << type;
    }
}

} // namespace
