// A wireless endpoint against a fake hub: its lock, state and log requests, its capabilities and
// its scenario operations with their pending replies and wait limits.

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Capability.h"
#include "CapabilityValue.h"
#include "Exception.h"
#include "HubSetup.h"
#include "InvalidEnumException.h"
#include "MessageClient.h"
#include "MobileDeviceRequests.h"
#include "ScenarioWait.h"
#include "Trystwell.h"
#include "WirelessEndpoint.h"

namespace {

using API::DeviceStatus;
using API::LogLevel;
using pvtest::ConnectedHub;

/// A fake hub with one endpoint (handle 1) and the log read past its creation.
class EndpointTest : public ::testing::Test {
protected:
    // The parameter names commands the fake hub does without; PlainEndpointTest uses it to stand
    // for a hub with fewer features.
    explicit EndpointTest(const std::vector<std::string>& withoutCommands = {}) : connected(withoutCommands)
    {
        endpoint = connected.hub->DeviceGet("device-1");
        connected.newShapes();
    }
    // The wait limit lives outside the fixture, so it is cleared here; otherwise the 50 ms of one
    // test would also end the waits of the next.
    ~EndpointTest() override { API::Detail::ScenarioWaitOverride().reset(); }

    ConnectedHub connected;
    API::WirelessEndpoint* endpoint = nullptr;
};

TEST_F(EndpointTest, StateAndLogLevelTravelAsTheirWireValues)
{
    const struct {
        int wire;
        DeviceStatus status;
    } states[] = {{100, DeviceStatus::Unavailable},
                  {200, DeviceStatus::Available},
                  {300, DeviceStatus::Reserved},
                  {400, DeviceStatus::Running},
                  {500, DeviceStatus::Starting}};
    for (const auto& row : states) {
        connected.fake.reply("MobileDevice.StateGet", "I32[" + std::to_string(row.wire) + "]");
        EXPECT_EQ(row.status, endpoint->StatusGet()) << row.wire;
    }
    // 600 matches no state. A read refuses an unknown wire value with an exception, unlike the log
    // level set further down, which falls back to the lowest level.
    connected.fake.reply("MobileDevice.StateGet", "I32[600]");
    EXPECT_THROW(endpoint->StatusGet(), API::InvalidEnumException<Korvanta::Communication::MobileDevice::DeviceState>);

    const struct {
        int wire;
        LogLevel level;
    } levels[] = {{100, LogLevel::Debug},
                  {200, LogLevel::Info},
                  {300, LogLevel::Warning},
                  {400, LogLevel::Error},
                  {500, LogLevel::Critical}};
    for (const auto& row : levels) {
        connected.fake.reply("MobileDevice.LogLevelGet", "I32[" + std::to_string(row.wire) + "]");
        EXPECT_EQ(row.level, endpoint->LogLevelGet()) << row.wire;
    }
    connected.fake.reply("MobileDevice.LogLevelGet", "I32[600]");
    EXPECT_THROW(endpoint->LogLevelGet(), API::InvalidEnumException<Korvanta::Communication::MobileDevice::LogLevel>);
    connected.newShapes();

    // Values outside the enumeration are sent as the lowest level.
    for (int level : {0, 1, 4, 7, -1})
        endpoint->LogLevelSet(static_cast<LogLevel>(level));
    // The sets count from 0 while the wire counts in hundreds from 100: 0 goes out as 100, 1 as
    // 200 and 4 as 500. 7 and -1 lie outside and go out as 100.
    EXPECT_EQ((std::vector<std::string>{
                  "MobileDevice.LogLevelSet L[I64[1],I32[100]]", "MobileDevice.LogLevelSet L[I64[1],I32[200]]",
                  "MobileDevice.LogLevelSet L[I64[1],I32[500]]", "MobileDevice.LogLevelSet L[I64[1],I32[100]]",
                  "MobileDevice.LogLevelSet L[I64[1],I32[100]]"}),
              connected.newShapes());
}

TEST_F(EndpointTest, LockRequestsCarryTheirFlagsInOrderAndAskEveryTime)
{
    // Flags travel as integers in argument order, so true, false becomes I32[1],I32[0], and the
    // result is the hub's answer, here 0 for false. The heartbeat count is read twice to show that
    // no reply is kept.
    connected.fake.reply("MobileDevice.TryLock", "I32[0]");
    EXPECT_FALSE(endpoint->LockTry(true, false));
    endpoint->Lock(true);
    endpoint->HeartbeatCountGet();
    endpoint->HeartbeatCountGet();
    EXPECT_EQ((std::vector<std::string>{
                  "MobileDevice.TryLock L[I64[1],I32[1],I32[0]]", "MobileDevice.Lock L[I64[1],I32[1]]",
                  "MobileDevice.GetHeartbeatCount L[I64[1]]", "MobileDevice.GetHeartbeatCount L[I64[1]]"}),
              connected.newShapes());
}

TEST_F(EndpointTest, DescriptionAsksTheHubForEveryAttributeButTheIdentifier)
{
    const std::string text = endpoint->DescriptionGet();
    for (const char* shown : {"HeatbeatCount", "HeartBeatInterval", "ScenarioHeartBeatInterval",
                              "HeartbeatMaxFailCount", "HeartbeatTimestampLast", "device-1", "Available"})
        EXPECT_NE(std::string::npos, text.find(shown)) << shown << " in\n" << text;
    // Sorted because the order of the requests is not part of this check. Duplicates survive the
    // sort, so a command asked for twice would fail the comparison.
    std::vector<std::string> asked = connected.newCommands();
    std::sort(asked.begin(), asked.end());
    // The device information's facts and the network read come with it.
    EXPECT_EQ((std::vector<std::string>{
                  "MobileDevice.AppVersionGet", "MobileDevice.CapabilitiesGet", "MobileDevice.DeviceBatteryLevelGet",
                  "MobileDevice.DeviceGivenNameGet", "MobileDevice.DeviceOsTypeGet", "MobileDevice.DeviceOsVersionGet",
                  "MobileDevice.DeviceTypeGet", "MobileDevice.GetHeartbeatCount", "MobileDevice.GetHeartbeatInterval",
                  "MobileDevice.GetHeartbeatLastTimestamp", "MobileDevice.GetHeartbeatMaxFailCount",
                  "MobileDevice.GetScenarioHeartbeatInterval", "MobileDevice.LockGet", "MobileDevice.LockOwnerGet",
                  "MobileDevice.NetworkInfoExtendGet", "MobileDevice.ScenarioDurationGet", "MobileDevice.StateGet"}),
              asked);
}

class PlainEndpointTest : public EndpointTest {
protected:
    // Without CapabilitiesGet the endpoint falls back on its default list; without the other
    // three, stopping and setting the scenario heartbeat interval are unsupported.
    PlainEndpointTest()
        : EndpointTest({"MobileDevice.CapabilitiesGet", "MobileDevice.Stop",
                        "MobileDevice.GetScenarioHeartbeatInterval", "MobileDevice.SetScenarioHeartbeatInterval"})
    {
    }
};

TEST_F(PlainEndpointTest, DefaultCapabilitiesStandWithoutTheHubsList)
{
    const std::vector<API::Capability*> list = endpoint->CapabilityListGet();
    ASSERT_EQ(15u, list.size());
    EXPECT_EQ("IPv4", list.front()->NameGet());
    EXPECT_EQ("Tcp.L4S", list.back()->NameGet());
    const struct {
        const char* name;
        bool supported;
    } rows[] = {{"IPv4", true},  {"Http.Request.Duration", true}, {"Scenario.Stop", false}, {"Vlan.Stacking", false},
                {"ipv4", false}, {"Tcp.Restart", false}};
    // Names are matched with their case, so ipv4 is not found though IPv4 is. An unknown name such
    // as Tcp.Restart simply gives false here, while CapabilityGetByName below throws for it.
    for (const auto& row : rows)
        EXPECT_EQ(row.supported, endpoint->CapabilityIsSupported(row.name)) << row.name;
    try {
        endpoint->CapabilityGetByName("Tcp.Restart");
        ADD_FAILURE() << "found";
    } catch (const API::PrivateExceptions::UnsupportedConfig& error) {
        EXPECT_EQ("Capability Tcp.Restart is not available!", error.getInfo());
    }
    // A refresh reads only the device's network.
    endpoint->Refresh();
    // The log was last read in the fixture's constructor, so this also shows that the list and the
    // lookups above sent nothing.
    EXPECT_EQ(std::vector<std::string>{"MobileDevice.NetworkInfoExtendGet L[I64[1]]"}, connected.newShapes());
}

TEST_F(EndpointTest, RefreshUpdatesCapabilitiesInPlaceAndAppendsNewOnes)
{
    EXPECT_FALSE(endpoint->CapabilityIsSupported("IPv6"));
    // Taken before the refresh to check that the same object is updated: a caller's pointer must
    // stay valid, so a refresh may not rebuild the list.
    API::Capability* ipv6 = endpoint->CapabilityGetByName("IPv6");
    // Entry 2 stands for IPv6, which is in the default list and is updated there with version
    // 2.0.0. Entry 120 is Tcp.Restart, which is not in it, so it goes to the end and the list
    // grows from 15 to 16.
    connected.fake.reply("MobileDevice.CapabilitiesGet",
                         "L[L[L[I32[2],I32[1],S[\"\"],S[\"2.0.0\"]],L[I32[120],I32[1],S[\"\"],S[\"2.1.0\"]]],L[],L[]]");
    endpoint->Refresh();
    EXPECT_EQ((std::vector<std::string>{"MobileDevice.CapabilitiesGet L[I64[1]]",
                                        "MobileDevice.NetworkInfoExtendGet L[I64[1]]"}),
              connected.newShapes());
    const std::vector<API::Capability*> list = endpoint->CapabilityListGet();
    ASSERT_EQ(16u, list.size());
    EXPECT_EQ(ipv6, list[1]);
    EXPECT_TRUE(endpoint->CapabilityIsSupported("IPv6"));
    EXPECT_EQ("2.0.0", ipv6->VersionAddedGet());
    EXPECT_EQ("Tcp.Restart", list.back()->NameGet());
    EXPECT_TRUE(connected.newShapes().empty());
}

TEST_F(EndpointTest, PendingPrepareIsSentOnceAndCollectedByTheWait)
{
    // Only the first call sends. The second finds the request still pending and Prepare waits for
    // that same reply, so three calls give one MobileDevice.Prepare, followed by the two interval
    // reads.
    endpoint->PrepareAsync();
    endpoint->PrepareAsync();
    endpoint->Prepare();
    EXPECT_EQ((std::vector<std::string>{"MobileDevice.Prepare", "MobileDevice.GetHeartbeatInterval",
                                        "MobileDevice.GetScenarioHeartbeatInterval"}),
              connected.newCommands());
    // Collected: the next one sends again, and the start returns the hub's instant.
    EXPECT_EQ(1700000005000000000LL, endpoint->Start());
    endpoint->Prepare();
    const std::vector<std::string> sent = connected.newCommands();
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), "MobileDevice.Start"));
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), "MobileDevice.Prepare"));

    // An error reply is raised by the wait that collects it; the next prepare sends again.
    connected.fake.fail("MobileDevice.Prepare", {"DomainError", "ConfigError", "DeviceNotLocked"}, "locked");
    endpoint->PrepareAsync();
    EXPECT_THROW(endpoint->Prepare(), API::PrivateExceptions::DeviceNotLocked);
    connected.fake.reset("MobileDevice.Prepare");
    endpoint->PrepareAsync();
    endpoint->Prepare();
    const std::vector<std::string> again = connected.newCommands();
    // One for the prepare that failed and one for the prepare after the reset: the failed request
    // no longer counts as pending.
    EXPECT_EQ(2, std::count(again.begin(), again.end(), "MobileDevice.Prepare"));
}

