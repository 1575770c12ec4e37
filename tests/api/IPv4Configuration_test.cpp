/*
 * Checks the IPv4 layer of a port against a fake server that records requests and plays back
 * scripted replies or errors. Most tests make a call, then compare the exact requests sent, so an
 * empty list proves that a bad argument or a wrong order of layers was refused locally. Address
 * resolutions can also be started asynchronously: their replies stay pending until a blocking call
 * with the same text and mode collects them, which the later tests trace through success, failure
 * and removal.
 */
#include "IPv4Configuration.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "IPLayerSetup.h"

namespace {

using API::IPv4Configuration;
using pvtest::IPv4PortTest;

// Class names of the error from general to specific, which the client must turn into
// API::AddressResolutionFailed.
const std::vector<std::string> kResolutionFailed = {"DomainError", "InitializationError", "AddressResolutionFailed"};

TEST(IPv4ConfigurationCreation, ThePortHasOneLayer3AfterItsLayer2)
{
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* port = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    const std::string portId = "I64[" + port->getRemoteId().toString() + "]";
    // Discards the requests made by the setup, so that the empty list below speaks for the layer 3
    // calls alone.
    connected.newRequests();
    // With layer 2 missing, both calls raise on the client and no command goes out.
    EXPECT_THROW(port->Layer3IPv4Set(), API::PrivateExceptions::Layer2NotSet);
    EXPECT_THROW(port->Layer3IPv4Get(), API::PrivateExceptions::Layer3NotSet);
    EXPECT_EQ(std::vector<std::string>{}, connected.newCommands());

    port->Layer2EthIISet();
    // A creation that the server refuses must leave no layer 3 behind: the getter still raises,
    // and after the reset a new Set succeeds instead of raising Layer3AlreadySet.
    connected.fake.fail("IPv4.AddIPv4Protocol", {"TechnicalError"}, "no IPv4");
    EXPECT_THROW(port->Layer3IPv4Set(), API::TechnicalError);
    EXPECT_THROW(port->Layer3IPv4Get(), API::PrivateExceptions::Layer3NotSet);
    connected.fake.reset("IPv4.AddIPv4Protocol");

    connected.newRequests();
    IPv4Configuration* ipv4 = port->Layer3IPv4Set();
    EXPECT_EQ(std::vector<std::string>{"IPv4.AddIPv4Protocol L[" + portId + "]"}, connected.newShapes());
    EXPECT_EQ(ipv4, port->Layer3IPv4Get());
    EXPECT_EQ(port, ipv4->GetPacketvanePort());
    EXPECT_EQ(connected.server, ipv4->ServerGet());
    // The second Set is refused from the client's own state, without asking the server.
    EXPECT_THROW(port->Layer3IPv4Set(), API::PrivateExceptions::Layer3AlreadySet);
    EXPECT_EQ(std::vector<std::string>{}, connected.newCommands());
}

TEST_F(IPv4PortTest, AddressTextsSendWhatTheyNameOrRaiseBeforeSending)
{
    struct Case {
        const char* text;
        std::vector<std::string> sent; ///< the texts of SetIP and, for the prefix form, SetNetmask
        bool refused;
    };
    const Case cases[] = {
        {"10.1.1.2/24", {"10.1.1.2", "255.255.255.0"}, false},
        {"10.1.1.2/0", {"10.1.1.2", "0.0.0.0"}, false},
        {"10.1.1.2/32", {"10.1.1.2", "255.255.255.255"}, false},
        {"10.1.1.2/08", {"10.1.1.2", "255.0.0.0"}, false},
        {"10.1.1.2/25", {"10.1.1.2", "255.255.255.128"}, false},
        {"10.1.1.2/1", {"10.1.1.2", "128.0.0.0"}, false},
        {"10.1.1.2/31", {"10.1.1.2", "255.255.255.254"}, false},
        {"10.1.1.2", {"10.1.1.2"}, false},
        {"010.1.1.2", {"010.1.1.2"}, false}, // a plain address goes unchanged, leading zero and all
        {"10.1.1.2/33", {}, true},
        {"10.1.1.2/024", {}, true},
        {"010.1.1.2/24", {}, true},
        {"256.1.1.1", {}, true},
        {"10.1.1.2/", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.refused) {
            // The exception must quote the whole text as given, prefix included.
            try {
                ipv4->IpSet(c.text);
                ADD_FAILURE() << "accepted";
            } catch (const API::PrivateExceptions::BadIPAddress& error) {
                EXPECT_EQ(std::string("Bad IP address: ") + c.text, std::string(error.what()));
            }
        } else {
            ipv4->IpSet(c.text);
        }
        std::vector<std::string> expected;
        // For a refused row this entry is a placeholder with an empty address, and the clear below
        // removes it, so the test then expects no request at all.
        expected.push_back("IPv4.SetIP L[" + ipv4Id + ",S[\"" + (c.sent.empty() ? "" : c.sent[0]) + "\"]]");
        // The netmask follows the address, and a plain address sends none, leaving the server's
        // netmask alone.
        if (c.sent.size() > 1)
            expected.push_back("IPv4.SetNetmask L[" + ipv4Id + ",S[\"" + c.sent[1] + "\"]]");
        if (c.sent.empty())
            expected.clear();
        EXPECT_EQ(expected, newRequests());
    }
}

TEST_F(IPv4PortTest, ARefusedAddressKeepsTheNetmaskUnsent)
{
    // The text is valid for the client, so the refusal comes from the server. SetIP goes first,
    // and its exception ends IpSet before SetNetmask, so no new netmask is paired with the old
    // address.
    connected.fake.fail("IPv4.SetIP", {"DomainError", "ConfigError", "BadIPAddress"}, "refused");
    EXPECT_THROW(ipv4->IpSet("10.1.1.2/24"), API::ConfigError);
    EXPECT_EQ(std::vector<std::string>{"IPv4.SetIP"}, connected.newCommands());
}

TEST_F(IPv4PortTest, GatewayIsCheckedAndNetmaskIsNot)
{
    // The three methods share one rule: empty text, a trailing blank, three octets and an IPv6
    // address are refused before anything is sent.
    for (const char* bad : {"", "10.1.1.1 ", "10.1.1", "fe80::1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ipv4->GatewaySet(bad), API::PrivateExceptions::BadIPAddress);
        EXPECT_THROW(ipv4->ResolveAsync(bad), API::PrivateExceptions::BadIPAddress);
        EXPECT_THROW(ipv4->ProtocolArp(bad), API::PrivateExceptions::BadIPAddress);
    }
    EXPECT_EQ(std::vector<std::string>{}, newRequests());

    ipv4->GatewaySet("10.1.1.1");
    // Unlike the gateway, the netmask is passed on as written, and the log below must show the
    // text unchanged.
    ipv4->NetmaskSet("no netmask");
    ipv4->ProtocolGratuitousArpRequest();
    ipv4->ProtocolGratuitousArpReply();
    EXPECT_EQ(
        (std::vector<std::string>{
            "IPv4.SetGateway L[" + ipv4Id + ",S[\"10.1.1.1\"]]", "IPv4.SetNetmask L[" + ipv4Id + ",S[\"no netmask\"]]",
            "IPv4.SendGratuitousARPRequest L[" + ipv4Id + "]", "IPv4.SendGratuitousARPReply L[" + ipv4Id + "]"}),
        newRequests());
}

TEST_F(IPv4PortTest, GettersAndAttributesAskTheServerEveryTime)
{
    connected.fake.reply("IPv4.GetGateway", "S[\"\"]");
    connected.fake.reply("IPv4.GetIP", "S[\"10.1.1.2\"]");
    EXPECT_EQ("10.1.1.2", ipv4->IpGet());
    EXPECT_EQ("", ipv4->GatewayGet()); // the server's text, nothing substituted
    EXPECT_EQ("0.0.0.0", ipv4->NetmaskGet());
    // The map holds callables, not values. Three getters and three attribute calls give the six
    // commands below, so building the map sends nothing and each attribute call asks anew.
    const auto attributes = ipv4->GetAttributeGetters();
    EXPECT_EQ("10.1.1.2", attributes.at("IP")());
    EXPECT_EQ("", attributes.at("Gateway")());
    EXPECT_EQ("0.0.0.0", attributes.at("Netmask")());
    EXPECT_EQ((std::vector<std::string>{"IPv4.GetIP", "IPv4.GetGateway", "IPv4.GetNetmask", "IPv4.GetIP",
                                        "IPv4.GetGateway", "IPv4.GetNetmask"}),
              connected.newCommands());
}

TEST_F(IPv4PortTest, AsynchronousResolutionsAreCollectedOnceByTheirTwin)
{
    connected.fake.reply("IPv4.ResolveIP", "S[\"00:11:22:33:44:55\"]");
    ipv4->ResolveAsync("10.1.1.9");
    // Finds the first request still pending and sends nothing, so the three calls together leave
    // one request in the log.
    ipv4->ResolveAsync("10.1.1.9");
    EXPECT_EQ("00:11:22:33:44:55", ipv4->Resolve("10.1.1.9")); // the reply of the first request
    EXPECT_EQ(std::vector<std::string>{"IPv4.ResolveIP L[" + ipv4Id + ",S[\"10.1.1.9\"],I32[1]]"}, newRequests());
    connected.fake.reset("IPv4.ResolveIP");
    EXPECT_EQ("00:ff:00:00:00:09", ipv4->Resolve("10.1.1.9")); // nothing pending: sent anew
    EXPECT_EQ(1u, newRequests().size());

    // Cached and uncached resolutions, and differently written texts, are kept apart.
    ipv4->ProtocolArpAsync("10.1.1.9");
    ipv4->ResolveAsync("10.01.1.9");
    // The pending entry for this text belongs to the other mode, so this call sends its own
    // request.
    ipv4->Resolve("10.1.1.9");
    EXPECT_EQ((std::vector<std::string>{"IPv4.ResolveIP L[" + ipv4Id + ",S[\"10.1.1.9\"],I32[0]]",
                                        "IPv4.ResolveIP L[" + ipv4Id + ",S[\"10.01.1.9\"],I32[1]]",
                                        "IPv4.ResolveIP L[" + ipv4Id + ",S[\"10.1.1.9\"],I32[1]]"}),
              newRequests());
    // Each of these collects the reply of its own asynchronous twin, so the log stays empty.
    ipv4->ProtocolArp("10.1.1.9");
    ipv4->Resolve("10.01.1.9");
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
}

TEST_F(IPv4PortTest, AnErrorHeldForAnAsynchronousRequestIsRaisedByItsCollector)
{
    connected.fake.fail("IPv4.ResolveIP", kResolutionFailed, "10.1.1.9");
    ipv4->ResolveAsync("10.1.1.9"); // reports nothing
    try {
        ipv4->Resolve("10.1.1.9");
        ADD_FAILURE() << "the failed resolution was not raised";
    } catch (const API::AddressResolutionFailed& error) {
        EXPECT_EQ("Address resolution failed: 10.1.1.9", std::string(error.what()));
    }
    // One request for both calls: the error came from the reply held for ResolveAsync, not from a
    // second attempt.
    EXPECT_EQ(1u, newRequests().size());
    connected.fake.reset("IPv4.ResolveIP");
    // The failure consumed the pending entry: the next call sends again.
    EXPECT_EQ("00:ff:00:00:00:09", ipv4->Resolve("10.1.1.9"));
    EXPECT_EQ(1u, newRequests().size());
}

TEST_F(IPv4PortTest, PendingResolutionsAreDroppedUnreadWithTheConfiguration)
{
    pvtest::ExpectPendingReplyDroppedWithPort(connected, *port, "IPv4.ResolveIP",
                                              [this] { ipv4->ResolveAsync("10.1.1.9"); });
}

TEST_F(IPv4PortTest, TheDhcpClientAskedForDuringTheConfigurationsWaitIsRefusedBeforeItsCreation)
{
    // The client is made on the port, then built below the configuration: a wait of the
    // configuration refuses the call before the port's request, so the server keeps no client.
    EXPECT_TRUE(pvtest::RefusedInWait(
        connected.fake, "IPv4.SetGateway", [this] { ipv4->GatewaySet("10.1.1.1"); },
        [this] { ipv4->ProtocolDhcpGet(); }));
    // No DHCPv4.Create appears, so the refused call left nothing to clean up on the server.
    EXPECT_EQ(std::vector<std::string>{"IPv4.SetGateway"}, connected.newCommands());
    // After the wait the same call succeeds. The second call returns the same pointer, and one
    // DHCPv4.Create serves both.
    API::DHCPv4Protocol* dhcp = ipv4->ProtocolDhcpGet();
    EXPECT_EQ(dhcp, ipv4->ProtocolDhcpGet());
    EXPECT_EQ(std::vector<std::string>{"DHCPv4.Create"}, connected.newCommands());
}

TEST(IPv4ConfigurationAddressText, AcceptsIPv4TextOnly)
{
    EXPECT_TRUE(IPv4Configuration::IsValidLayer3Address("192.0.2.1"));
    EXPECT_FALSE(IPv4Configuration::IsValidLayer3Address("2001:db8::1"));
    // The base class accepts either family, so the class named in the call decides which rule
    // applies.
    EXPECT_TRUE(API::Layer3Configuration::IsValidLayer3Address("2001:db8::1"));
    // A prefix is not part of an address here, although IpSet accepts one.
    EXPECT_FALSE(IPv4Configuration::IsValidLayer3Address("192.0.2.1/24"));
}

} // namespace
