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

const std::vector<std::string> kDHCPFailed = {"DomainError", "InitializationError", "DHCPFailed"};

TEST_F(DHCPv6PortTest, TheClientIsMadeOnThePortOnce)
{
    EXPECT_EQ(dhcp, ipv6->ProtocolDhcpGet());
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
    API::PacketvanePort* other = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    other->Layer2EthIISet();
    API::IPv6Configuration* otherIpv6 = other->Layer3IPv6Set();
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
    dhcp->Perform();
    EXPECT_EQ((std::vector<std::string>{perform, "DHCPv6.Release L[" + dhcpId + "]"}), newRequests());

    connected.fake.fail("DHCPv6.Perform", kDHCPFailed, "");
    dhcp->PerformAsync();
    dhcp->PerformAsync();
    EXPECT_THROW(dhcp->Perform(), API::DHCPFailed); // the outcome of the first start
    EXPECT_EQ(std::vector<std::string>{perform}, newRequests());
    connected.fake.reset("DHCPv6.Perform");
    dhcp->Perform();
    EXPECT_EQ(std::vector<std::string>{perform}, newRequests());
}

TEST_F(DHCPv6PortTest, EveryTimingOperationUsesItsWireNameAndValueType)
{
    struct Setting {
        const char* name;
        void (DHCPv6Protocol::*setLong)(long long);
        void (DHCPv6Protocol::*setInt)(int);
    };
    const Setting settings[] = {
        {"SolicitInitialTimeout", &DHCPv6Protocol::SolicitInitialTimeoutSet, nullptr},
        {"SolicitMaxTimeout", &DHCPv6Protocol::SolicitMaxTimeoutSet, nullptr},
        {"SolicitMaxRetries", nullptr, &DHCPv6Protocol::SolicitMaxRetriesSet},
        {"SolicitMaxDuration", &DHCPv6Protocol::SolicitMaxDurationSet, nullptr},
        {"RequestInitialTimeout", &DHCPv6Protocol::RequestInitialTimeoutSet, nullptr},
        {"RequestMaxTimeout", &DHCPv6Protocol::RequestMaxTimeoutSet, nullptr},
        {"RequestMaxRetries", nullptr, &DHCPv6Protocol::RequestMaxRetriesSet},
        {"RequestMaxDuration", &DHCPv6Protocol::RequestMaxDurationSet, nullptr},
        {"ConfirmInitialTimeout", &DHCPv6Protocol::ConfirmInitialTimeoutSet, nullptr},
        {"ConfirmMaxTimeout", &DHCPv6Protocol::ConfirmMaxTimeoutSet, nullptr},
        {"ConfirmMaxRetries", nullptr, &DHCPv6Protocol::ConfirmMaxRetriesSet},
        {"ConfirmMaxDuration", &DHCPv6Protocol::ConfirmMaxDurationSet, nullptr},
        {"RenewInitialTimeout", &DHCPv6Protocol::RenewInitialTimeoutSet, nullptr},
        {"RenewMaxTimeout", &DHCPv6Protocol::RenewMaxTimeoutSet, nullptr},
        {"RenewMaxRetries", nullptr, &DHCPv6Protocol::RenewMaxRetriesSet},
        {"RenewMaxDuration", &DHCPv6Protocol::RenewMaxDurationSet, nullptr},
        {"InformInitialTimeout", &DHCPv6Protocol::InformInitialTimeoutSet, nullptr},
        {"InformMaxTimeout", &DHCPv6Protocol::InformMaxTimeoutSet, nullptr},
        {"InformMaxRetries", nullptr, &DHCPv6Protocol::InformMaxRetriesSet},
        {"InformMaxDuration", &DHCPv6Protocol::InformMaxDurationSet, nullptr},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        if (setting.setLong != nullptr)
            (dhcp->*setting.setLong)(-100000);
        else
            (dhcp->*setting.setInt)(-7);
        const std::string value = setting.setLong != nullptr ? "I64[-100000]" : "I32[-7]";
        EXPECT_EQ(
            std::vector<std::string>{std::string("DHCPv6.Set") + setting.name + " L[" + dhcpId + "," + value + "]"},
            newRequests());
    }

    // Reading every attribute reads every setting once, with its own request and value type.
    const auto attributes = dhcp->GetAttributeGetters();
    ASSERT_EQ(21u, attributes.size());
    EXPECT_EQ("RfcSuggested", attributes.at("RetransmissionPolicy")());
    EXPECT_EQ("0", attributes.at("InformMaxRetries")());
    for (const Setting& setting : settings)
        attributes.at(setting.name)();
    std::vector<std::string> expected = {"DHCPv6.GetRetransmissionPolicy", "DHCPv6.GetInformMaxRetries"};
    for (const Setting& setting : settings)
        expected.push_back(std::string("DHCPv6.Get") + setting.name);
    EXPECT_EQ(expected, connected.newCommands());
    EXPECT_EQ(120000000000LL, dhcp->RenewMaxTimeoutGet());
    EXPECT_EQ(0, dhcp->ConfirmMaxRetriesGet());
}

TEST_F(DHCPv6PortTest, PolicyAndReleaseFlag)
{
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
    EXPECT_EQ((std::vector<std::string>{"DHCPv6.SessionInfo.CreateSessionInfo L[" + dhcpId + "]",
                                        "DHCPv6.SessionInfo.GetCurrentStats L[" + infoId + "]"}),
              newRequests());
    EXPECT_EQ(2, info->RxGet());
    EXPECT_EQ(1, info->SolicitTimestampLastGet());
    EXPECT_EQ(4, info->ReplyTimestampLastGet());
    EXPECT_EQ(7u, info->GetAttributeGetters().size());

    connected.fake.reply("DHCPv6.SessionInfo.GetCurrentStats", "L[I64[9],L[S[\"Rx\"],I64[3]]]");
    ipv6->Refresh(); // an ancestor's refresh reaches the session information
    EXPECT_EQ(9, info->RefreshTimestampGet());
    EXPECT_EQ(3, info->RxGet());
    try {
        info->ReplyTimestampLastGet();
        ADD_FAILURE() << "a counter missing from the reading answered";
    } catch (const API::PrivateExceptions::CounterUnavailable& error) {
        EXPECT_EQ("Reply.Timestamp.Last", error.GetAdditionalInfo());
    }
}

TEST_F(DHCPv6PortTest, APendingStartIsDroppedWithThePort)
{
    pvtest::ExpectPendingReplyDroppedWithPort(connected, *port, "DHCPv6.Perform", [this] { dhcp->PerformAsync(); });
}

} // namespace
