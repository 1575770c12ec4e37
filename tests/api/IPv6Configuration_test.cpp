/*
 * Checks the IPv6 layer of a port through the requests it sends to a fake server. Gateway texts
 * are checked on the client, while other address texts go out unchecked and server lists come back
 * as written. Autoconfiguration can be started asynchronously, and the next blocking call then
 * collects the pending reply or its error instead of sending again. Comparing the recorded
 * requests after each step shows which calls reached the server.
 */
#include "IPv6Configuration.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "IPLayerSetup.h"

namespace {

using API::IPv6Configuration;
using pvtest::IPv6PortTest;

// The full spelling of ::, compared as text, so a shortened form would not match.
const char* const kZeroAddress = "0000:0000:0000:0000:0000:0000:0000:0000";

TEST(IPv6ConfigurationCreation, EitherFamilyHoldsTheOneLayer3)
{
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* port = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    const std::string portId = "I64[" + port->getRemoteId().toString() + "]";
    EXPECT_THROW(port->Layer3IPv6Set(), API::PrivateExceptions::Layer2NotSet);
    EXPECT_THROW(port->Layer3IPv6Get(), API::PrivateExceptions::Layer3NotSet);
    port->Layer2EthIISet();
    connected.newRequests();

    IPv6Configuration* ipv6 = port->Layer3IPv6Set();
    EXPECT_EQ(std::vector<std::string>{"IPv6.AddIPv6Protocol L[" + portId + "]"}, connected.newShapes());
    EXPECT_EQ(ipv6, port->Layer3IPv6Get());
    // A port with the other family's layer 3 gives a null pointer, whereas a port without any
    // layer 3 raises Layer3NotSet, so callers must handle both.
    EXPECT_EQ(nullptr, port->Layer3IPv4Get());
    EXPECT_EQ(port, &ipv6->PortGet());
    // One layer 3 per port: a Set of either family is refused once one exists.
    EXPECT_THROW(port->Layer3IPv4Set(), API::PrivateExceptions::Layer3AlreadySet);
    EXPECT_THROW(port->Layer3IPv6Set(), API::PrivateExceptions::Layer3AlreadySet);

    // The mirror case on a second port: with IPv4 in place, the IPv6 getter gives null.
    API::PacketvanePort* other = connected.server->InterfaceGetByName("trunk-1-2")->PortCreate();
    other->Layer2EthIISet();
    other->Layer3IPv4Set();
    EXPECT_EQ(nullptr, other->Layer3IPv6Get());
}

TEST_F(IPv6PortTest, ManualAddressesSplitIntoAddressAndPrefix)
{
    struct Case {
        const char* text;
        const char* address;
        int prefix;
    };
    // A text that splits at the slash sends address and prefix apart, and one without a prefix
    // gets 64. A text that does not split goes out whole as the address, also with 64: this
    // happens for the four digits of /1000, for a dotted IPv4 tail and for a zone such as %eth0.
    // The prefix is not held to 128, so /200 is sent as 200, and the address may even be empty, as
    // for /64.
    const Case cases[] = {
        {"2001:db8::1", "2001:db8::1", 64},
        {"2001:db8::1/48", "2001:db8::1", 48},
        {"2001:db8::1/064", "2001:db8::1", 64},
        {"2001:db8::1/0", "2001:db8::1", 0},
        {"2001:db8::1/200", "2001:db8::1", 200},
        {"2001:db8::1/1000", "2001:db8::1/1000", 64},
        {"::ffff:192.0.2.1/96", "::ffff:192.0.2.1/96", 64},
        {"fe80::1%eth0/64", "fe80::1%eth0/64", 64},
        {"/64", "", 64},
        {"2001:DB8::1/64", "2001:DB8::1", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ipv6->IpManualAdd(c.text);
        EXPECT_EQ(std::vector<std::string>{"IPv6.AddManualIP L[" + ipv6Id + ",S[\"" + c.address + "\"],I32[" +
                                           std::to_string(c.prefix) + "]]"},
                  newRequests());
    }
    // Removal sends the text in one piece with its prefix, unlike adding, which sends address and
    // prefix as two arguments.
    ipv6->IpManualRemove("2001:db8::1/64");
    ipv6->IpManualClear();
    EXPECT_EQ((std::vector<std::string>{"IPv6.RemoveManualIP L[" + ipv6Id + ",S[\"2001:db8::1/64\"]]",
                                        "IPv6.ClearManualIPs L[" + ipv6Id + "]"}),
              newRequests());
}

TEST_F(IPv6PortTest, AnEmptyGatewayReadsAsTheZeroAddress)
{
    // The zero address is put in by the client, and the attribute must show the same text as the
    // getter.
    EXPECT_EQ(kZeroAddress, ipv6->GatewayManualGet());
    EXPECT_EQ(kZeroAddress, ipv6->GatewayGet());
    EXPECT_EQ(kZeroAddress, ipv6->GetAttributeGetters().at("ManualGateway")());
    connected.fake.reply("IPv6.GetGateway", "S[\"fe80::1\"]");
    EXPECT_EQ("fe80::1", ipv6->GatewayGet());
    // Four reads, four requests: the gateway is asked for each time and not remembered.
    EXPECT_EQ(4u, newRequests().size());

    // A prefix, empty text, an IPv4 address and a trailing blank are each refused by both setters
    // before sending.
    for (const char* bad : {"fe80::1/64", "", "192.0.2.1", "fe80::1 "}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ipv6->GatewaySet(bad), API::PrivateExceptions::BadIPAddress);
        EXPECT_THROW(ipv6->GatewayManualSet(bad), API::PrivateExceptions::BadIPAddress);
    }
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
    // Both setters send the same command, and the text keeps its upper case.
    ipv6->GatewaySet("FE80::1");
    ipv6->GatewayManualSet("fe80::2");
    EXPECT_EQ((std::vector<std::string>{"IPv6.SetGateway L[" + ipv6Id + ",S[\"FE80::1\"]]",
                                        "IPv6.SetGateway L[" + ipv6Id + ",S[\"fe80::2\"]]"}),
              newRequests());
}

TEST_F(IPv6PortTest, ListsAndNeighboursComeFromTheServerUnchanged)
{
    // The second entry is no address, which shows that the list is passed through without parsing.
    // The attribute joins the entries with a comma and a blank.
    connected.fake.reply("IPv6.GetManualIPs", "S[\"2001:0db8:0000:0000:0000:0000:0000:0001/64\",\"x/1\"]");
    EXPECT_EQ((std::vector<std::string>{"2001:0db8:0000:0000:0000:0000:0000:0001/64", "x/1"}), ipv6->IpManualGet());
    EXPECT_EQ("2001:0db8:0000:0000:0000:0000:0000:0001/64, x/1", ipv6->GetAttributeGetters().at("ManualIP")());
    // An empty list is a normal answer: the getter gives an empty vector and the attribute an
    // empty text.
    EXPECT_EQ(std::vector<std::string>{}, ipv6->IpStatelessGet());
    EXPECT_EQ("", ipv6->GetAttributeGetters().at("DHCPIP")());
    EXPECT_EQ(std::vector<std::string>{}, ipv6->GatewayAdvertisedGet());
    // Discards the requests of the list reads before the next comparison.
    newRequests();

    // These three calls do not check their text, so a malformed address is left to the server to
    // judge.
    EXPECT_EQ("00:ff:00:00:00:0a", ipv6->NeighborDiscovery("not an address"));
    EXPECT_EQ("00:ff:00:00:00:0a", ipv6->Resolve("fe80::9"));
    EXPECT_EQ("fe80::5", ipv6->SelectSourceAddressFor("2001:db8::9"));
    EXPECT_EQ((std::vector<std::string>{"IPv6.NeighborDiscovery L[" + ipv6Id + ",S[\"not an address\"]]",
                                        "IPv6.Resolve L[" + ipv6Id + ",S[\"fe80::9\"]]",
                                        "IPv6.SelectSourceAddress L[" + ipv6Id + ",S[\"2001:db8::9\"]]"}),
              newRequests());
    connected.fake.fail("IPv6.Resolve", {"DomainError", "InitializationError", "AddressResolutionFailed"}, "fe80::9");
    EXPECT_THROW(ipv6->Resolve("fe80::9"), API::AddressResolutionFailed);
}

TEST_F(IPv6PortTest, AutoconfigurationStartedAsynchronouslyIsCollectedOnce)
{
    const std::string request = "IPv6.StatelessAutoconfiguration L[" + ipv6Id + "]";
    // Async, Async, blocking: one request.
    ipv6->StatelessAutoconfigurationAsync();
    ipv6->StatelessAutoconfigurationAsync();
    ipv6->StatelessAutoconfiguration();
    EXPECT_EQ(std::vector<std::string>{request}, newRequests());
    // Nothing pending: the blocking call sends its own.
    ipv6->StatelessAutoconfiguration();
    EXPECT_EQ(std::vector<std::string>{request}, newRequests());

    // A failure held for the asynchronous request is raised by the call that collects it.
    connected.fake.fail("IPv6.StatelessAutoconfiguration",
                        {"DomainError", "InitializationError", "RouterSolicitationFailed"}, "");
    ipv6->StatelessAutoconfigurationAsync();
    EXPECT_THROW(ipv6->StatelessAutoconfiguration(), API::RouterSolicitationFailed);
    // The failing pair also makes one request: the blocking call raised the held error without
    // sending its own.
    EXPECT_EQ(std::vector<std::string>{request}, newRequests());
    connected.fake.reset("IPv6.StatelessAutoconfiguration");
    // The raised error used up the pending entry, so this call starts over and succeeds.
    ipv6->StatelessAutoconfiguration();
    EXPECT_EQ(std::vector<std::string>{request}, newRequests());
}

TEST_F(IPv6PortTest, APendingAutoconfigurationIsDroppedWithTheConfiguration)
{
    pvtest::ExpectPendingReplyDroppedWithPort(connected, *port, "IPv6.StatelessAutoconfiguration",
                                              [this] { ipv6->StatelessAutoconfigurationAsync(); });
}

TEST_F(IPv6PortTest, TheDhcpClientAskedForDuringTheConfigurationsWaitIsRefusedBeforeItsCreation)
{
    // The client is made on the port, then built below the configuration: a wait of the
    // configuration refuses the call before the port's request, so the server keeps no client.
    EXPECT_TRUE(pvtest::RefusedInWait(
        connected.fake, "IPv6.SetGateway", [this] { ipv6->GatewaySet("fe80::1"); },
        [this] { ipv6->ProtocolDhcpGet(); }));
    // The gateway command stands alone, so the refused call did not get as far as DHCPv6.Create.
    EXPECT_EQ(std::vector<std::string>{"IPv6.SetGateway"}, connected.newCommands());
    // Outside the wait the client is created once, and the second call returns the same object
    // without a request.
    API::DHCPv6Protocol* dhcp = ipv6->ProtocolDhcpGet();
    EXPECT_EQ(dhcp, ipv6->ProtocolDhcpGet());
    EXPECT_EQ(std::vector<std::string>{"DHCPv6.Create"}, connected.newCommands());
}

TEST(IPv6ConfigurationAddressText, AcceptsIPv6TextOnly)
{
    EXPECT_TRUE(IPv6Configuration::IsValidLayer3Address("fe80::1"));
    EXPECT_FALSE(IPv6Configuration::IsValidLayer3Address("192.0.2.1"));
    EXPECT_FALSE(IPv6Configuration::IsValidLayer3Address(""));
    // Starts at 0 so that the 32 checked below can come only from the call, which returns the
    // address and writes the prefix through the reference.
    int prefix = 0;
    EXPECT_EQ("2001:db8::", IPv6Configuration::GetIPv6AddressWithoutNetmask("2001:db8::/32", prefix));
    EXPECT_EQ(32, prefix);
}

} // namespace
