// The basic latency analysers of a wireless endpoint against a fake hub: the endpoint's list of
// them, their requests under their own identifier, and their results. (Their settings are in
// EndpointRxSettings_test.cpp.)

#include "LatencyBasicMobile.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "HubSetup.h"
#include "LatencyBasicResultHistory.h"
#include "LatencyBasicResultSnapshot.h"
#include "Trystwell.h"
#include "WirelessEndpoint.h"

namespace {

/// A fake hub with one endpoint and one analyser on it, the log read past its creation.
class LatencyBasicMobileTest : public ::testing::Test {
protected:
    LatencyBasicMobileTest()
    {
        endpoint = connected.hub->DeviceGet("device-1");
        latency = endpoint->RxLatencyBasicAdd();
        connected.newShapes();
    }

    /// "Latency.Basic.<command> L[<id of rx>...]".
    static std::string shape(const API::LatencyBasicMobile& rx, const std::string& command,
                             const std::string& rest = std::string())
    {
        return "Latency.Basic." + command + " L[I64[" + rx.getRemoteId().toString() + "]" +
               (rest.empty() ? "" : "," + rest) + "]";
    }

    pvtest::ConnectedHub connected;
    API::WirelessEndpoint* endpoint = nullptr;
    API::LatencyBasicMobile* latency = nullptr;
};

TEST_F(LatencyBasicMobileTest, TheEndpointMakesListsAndRemovesItsAnalysersWhichSendUnderTheirOwnIdentifier)
{
    API::LatencyBasicMobile* second = endpoint->RxLatencyBasicAdd();
    EXPECT_EQ(std::vector<std::string>{"Latency.Basic.Create L[I64[" + endpoint->getRemoteId().toString() + "]]"},
              connected.newShapes())
        << "starting it sends nothing";
    EXPECT_NE(latency->getRemoteId(), second->getRemoteId());
    EXPECT_EQ((std::vector<API::LatencyBasicMobile*>{latency, second}), endpoint->RxLatencyBasicGet());
    EXPECT_EQ(&endpoint->getClient(), &second->getClient());

    second->SetTagPosition(12);
    EXPECT_EQ(8u, second->GetTagPosition());
    EXPECT_EQ(8u, second->GetTagPosition());
    EXPECT_EQ((std::vector<std::string>{shape(*second, "SetTagPosition", "I32[12]"), shape(*second, "GetTagPosition"),
                                        shape(*second, "GetTagPosition")}),
              connected.newShapes());

    // An analyser of another endpoint is not in this list: removing it here does nothing.
    API::WirelessEndpoint* other = connected.hub->DeviceGet("device-2");
    API::LatencyBasicMobile* foreign = other->RxLatencyBasicAdd();
    connected.newShapes();
    endpoint->RxLatencyBasicRemove(*foreign);
    EXPECT_EQ(std::vector<API::LatencyBasicMobile*>{foreign}, other->RxLatencyBasicGet());

    const std::string firstDestroy = shape(*latency, "Destroy");
    const std::string secondDestroy = shape(*second, "Destroy");
    endpoint->RxLatencyBasicRemove(*latency);
    EXPECT_EQ(std::vector<API::LatencyBasicMobile*>{second}, endpoint->RxLatencyBasicGet());
    // The endpoint's end takes the rest with it.
    connected.hub->DeviceDestroy(*endpoint);
    connected.hub->DeviceListLengthGet();
    const std::vector<std::string> sent = connected.newShapes();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(firstDestroy, sent[0]);
    EXPECT_EQ(secondDestroy, sent[1]);
}

TEST_F(LatencyBasicMobileTest, AFailedCreationAddsNothing)
{
    connected.fake.fail("Latency.Basic.Create", {"DomainError", "ConfigError"}, "no room");
    EXPECT_THROW(endpoint->RxLatencyBasicAdd(), API::ConfigError);
    EXPECT_EQ(std::vector<API::LatencyBasicMobile*>{latency}, endpoint->RxLatencyBasicGet());
    EXPECT_EQ(std::vector<std::string>{"Latency.Basic.Create"}, connected.newCommands());
}

TEST_F(LatencyBasicMobileTest, ResultsAreMadeOnFirstUseAndClearedHereBeforeTheHubIsAsked)
{
    latency->ResultClear();
    EXPECT_EQ(std::vector<std::string>{shape(*latency, "ClearCounters")}, connected.newShapes());

    API::LatencyBasicResultSnapshot* snapshot = latency->ResultGet();
    EXPECT_EQ(snapshot, latency->ResultGet());
    API::LatencyBasicResultHistory* history = latency->ResultHistoryGet();
    EXPECT_EQ(history, latency->ResultHistoryGet());
    EXPECT_EQ((std::vector<std::string>{shape(*latency, "GetCounters"), shape(*latency, "GetHistoryCounters")}),
              connected.newShapes());
    EXPECT_EQ(20000, snapshot->LatencyAverageGet());
    EXPECT_EQ(latency, snapshot->ParentGet());

    // The hub's refusal comes after the local results were emptied.
    connected.fake.fail("Latency.Basic.ClearCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(latency->ResultClear(), API::TechnicalError);
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    EXPECT_THROW(snapshot->PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ(std::vector<std::string>{shape(*latency, "ClearCounters")}, connected.newShapes());

    // The results join the hub's refresh of everything below it.
    connected.hub->ResultsRefreshAll();
    std::vector<std::string> refreshed = connected.newCommands();
    std::sort(refreshed.begin(), refreshed.end());
    EXPECT_EQ((std::vector<std::string>{"Latency.Basic.GetCounters", "Latency.Basic.GetHistoryCounters"}), refreshed);
    EXPECT_EQ(1000, snapshot->PacketCountGet());
}

} // namespace
