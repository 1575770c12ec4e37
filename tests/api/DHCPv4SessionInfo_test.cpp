/*
 * Checks the session information of a DHCPv4 client, which serves two kinds of value. Counters and
 * the refresh time come from one reading, taken at creation and replaced as a whole by a refresh,
 * so reading them sends nothing. Lease values such as addresses, lease time and options send a
 * request on every call. The tests therefore pair the values with the request log. A reading
 * arrives as a time followed by a list of counter names and a list of numbers, matched by
 * position.
 */
#include "DHCPv4SessionInfo.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "IPLayerSetup.h"

namespace {

using API::DHCPv4SessionInfo;
using pvtest::DHCPv4PortTest;

class DHCPv4SessionInfoTest : public DHCPv4PortTest {
protected:
    DHCPv4SessionInfoTest()
    {
        // The first call creates the object on the server and takes its first reading; both
        // requests are then dropped so that tests begin with an empty log.
        info = dhcp->DHCPv4SessionInfoGet();
        infoId = "I64[" + info->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    /// The counter getters by name.
    static std::map<std::string, int64_t (DHCPv4SessionInfo::*)() const> Getters()
    {
        // Each key is also the text that CounterUnavailable carries for that counter, so a loop
        // can compare the two directly. A renamed counter has to change here too.
        return {{"Rx", &DHCPv4SessionInfo::RxGet},
                {"Tx", &DHCPv4SessionInfo::TxGet},
                {"Discover.Timestamp.Last", &DHCPv4SessionInfo::DiscoverTimestampLastGet},
                {"Offer.Timestamp.Last", &DHCPv4SessionInfo::OfferTimestampLastGet},
                {"Request.Timestamp.Last", &DHCPv4SessionInfo::RequestTimestampLastGet},
                {"Ack.Timestamp.Last", &DHCPv4SessionInfo::AckTimestampLastGet}};
    }

    // The same object that the client returns on later calls, so a refresh through the client
    // shows here.
    DHCPv4SessionInfo* info = nullptr;
    // The id in the form the requests carry it, I64[number].
    std::string infoId;
};

TEST(DHCPv4SessionInfoCreation, IsMadeOnTheClientAndReadOnce)
{
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* port = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    port->Layer2EthIISet();
    API::DHCPv4Protocol* dhcp = port->Layer3IPv4Set()->ProtocolDhcpGet();
    const std::string dhcpId = "I64[" + dhcp->getRemoteId().toString() + "]";
    connected.newRequests();

    // Lets the creation succeed and the reading after it fail. The getter must throw and keep no
    // half-made object.
    connected.fake.fail("DHCPv4.SessionInfo.GetCurrentStats", {"TechnicalError"}, "no stats");
    EXPECT_THROW(dhcp->DHCPv4SessionInfoGet(), API::TechnicalError);
    connected.fake.reset("DHCPv4.SessionInfo.GetCurrentStats");
    DHCPv4SessionInfo* info = dhcp->DHCPv4SessionInfoGet();
    EXPECT_EQ(info, dhcp->DHCPv4SessionInfoGet());
    const std::string infoId = "I64[" + info->getRemoteId().toString() + "]";
    const auto requests = connected.newShapes();
    ASSERT_EQ(4u, requests.size()); // the failed creation starts again from its first request
    // Entries 0 and 1 are the create and the reading of the failed attempt; 2 and 3 are those of
    // the retry. The repeated getter call added none.
    EXPECT_EQ("DHCPv4.SessionInfo.CreateSessionInfo L[" + dhcpId + "]", requests[2]);
    EXPECT_EQ("DHCPv4.SessionInfo.GetCurrentStats L[" + infoId + "]", requests[3]);
    EXPECT_EQ(1700000000000000000, info->RefreshTimestampGet());
    EXPECT_EQ(4, info->RxGet());
}

TEST_F(DHCPv4SessionInfoTest, CountersComeFromTheLastReadingAndAMissingOneIsUnavailable)
{
    // Answered from the reading taken when the fixture made the object, hence the empty log below.
    EXPECT_EQ(4, info->RxGet());
    EXPECT_EQ(4, info->TxGet());
    EXPECT_EQ(2, info->OfferTimestampLastGet());
    EXPECT_EQ(std::vector<std::string>{}, newRequests());

    // A reading without the Ack time: that counter alone becomes unavailable.
    connected.fake.reply("DHCPv4.SessionInfo.GetCurrentStats", "L[I64[5],L[S[\"Rx\",\"Tx\"],I64[7,8]]]");
    dhcp->Refresh(); // the client's refresh reaches its session information
    EXPECT_EQ(std::vector<std::string>{"DHCPv4.SessionInfo.GetCurrentStats L[" + infoId + "]"}, newRequests());
    // The reply's first number, 5, is the time; Rx takes 7 and Tx takes 8 by position.
    EXPECT_EQ(5, info->RefreshTimestampGet());
    EXPECT_EQ(7, info->RxGet());
    EXPECT_EQ(8, info->TxGet());
    // The reading named Rx and Tx alone, so the four timestamps must throw with their own names. A
    // missing counter is neither reported as zero nor filled from the reading before.
    for (const auto& [name, getter] : Getters()) {
        if (name == "Rx" || name == "Tx")
            continue;
        try {
            (info->*getter)();
            ADD_FAILURE() << name << " answered";
        } catch (const API::PrivateExceptions::CounterUnavailable& error) {
            EXPECT_EQ(name, error.GetAdditionalInfo());
        }
    }

    // A failed refresh keeps the last reading; an empty one still sets the time.
    connected.fake.fail("DHCPv4.SessionInfo.GetCurrentStats", {"TechnicalError"}, "gone");
    EXPECT_THROW(info->Refresh(), API::TechnicalError);
    EXPECT_EQ(5, info->RefreshTimestampGet());
    EXPECT_EQ(7, info->RxGet());
    connected.fake.reply("DHCPv4.SessionInfo.GetCurrentStats", "L[I64[6],L[S[],I64[]]]");
    info->Refresh();
    EXPECT_EQ(6, info->RefreshTimestampGet());
    // Rx was 7 a moment ago; the empty reading replaced the counters instead of merging into them.
    EXPECT_THROW(info->RxGet(), API::PrivateExceptions::CounterUnavailable);
}

TEST_F(DHCPv4SessionInfoTest, LeaseValuesAreAskedForOnEveryCall)
{
    // Asked twice on purpose: two GetSiAddr entries in the log show that the answer is not held.
    EXPECT_EQ("10.0.0.1", info->SiAddrGet());
    EXPECT_EQ("10.0.0.1", info->SiAddrGet());
    EXPECT_EQ("0.0.0.0", info->GiAddrGet());
    EXPECT_EQ("10.0.0.1", info->DHCPServerAddrGet());
    // Nanoseconds: 3600 s times 1000000000.
    EXPECT_EQ(3600000000000, info->LeaseTimeGet());
    EXPECT_EQ(305419896, info->TransactionIDGet());
    EXPECT_EQ((std::map<long long, std::string>{{1, "255.255.255.0"}, {3, "10.0.0.1"}}), info->DHCPOptionGet());
    EXPECT_EQ((std::vector<std::string>{"DHCPv4.SessionInfo.GetSiAddr", "DHCPv4.SessionInfo.GetSiAddr",
                                        "DHCPv4.SessionInfo.GetGiAddr", "DHCPv4.SessionInfo.GetDHCPServerAddr",
                                        "DHCPv4.SessionInfo.GetLeaseTime", "DHCPv4.SessionInfo.GetTransactionID",
                                        "DHCPv4.SessionInfo.GetDHCPOptions"}),
              connected.newCommands());

    // The lowest 32-bit value. Widening without the sign would give 2147483648 instead.
    connected.fake.reply("DHCPv4.SessionInfo.GetTransactionID", "I32[-2147483648]");
    EXPECT_EQ(-2147483648LL, info->TransactionIDGet()); // widened with its sign
    // Two keys but one value: the mismatch raises an error instead of returning a shortened map.
    connected.fake.reply("DHCPv4.SessionInfo.GetDHCPOptions", "L[I64[1,3],S[\"x\"]]");
    pvtest::ExpectThrowMessage<std::exception>(
        [this] { info->DHCPOptionGet(); }, "Deserialization failed for std::map: number of keys != number of values.");
    const auto attributes = info->GetAttributeGetters();
    EXPECT_EQ(12u, attributes.size());
    EXPECT_EQ("3600.00s", attributes.at("LeaseTime")()); // a Duration text, while the getter gives ns
}

} // namespace
