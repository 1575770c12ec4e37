/*
 * Exercises the DHCPv6 client of a port against a fake server: its creation, starts and releases,
 * its timing settings, the retransmission policy and its session information. Expectations compare
 * the logged requests as text, and taking the log empties it, so each check covers the calls since
 * the one before. A start may be pending between PerformAsync() and Perform(), and several tests
 * depend on that state. Answers and failures scripted on the fake hold until reset or replaced.
 */
#include "DHCPv6Protocol.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DHCPv6SessionInfo.h"
#include "Exception.h"
#include "IPLayerSetup.h"

namespace {

using API::DHCPv6Protocol;
using API::RetransmissionPolicy;
using pvtest::DHCPv6PortTest;

// Ends in the name of the exception that Perform() is expected to throw; the names before it are
// the more general kinds.
const std::vector<std::string> kDHCPFailed = {"DomainError", "InitializationError", "DHCPFailed"};

TEST_F(DHCPv6PortTest, TheClientIsMadeOnThePortOnce)
{
    // The fixture has already made this client, so the call must return the same pointer and send
    // nothing.
    EXPECT_EQ(dhcp, ipv6->ProtocolDhcpGet());
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
    // A second port is needed to see the creation request, as the first port's was sent during the
    // fixture's set-up.
    API::PacketvanePort* other = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    other->Layer2EthIISet();
    API::IPv6Configuration* otherIpv6 = other->Layer3IPv6Set();
    // Drops the requests of the new port and its layers, leaving the creation as the one entry to
    // compare. That request carries the id of the port, not one of the IPv6 layer.
    newRequests();
    otherIpv6->ProtocolDhcpGet();
    EXPECT_EQ(std::vector<std::string>{"DHCPv6.Create L[I64[" + other->getRemoteId().toString() + "]]"}, newRequests());
}

TEST_F(DHCPv6PortTest, StartsAreCollectedOnceAndNoOutcomeIsDropped)
{
    const std::string perform = "DHCPv6.Perform L[" + dhcpId + "]";
    dhcp->PerformAsync();
    dhcp->PerformAsync(); // pending: nothing sent
    dhcp->Release();      // leaves the start pending
    // Collects the start made before the release and sends nothing, so the log ends with the
    // release.
    dhcp->Perform();
    EXPECT_EQ((std::vector<std::string>{perform, "DHCPv6.Release L[" + dhcpId + "]"}), newRequests());

    connected.fake.fail("DHCPv6.Perform", kDHCPFailed, "");
    // Neither call throws although the command fails: the first keeps its error with the pending
    // reply, and the second sends nothing that could replace it.
    dhcp->PerformAsync();
    dhcp->PerformAsync();
    EXPECT_THROW(dhcp->Perform(), API::DHCPFailed); // the outcome of the first start
    EXPECT_EQ(std::vector<std::string>{perform}, newRequests());
    connected.fake.reset("DHCPv6.Perform");
    dhcp->Perform();
    // A new request shows that the failed start was used up when its error was thrown; otherwise
    // this call would have collected it again.
    EXPECT_EQ(std::vector<std::string>{perform}, newRequests());
}

// One table drives the setters, the attributes and the getter commands, so a new timing setting
// needs a row here and a higher attribute count below.
TEST_F(DHCPv6PortTest, EveryTimingOperationUsesItsWireNameAndValueType)
{
    struct Setting {
        // Used three ways: after DHCPv6.Set, after DHCPv6.Get and as the attribute key, so the
        // three must agree.
        const char* name;
        const char* sent; ///< the value as the request carries it
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(DHCPv6Protocol&);
    };
    // Negative values show that the client checks no range. Durations use -100000 and travel as
    // I64, retry counts use -7 and travel as I32, so a mixed-up width shows in the text.
    const Setting settings[] = {
        {"SolicitInitialTimeout", "I64[-100000]",
         [](DHCPv6Protocol& client) { client.SolicitInitialTimeoutSet(-100000); }},
        {"SolicitMaxTimeout", "I64[-100000]", [](DHCPv6Protocol& client) { client.SolicitMaxTimeoutSet(-100000); }},
        {"SolicitMaxRetries", "I32[-7]", [](DHCPv6Protocol& client) { client.SolicitMaxRetriesSet(-7); }},
        {"SolicitMaxDuration", "I64[-100000]", [](DHCPv6Protocol& client) { client.SolicitMaxDurationSet(-100000); }},
        {"RequestInitialTimeout", "I64[-100000]",
         [](DHCPv6Protocol& client) { client.RequestInitialTimeoutSet(-100000); }},
        {"RequestMaxTimeout", "I64[-100000]", [](DHCPv6Protocol& client) { client.RequestMaxTimeoutSet(-100000); }},
        {"RequestMaxRetries", "I32[-7]", [](DHCPv6Protocol& client) { client.RequestMaxRetriesSet(-7); }},
        {"RequestMaxDuration", "I64[-100000]", [](DHCPv6Protocol& client) { client.RequestMaxDurationSet(-100000); }},
        {"ConfirmInitialTimeout", "I64[-100000]",
         [](DHCPv6Protocol& client) { client.ConfirmInitialTimeoutSet(-100000); }},
        {"ConfirmMaxTimeout", "I64[-100000]", [](DHCPv6Protocol& client) { client.ConfirmMaxTimeoutSet(-100000); }},
        {"ConfirmMaxRetries", "I32[-7]", [](DHCPv6Protocol& client) { client.ConfirmMaxRetriesSet(-7); }},
        {"ConfirmMaxDuration", "I64[-100000]", [](DHCPv6Protocol& client) { client.ConfirmMaxDurationSet(-100000); }},
        {"RenewInitialTimeout", "I64[-100000]", [](DHCPv6Protocol& client) { client.RenewInitialTimeoutSet(-100000); }},
        {"RenewMaxTimeout", "I64[-100000]", [](DHCPv6Protocol& client) { client.RenewMaxTimeoutSet(-100000); }},
        {"RenewMaxRetries", "I32[-7]", [](DHCPv6Protocol& client) { client.RenewMaxRetriesSet(-7); }},
        {"RenewMaxDuration", "I64[-100000]", [](DHCPv6Protocol& client) { client.RenewMaxDurationSet(-100000); }},
        {"InformInitialTimeout", "I64[-100000]",
         [](DHCPv6Protocol& client) { client.InformInitialTimeoutSet(-100000); }},
        {"InformMaxTimeout", "I64[-100000]", [](DHCPv6Protocol& client) { client.InformMaxTimeoutSet(-100000); }},
        {"InformMaxRetries", "I32[-7]", [](DHCPv6Protocol& client) { client.InformMaxRetriesSet(-7); }},
        {"InformMaxDuration", "I64[-100000]", [](DHCPv6Protocol& client) { client.InformMaxDurationSet(-100000); }},
    };
    for (const Setting& setting : settings) {
        // Adds the row's name to a failure message, which would otherwise give the same line for
        // all rows.
        SCOPED_TRACE(setting.name);
        setting.set(*dhcp);
        // Taking the log inside the loop ties each request to its own row.
        EXPECT_EQ(std::vector<std::string>{std::string("DHCPv6.Set") + setting.name + " L[" + dhcpId + "," +
                                           setting.sent + "]"},
                  newRequests());
    }

    // Reading every attribute reads every setting once, with its own request and value type.
    const auto attributes = dhcp->GetAttributeGetters();
    // Twenty settings from the table plus RetransmissionPolicy. The release flag is thus not among
    // the attributes, although the client has a getter for it.
    ASSERT_EQ(21u, attributes.size());
    EXPECT_EQ("RfcSuggested", attributes.at("RetransmissionPolicy")());
    EXPECT_EQ("0", attributes.at("InformMaxRetries")());
    for (const Setting& setting : settings)
        attributes.at(setting.name)();
    // These two were read just above, before the loop. InformMaxRetries therefore occurs twice in
    // the expected list, here and at its place in the table.
    std::vector<std::string> expected = {"DHCPv6.GetRetransmissionPolicy", "DHCPv6.GetInformMaxRetries"};
    for (const Setting& setting : settings)
        expected.push_back(std::string("DHCPv6.Get") + setting.name);
    // Also shows that fetching the attribute map sends nothing: a request goes out when an entry
    // is called.
    EXPECT_EQ(expected, connected.newCommands());
    // 120 s in nanoseconds, which would not fit in 32 bits.
    EXPECT_EQ(120000000000LL, dhcp->RenewMaxTimeoutGet());
    EXPECT_EQ(0, dhcp->ConfirmMaxRetriesGet());
}

TEST_F(DHCPv6PortTest, PolicyAndReleaseFlag)
{
    // The wire numbers are the DHCPv4 client's: 110 for RfcSuggested and 120 for FixedTiming.
    dhcp->RetransmissionPolicySet(RetransmissionPolicy::RfcSuggested);
    dhcp->RetransmissionPolicySet(RetransmissionPolicy::FixedTiming);
    dhcp->ReleaseEnable(true);
    EXPECT_EQ((std::vector<std::string>{"DHCPv6.SetRetransmissionPolicy L[" + dhcpId + ",I32[110]]",
                                        "DHCPv6.SetRetransmissionPolicy L[" + dhcpId + ",I32[120]]",
                                        "DHCPv6.SetReleaseEnabled L[" + dhcpId + ",I32[1]]"}),
              newRequests());
    // As the DHCPv4 client: a policy that cannot be set raises and sends nothing.
    for (int value : {0, 3, -1})
        EXPECT_THROW(dhcp->RetransmissionPolicySet(static_cast<RetransmissionPolicy>(value)),
                     API::PrivateExceptions::InvalidArgumentException);
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
    // Numbers outside those two read as Unknown and do not throw, even though Unknown cannot be
    // sent back.
    for (const char* wire : {"I32[100]", "I32[0]", "I32[130]"}) {
        connected.fake.reply("DHCPv6.GetRetransmissionPolicy", wire);
        EXPECT_EQ(RetransmissionPolicy::Unknown, dhcp->RetransmissionPolicyGet()) << wire;
    }
    EXPECT_FALSE(dhcp->ReleaseIsEnabled());
}

TEST_F(DHCPv6PortTest, SessionInformationCountsTheLastReading)
{
    API::DHCPv6SessionInfo* info = dhcp->DHCPv6SessionInfoGet();
    EXPECT_EQ(info, dhcp->DHCPv6SessionInfoGet());
    const std::string infoId = "I64[" + info->getRemoteId().toString() + "]";
    // Two getter calls, one creation and one reading: the second call returned the object already
    // held.
    EXPECT_EQ((std::vector<std::string>{"DHCPv6.SessionInfo.CreateSessionInfo L[" + dhcpId + "]",
                                        "DHCPv6.SessionInfo.GetCurrentStats L[" + infoId + "]"}),
              newRequests());
    EXPECT_EQ(2, info->RxGet());
    EXPECT_EQ(1, info->SolicitTimestampLastGet());
    EXPECT_EQ(4, info->ReplyTimestampLastGet());
    EXPECT_EQ(7u, info->GetAttributeGetters().size());

    connected.fake.reply("DHCPv6.SessionInfo.GetCurrentStats", "L[I64[9],L[S[\"Rx\"],I64[3]]]");
    // The call starts at the IPv6 layer and passes through the client, so refreshing a layer
    // replaces the counters of objects below it.
    ipv6->Refresh(); // an ancestor's refresh reaches the session information
    EXPECT_EQ(9, info->RefreshTimestampGet());
    EXPECT_EQ(3, info->RxGet());
    // Solicit and Reply times were readable before; this reading names Rx alone. The exception is
    // caught by hand to compare the counter name it carries.
    try {
        info->ReplyTimestampLastGet();
        ADD_FAILURE() << "a counter missing from the reading answered";
    } catch (const API::PrivateExceptions::CounterUnavailable& error) {
        EXPECT_EQ("Reply.Timestamp.Last", error.GetAdditionalInfo());
    }
}

TEST_F(DHCPv6PortTest, APendingStartIsDroppedWithThePort)
{
    // The start must still be uncollected when the helper takes over, so the lambda calls
    // PerformAsync() and not Perform().
    pvtest::ExpectPendingReplyDroppedWithPort(connected, *port, "DHCPv6.Perform", [this] { dhcp->PerformAsync(); });
}

} // namespace