TEST_F(EndpointTest, HeldPrepareTimesOutAndIsCollectedLater)
{
    API::Detail::ScenarioWaitOverride() = std::chrono::milliseconds(50);
    connected.fake.defer("MobileDevice.Prepare");
    try {
        endpoint->Prepare();
        ADD_FAILURE() << "prepared";
    } catch (const API::ResponseTimeout& error) {
        EXPECT_EQ("WirelessEndpoint::Prepare", error.getInfo());
    }
    // The timeout gave up the wait, not the request: one held reply is let go, and the next
    // Prepare collects it without sending, so the count below stays at 1. The limit is raised
    // first so that a slow delivery does not time out again.
    EXPECT_EQ(1u, connected.fake.release("MobileDevice.Prepare"));
    API::Detail::ScenarioWaitOverride() = std::chrono::milliseconds(60000);
    endpoint->Prepare();
    const std::vector<std::string> commands = connected.newCommands();
    EXPECT_EQ(1, std::count(commands.begin(), commands.end(), "MobileDevice.Prepare"));
}

TEST_F(EndpointTest, DroppedHubEndsAHeldPrepareAtOnce)
{
    // With the wait limit far off, only the drop can end the wait.
    API::Detail::ScenarioWaitOverride() = std::chrono::milliseconds(600000);
    connected.fake.defer("MobileDevice.Prepare");
    // Read before the thread starts and before the prepare, so that before + 1 is reached once the
    // prepare is logged. The connection then drops with the request in flight.
    const std::size_t before = connected.fake.log().size();
    std::thread dropper([this, before] {
        connected.fake.waitLog(before + 1);
        connected.fake.disconnect();
    });
    // The wait that was under way ends with the connection's own error, while a prepare begun
    // after the drop fails with TrystwellUnreachable. The join in between ensures that the
    // disconnect call has returned and the thread no longer uses the fixture.
    EXPECT_THROW(endpoint->Prepare(), Korvanta::RPC::MessageProtocol::MessageClient::ConnectionError);
    dropper.join();
    EXPECT_THROW(endpoint->Prepare(), API::TrystwellUnreachable);
}

TEST_F(PlainEndpointTest, OperationsTheHubLacksSendNothing)
{
    // Stopping and setting the interval throw, while the getter answers 0 without an error. The
    // empty log shows that the decision is made on the client.
    EXPECT_THROW(endpoint->StopAsync(), API::UnsupportedFeature);
    EXPECT_THROW(endpoint->Stop(), API::UnsupportedFeature);
    EXPECT_THROW(endpoint->ScenarioHeartbeatIntervalSet(1), API::UnsupportedFeature);
    EXPECT_EQ(0, endpoint->ScenarioHeartbeatIntervalGet());
    EXPECT_TRUE(connected.newShapes().empty());
}

} // namespace
