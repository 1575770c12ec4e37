/*
 * Runs the DHCPv4 client of a port against a fake server and compares, as text, the requests the
 * fake receives with the expected ones. The fixture supplies a connected port whose client already
 * exists. Each newRequests() call returns what was logged since the previous one, so reading the
 * log also marks where the next expectation starts. Errors and answers are scripted on the fake by
 * command name and stay in force until reset or replaced, which makes the order of fail, reply and
 * reset part of each test.
 */
#include "DHCPv4Protocol.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DHCPv4SessionInfo.h"
#include "Exception.h"
#include "IPLayerSetup.h"

namespace {

using API::DHCPv4Protocol;
using API::RetransmissionPolicy;
using pvtest::DHCPv4PortTest;

// Error names from general to specific; when the fake fails a command with this list, the client
// throws the exception of the last name, API::DHCPFailed.
const std::vector<std::string> kDHCPFailed = {"DomainError", "InitializationError", "DHCPFailed"};

// Builds its own connection, because the fixture's client is made before a test body runs and its
// creation could no longer be watched or made to fail.
TEST(DHCPv4ProtocolCreation, TheClientIsMadeOnThePortOnce)
{
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* port = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    const std::string portId = "I64[" + port->getRemoteId().toString() + "]";
    port->Layer2EthIISet();
    API::IPv4Configuration* ipv4 = port->Layer3IPv4Set();
    // Drops the requests of the port and layer set-up, so that the log below holds creations
    // alone.
    connected.newRequests();

    connected.fake.fail("DHCPv4.Create", {"TechnicalError"}, "no DHCP");
    EXPECT_THROW(ipv4->ProtocolDhcpGet(), API::TechnicalError);
    connected.fake.reset("DHCPv4.Create");
    DHCPv4Protocol* dhcp = ipv4->ProtocolDhcpGet();
    EXPECT_EQ(dhcp, ipv4->ProtocolDhcpGet());
    // Three calls give two requests: the failed one left nothing behind and was sent again, and
    // the third returned the client already held.
    EXPECT_EQ((std::vector<std::string>{"DHCPv4.Create L[" + portId + "]", "DHCPv4.Create L[" + portId + "]"}),
              connected.newShapes());
    EXPECT_EQ(static_cast<API::MetaData*>(ipv4), dhcp->GetMetaDataParent());
}

TEST_F(DHCPv4PortTest, AsynchronousStartsAreCollectedOnceByPerform)
{
    const std::string perform = "DHCPv4.Perform L[" + dhcpId + "]";
    // The first call sends the request and leaves its reply pending; the second finds it pending
    // and sends nothing. Perform() then takes that reply instead of sending its own, so three
    // calls log one request.
    dhcp->PerformAsync();
    dhcp->PerformAsync();
    dhcp->Perform();
    EXPECT_EQ(std::vector<std::string>{perform}, newRequests());
    // Nothing is pending any more, so this call sends a request itself.
    dhcp->Perform();
    EXPECT_EQ(std::vector<std::string>{perform}, newRequests());

    connected.fake.fail("DHCPv4.Perform", kDHCPFailed, "");
    EXPECT_THROW(dhcp->Perform(), API::DHCPFailed);
    // Does not throw although the command is set to fail: the error waits with the pending reply
    // until Perform() collects it.
    dhcp->PerformAsync();
    EXPECT_THROW(dhcp->Perform(), API::DHCPFailed); // the outcome of the start above
    EXPECT_EQ((std::vector<std::string>{perform, perform}), newRequests());
    connected.fake.reset("DHCPv4.Perform");
    dhcp->Perform(); // the failure consumed the start: sent anew
    dhcp->Release();
    EXPECT_EQ((std::vector<std::string>{perform, "DHCPv4.Release L[" + dhcpId + "]"}), newRequests());
}

TEST_F(DHCPv4PortTest, SettingsGoUncheckedWithTheirWireNamesAndTypes)
{
    // Negative numbers travel as given. Timeouts go out as I64, while retry counts, flags and the
    // policy go out as I32, so a setter using the wrong width changes the logged text.
    dhcp->DiscoverInitialTimeoutSet(-1);
    dhcp->DiscoverMaxRetriesSet(5);
    dhcp->RequestInitialTimeoutSet(2000000000);
    dhcp->RequestMaxRetriesSet(-2);
    dhcp->ReleaseEnable(true);
    dhcp->BroadcastFlagEnable(false);
    dhcp->RetransmissionPolicySet(RetransmissionPolicy::RfcSuggested);
    dhcp->RetransmissionPolicySet(RetransmissionPolicy::FixedTiming);
    const std::string id = "L[" + dhcpId + ",";
    EXPECT_EQ(
        (std::vector<std::string>{
            "DHCPv4.SetInitialDiscoverTimeout " + id + "I64[-1]]", "DHCPv4.SetMaximumDiscoverRetries " + id + "I32[5]]",
            "DHCPv4.SetInitialRequestTimeout " + id + "I64[2000000000]]",
            "DHCPv4.SetMaximumRequestRetries " + id + "I32[-2]]", "DHCPv4.SetReleaseEnabled " + id + "I32[1]]",
            "DHCPv4.SetBroadcastFlag " + id + "I32[0]]", "DHCPv4.SetRetransmissionPolicy " + id + "I32[110]]",
            "DHCPv4.SetRetransmissionPolicy " + id + "I32[120]]"}),
        newRequests());

    // The answers are the fake's, not the values just set: the discover timeout was set to -1 and
    // reads 1000000000. Setters therefore leave nothing behind for the getters.
    EXPECT_EQ(1000000000, dhcp->DiscoverInitialTimeoutGet());
    EXPECT_EQ(3, dhcp->DiscoverMaxRetriesGet());
    EXPECT_EQ(1000000000, dhcp->RequestInitialTimeoutGet());
    EXPECT_EQ(3, dhcp->RequestMaxRetriesGet());
    EXPECT_FALSE(dhcp->ReleaseIsEnabled());
    EXPECT_TRUE(dhcp->BroadcastFlagIsEnabled());
    EXPECT_EQ(6u, newRequests().size()); // nothing cached

    const auto attributes = dhcp->GetAttributeGetters();
    EXPECT_EQ("RfcSuggested", attributes.at("RetransmissionPolicy")());
    EXPECT_EQ("1", attributes.at("BroadcastFlag.Enabled")());
    EXPECT_EQ("0", attributes.at("Release.Enabled")());
    EXPECT_EQ("3", attributes.at("MaximumRequestRetries")());
    // The attribute is text with a unit, so 1000000000 ns shows as 1.00s.
    EXPECT_EQ("1.00s", attributes.at("InitialDiscoverTimeout")());
    EXPECT_EQ(7u, attributes.size());
}

TEST_F(DHCPv4PortTest, PoliciesThatCannotBeSetAreRefusedBeforeSending)
{
    struct Case {
        int value;
        const char* info;
    };
    // 0 is refused with a message of its own; 5 and -1, forced in by the cast, share another. The
    // try block is needed because EXPECT_THROW would not check that text.
    for (const Case& c :
         {Case{0, "Unknown policy cannot be set"}, Case{5, "Unknown policy!"}, Case{-1, "Unknown policy!"}}) {
        try {
            dhcp->RetransmissionPolicySet(static_cast<RetransmissionPolicy>(c.value));
            ADD_FAILURE() << c.value << " was set";
        } catch (const API::PrivateExceptions::InvalidArgumentException& error) {
            EXPECT_EQ(c.info, error.GetAdditionalInfo());
        }
    }
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
    // Reading is lenient where setting is strict: a wire value other than 110 or 120 gives Unknown
    // instead of an exception.
    for (const char* wire : {"I32[100]", "I32[130]", "I32[0]"}) {
        connected.fake.reply("DHCPv4.GetRetransmissionPolicy", wire);
        EXPECT_EQ(RetransmissionPolicy::Unknown, dhcp->RetransmissionPolicyGet()) << wire;
    }
    connected.fake.reply("DHCPv4.GetRetransmissionPolicy", "I32[120]");
    EXPECT_EQ(RetransmissionPolicy::FixedTiming, dhcp->RetransmissionPolicyGet());
}

class DHCPv4WithoutBroadcastFlag : public DHCPv4PortTest {
protected:
    // Names the two commands that the fake server is to lack; the rest of the set-up is the base
    // fixture's.
    DHCPv4WithoutBroadcastFlag() : DHCPv4PortTest({"DHCPv4.GetBroadcastFlag", "DHCPv4.SetBroadcastFlag"}) {}
};

TEST_F(DHCPv4WithoutBroadcastFlag, TheFlagReadsSetAndCannotBeChanged)
{
    EXPECT_TRUE(dhcp->BroadcastFlagIsEnabled());
    EXPECT_EQ("1", dhcp->GetAttributeGetters().at("BroadcastFlag.Enabled")());
    // Even true is refused, although it equals what the getter reports, so a caller cannot count
    // on a harmless no-op.
    for (bool enable : {true, false}) {
        try {
            dhcp->BroadcastFlagEnable(enable);
            ADD_FAILURE() << "set on a server without the command";
        } catch (const API::UnsupportedFeature& error) {
            EXPECT_EQ("Unable to configure the Broadcast flag in DHCP.  Please update your server.",
                      error.GetAdditionalInfo());
        }
    }
    // Covers the reads as well: the flag was answered as set without asking the server.
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
}

TEST_F(DHCPv4PortTest, APendingStartIsDroppedWithThePort)
{
    // The lambda leaves a DHCPv4.Perform reply uncollected, which is the state the shared helper
    // has to start from.
    pvtest::ExpectPendingReplyDroppedWithPort(connected, *port, "DHCPv4.Perform", [this] { dhcp->PerformAsync(); });
}

} // namespace
