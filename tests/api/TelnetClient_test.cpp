/*
 * Checks a port's telnet client through the requests a fake server logs: which calls send one,
 * which are answered from values already held, and which input is refused before sending. The
 * fixture drains the log after setting up, and reading new requests uses them up, so each
 * comparison covers just the calls since the previous read.
 */
#include "TelnetClient.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "IPLayerSetup.h"
#include "PacketvanePort.h"

namespace {

using API::TelnetClient;

/// A port with an Ethernet layer and a layer 3 of either family, and one telnet client on it.
class TelnetClientTest : public pvtest::EthernetPortTest, public ::testing::WithParamInterface<bool> {
protected:
    TelnetClientTest()
    {
        if (GetParam())
            port->Layer3IPv4Set();
        else
            port->Layer3IPv6Set();
        client = port->ProtocolTelnetClientAdd();
        // Kept as text in the form requests carry it, so the expected Destroy request can still be
        // built after the client is removed.
        clientId = "I64[" + client->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    std::vector<std::string> newCommands() { return connected.newCommands(); }

    TelnetClient* client = nullptr;
    std::string clientId;
};

TEST_P(TelnetClientTest, AddressesAreCheckedByFamilyAndPortsBelowOneBeforeAnythingIsSent)
{
    const bool ipv4 = GetParam();
    const std::string good = ipv4 ? "10.0.0.1" : "2001:db8::1";
    const std::string wrongFamily = ipv4 ? "2001:db8::1" : "10.0.0.1";
    const std::string message = ipv4 ? "Bad IPv4 address: " : "Bad IPv6 address: ";
    // A name and an octet above 255 fail in both families, and the message repeats the refused
    // text unchanged.
    for (const std::string& bad : {wrongFamily, std::string("telnet.example"), std::string("10.0.0.256")}) {
        pvtest::ExpectThrowMessage<API::PrivateExceptions::BadIPAddress>([&] { client->RemoteAddressSet(bad); },
                                                                        message + bad);
    }
    for (int port : {0, -1}) {
        EXPECT_THROW(client->RemotePortSet(port), API::PrivateExceptions::InvalidConfig);
        EXPECT_THROW(client->LocalPortSet(port), API::PrivateExceptions::InvalidConfig);
    }
    EXPECT_TRUE(newRequests().empty());

    client->RemoteAddressSet(good);
    client->RemotePortSet(70000); // no upper bound on this side
    EXPECT_EQ((std::vector<std::string>{"Telnet.Client.SetRemoteAddress L[" + clientId + ",S[\"" + good + "\"]]",
                                        "Telnet.Client.SetRemotePort L[" + clientId + ",I32[70000]]"}),
              newRequests());
    // The set values are held on this side, so reading them back sends nothing.
    EXPECT_EQ(good, client->RemoteAddressGet());
    EXPECT_EQ(70000, client->RemotePortGet());
    EXPECT_TRUE(newRequests().empty());
}

TEST_P(TelnetClientTest, GettersAskOnceCountersChangeOnRefreshAndCloseNeverRaises)
{
    connected.fake.reply("Telnet.Client.GetLocalPort", "I32[4000]");
    connected.fake.reply("Telnet.Client.GetRemotePort", "I32[23]");
    // The second round repeats both reads, yet each command is logged once, because the first
    // answer is held.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(4000, client->LocalPortGet());
        EXPECT_EQ(23, client->RemotePortGet());
    }
    EXPECT_EQ((std::vector<std::string>{"Telnet.Client.GetLocalPort", "Telnet.Client.GetRemotePort"}), newCommands());

    connected.fake.reply("Telnet.Client.GetByteCounters", "I64[12,34]");
    // The reply is already prepared, but counters stay 0 until Refresh fetches them, received
    // bytes first and sent bytes second.
    EXPECT_EQ(0, client->RxBytesGet());
    client->Refresh();
    EXPECT_EQ(12, client->RxBytesGet());
    EXPECT_EQ(34, client->TxBytesGet());
    // With one number instead of two, Refresh throws and the received count stays 12 rather than
    // becoming 1, so a short answer changes nothing held.
    connected.fake.reply("Telnet.Client.GetByteCounters", "I64[1]");
    EXPECT_THROW(client->Refresh(), std::out_of_range);
    EXPECT_EQ(12, client->RxBytesGet());

    connected.fake.reply("Telnet.Client.GetConnectionState", "I32[12]");
    EXPECT_EQ(static_cast<API::TCPConnectionState>(12), client->ConnectionStateGet());
    connected.fake.reply("Telnet.Client.Receive", "S[\"login: \"]");
    EXPECT_EQ("login: ", client->Receive());
    newRequests();

    connected.fake.fail("Telnet.Client.Close", {"DomainError"}, "not open");
    // Taken before Close, so that logged + 2 below stands for Close and Destroy; comparing without
    // that wait could run before both have arrived.
    const std::size_t logged = connected.fake.log().size();
    EXPECT_NO_THROW(client->Close());
    port->ProtocolTelnetClientRemove(*client);
    connected.fake.waitLog(logged + 2);
    EXPECT_EQ((std::vector<std::string>{"Telnet.Client.Close L[" + clientId + "]",
                                        "Telnet.Client.Destroy L[" + clientId + "]"}),
              newRequests());
    EXPECT_TRUE(port->ProtocolTelnetClientGet().empty());
}

// The parameter true selects IPv4 and false IPv6, matching the branch in the fixture's
// constructor.
INSTANTIATE_TEST_SUITE_P(Families, TelnetClientTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "IPv4" : "IPv6"; });

// Layer 2 alone is not enough for a telnet client: the call throws before any request goes out,
// and the port's list of clients stays empty.
TEST(TelnetClientLayerTest, APortWithoutLayer3RefusesTheClientAndSendsNothing)
{
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
    port->Layer2EthIISet();
    connected.newRequests();
    EXPECT_THROW(port->ProtocolTelnetClientAdd(), API::PrivateExceptions::Layer3NotSet);
    EXPECT_TRUE(connected.newRequests().empty());
    EXPECT_TRUE(port->ProtocolTelnetClientGet().empty());
}

} // namespace
