// The hub connection seen from the requests a fake hub logs: connecting, the clock, the
// translation of the hub's errors, the endpoint registry, the group start and the users.

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CapturedLog.h"
#include "ErrorMessages.h"
#include "Exception.h"
#include "ExpectApiException.h"
#include "HostUtils.h"
#include "HubSetup.h"
#include "LoopbackSockets.h"
#include "Packetvane.h"
#include "RefreshTestResults.h"
#include "Trystwell.h"
#include "TrystwellServiceInfo.h"
#include "UserMobile.h"
#include "WirelessEndpoint.h"

namespace {

using API::Packetvane;
using pvtest::ConnectedHub;
using pvtest::ExpectExactly;

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

/// A hub whose endpoints report no capabilities: building one sends its creation request and the
/// read of its device's network only.
const std::vector<std::string> kPlainEndpoints = {"MobileDevice.CapabilitiesGet"};

/// The creation request of the endpoint of `uuid`, as the fake logs it.
std::string CreateShape(const std::string& uuid)
{
    return "MobileDevice.Create L[S[" + Quoted(uuid) + "],S[" + Quoted(API::IdentifyUser()) + "]]";
}

/// The network read of the endpoint of handle `handle` while it is built.
std::string NetworkShape(int handle)
{
    return "MobileDevice.NetworkInfoExtendGet L[I64[" + std::to_string(handle) + "]]";
}

/// The commands the hub logged since the last read, once a round trip (the hub's clock) has gone
/// after them on the same connection: a request sent without waiting for its reply is in the log
/// by then. The round trip's own request is left out.
std::vector<std::string> CommandsAfterARoundTrip(ConnectedHub& connected)
{
    connected.hub->TimestampGet();
    std::vector<std::string> commands = connected.newCommands();
    EXPECT_FALSE(commands.empty());
    if (!commands.empty()) {
        EXPECT_EQ("TWDaemon.GetCurrentTimestamp", commands.back());
        commands.pop_back();
    }
    return commands;
}

TEST(TrystwellTest, ConnectingAsksOnlyTheCommandListAndTheClockIsOneRequest)
{
    ConnectedHub connected;
    EXPECT_EQ(std::vector<std::string>{"RPC.Server.GetCommands"}, connected.fake.loggedCommands());
    EXPECT_EQ(1700000000000000000LL, connected.hub->TimestampGet());
    EXPECT_EQ(std::vector<std::string>{"TWDaemon.GetCurrentTimestamp L[]"}, connected.newShapes());
    EXPECT_EQ(std::vector<API::Trystwell*>{connected.hub}, Packetvane::InstanceGet()->TrystwellGet());
}

TEST(TrystwellTest, EveryWayOfNotReachingTheHubIsUnreachableWithoutProbe)
{
    // A refused port, and a hub that closes before its command list, on a host whose port 9001
    // listens: the old-server port is never tried.
    const std::string host = pvtest::ProcessLoopbackAddress(5);
    pvtest::LoopbackSocket oldServer(host, 9001, true);
    pvtest::LoopbackSocket refusing(host, 0, false);
    pvtest::FakeServer::Options options = pvtest::HubOptions();
    options.address = host;
    pvtest::FakeServer closing(options);
    closing.closeOn("RPC.Server.GetCommands");

    for (unsigned short port : {refusing.port(), closing.port()}) {
        const std::string where = host + ":" + std::to_string(port);
        try {
            Packetvane::InstanceGet()->TrystwellAdd(host, port, 2000000000LL);
            ADD_FAILURE() << "connected to " << where;
        } catch (const API::TrystwellUnreachable& error) {
            EXPECT_EQ("Failed to connect with the Trystwell: " + where, std::string(error.what()));
            EXPECT_EQ(where, error.getInfo());
        }
    }
    EXPECT_EQ(0, oldServer.acceptWaiting());
    EXPECT_TRUE(Packetvane::InstanceGet()->TrystwellGet().empty());
}

TEST(TrystwellTest, HubErrorsBecomeApiExceptionsWithTheHostAsGiven)
{
    using Korvanta::Logging::WARNING;
    using Check = void (*)(const std::function<void()>&, const std::string&, const std::string&, const std::string&,
                           const std::string&);
    const struct {
        std::vector<std::string> chain;
        Check check;
        const char* publicName;
        const char* code;
        const char* info;    ///< for the message "m"
        const char* warning; ///< the WARNING line, or none
    } rows[] = {
        {{"DomainError", "ConfigError", "BadIPAddress", "BadIPv4Address"},
         &ExpectExactly<API::PrivateExceptions::BadIPv4Address>,
         "ConfigError",
         "BadIPv4Address",
         "m",
         nullptr},
        {{"DomainError", "ConfigError", "DeviceNotLocked"},
         &ExpectExactly<API::PrivateExceptions::DeviceNotLocked>,
         "ConfigError",
         "DeviceNotLocked",
         "m",
         nullptr},
        {{"DomainError", "ConfigError", "BrandNew"},
         &ExpectExactly<API::ConfigError>,
         "ConfigError",
         "ConfigError",
         "m",
         nullptr},
        {{"TechnicalError"}, &ExpectExactly<API::TechnicalError>, "TechnicalError", "TechnicalError", "m", nullptr},
        {{"Strange"},
         &ExpectExactly<API::TechnicalError>,
         "TechnicalError",
         "TechnicalError",
         "Strange (m)",
         "No exception dispatcher for name=Strange value=m"},
        // A chain without any name: the bare message.
        {{},
         &ExpectExactly<API::TechnicalError>,
         "TechnicalError",
         "TechnicalError",
         "m",
         "No exception dispatcher for name= value=m"},
        {{"ConnectionError", "ConnectionTimeout"},
         &ExpectExactly<API::TrystwellUnreachable>,
         "TrystwellUnreachable",
         "TrystwellUnreachable",
         "m",
         nullptr},
    };
    ConnectedHub connected;
    for (const auto& row : rows) {
        pvtest::CapturedLog log(WARNING);
        connected.fake.fail("TWDaemon.GetCurrentTimestamp", row.chain, "m");
        row.check([&connected] { connected.hub->TimestampGet(); }, row.publicName, row.code, row.info,
                  connected.fake.address());
        const std::vector<std::string> lines = log.matching(WARNING, "No exception dispatcher");
        EXPECT_EQ(row.warning ? std::vector<std::string>{row.warning} : std::vector<std::string>{}, lines) << row.code;
    }
}

TEST(TrystwellTest, UnlistedCommandIsUnsupportedAndALostHubUnreachable)
{
    ConnectedHub connected({"TWDaemon.GetDeviceListSize"});
    ExpectExactly<API::UnsupportedFeature>(
        [&connected] { connected.hub->DeviceListLengthGet(); }, "UnsupportedFeature", "UnsupportedFeature",
        "TWDaemon.GetDeviceListSize. Please update your server.", connected.fake.address());
    EXPECT_TRUE(connected.newShapes().empty());

    connected.fake.disconnect();
    const std::string where = connected.fake.address() + ":" + std::to_string(connected.fake.port());
    // A request written before the client saw the close may fail with the transport's own error;
    // from then on every request is refused by the client, and that is translated.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            connected.hub->TimestampGet();
            ADD_FAILURE() << "answered after the disconnection";
        } catch (const API::TrystwellUnreachable& error) {
            EXPECT_EQ(where, error.getInfo());
            return;
        } catch (const std::exception&) {
        }
    }
    ADD_FAILURE() << "never TrystwellUnreachable";
}

TEST(TrystwellTest, RegistryHoldsOneEndpointPerIdentifier)
{
    ConnectedHub connected(kPlainEndpoints);
    API::Trystwell& hub = *connected.hub;
    API::WirelessEndpoint* b = hub.DeviceGet("b");
    EXPECT_EQ(b, hub.DeviceGet("b"));
    API::WirelessEndpoint* a = hub.DeviceGet("a");
    EXPECT_EQ((std::vector<std::string>{CreateShape("b"), NetworkShape(1), CreateShape("a"), NetworkShape(2)}),
              connected.newShapes());
    EXPECT_EQ("b", b->DeviceIdentifierGet());
    EXPECT_EQ(&hub, b->TrystwellGet());

    // Discovery: handles already held cost nothing; the registry comes back by identifier, with
    // what the hub did not report this time.
    connected.fake.reply("TWDaemon.GetDevices", "I64[1,2]");
    EXPECT_EQ((std::vector<API::WirelessEndpoint*>{a, b}), hub.DeviceListGet());
    EXPECT_EQ(std::vector<std::string>{"TWDaemon.GetDevices L[S[" + Quoted(API::IdentifyUser()) + "]]"},
              connected.newShapes());
    connected.fake.reply("TWDaemon.GetDevices", "I64[]");
    EXPECT_EQ((std::vector<API::WirelessEndpoint*>{a, b}), hub.DeviceListGet());
    connected.newShapes();

    // A new handle reported twice gives one endpoint; a new handle of a registered identifier is
    // asked for its identifier and destroyed again.
    connected.fake.reply("TWDaemon.GetDevices", "I64[7,7,8]");
    connected.fake.reply("MobileDevice.DeviceIdGet", "S[\"c\"]");
    std::size_t logged = connected.fake.log().size();
    const std::vector<API::WirelessEndpoint*> listed = hub.DeviceListGet();
    connected.fake.waitLog(logged + 6); // the destroy request is not waited for
    ASSERT_EQ(3u, listed.size());
    EXPECT_EQ("c", listed[2]->DeviceIdentifierGet());
    EXPECT_EQ((std::vector<std::string>{"TWDaemon.GetDevices", "MobileDevice.DeviceIdGet",
                                        "MobileDevice.NetworkInfoExtendGet", "MobileDevice.DeviceIdGet",
                                        "MobileDevice.NetworkInfoExtendGet", "MobileDevice.Destroy"}),
              connected.newCommands());

    // Released: destroyed on the hub; the identifier makes a new endpoint afterwards. An endpoint
    // whose identifier is not registered changes nothing.
    logged = connected.fake.log().size();
    hub.DeviceDestroy(*a);
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ(std::vector<std::string>{"MobileDevice.Destroy L[I64[2]]"}, connected.newShapes());
    hub.DeviceGet("a");
    EXPECT_EQ((std::vector<std::string>{CreateShape("a"), NetworkShape(3)}), connected.newShapes());
}

TEST(TrystwellTest, RemovingTheHubDestroysEachEndpointOnce)
{
    ConnectedHub connected(kPlainEndpoints);
    connected.hub->DeviceGet("x");
    connected.hub->DeviceGet("y");
    connected.newShapes();
    const std::size_t before = connected.fake.log().size();
    Packetvane::InstanceGet()->TrystwellRemove(*connected.hub);
    connected.hub = nullptr;
    EXPECT_TRUE(Packetvane::InstanceGet()->TrystwellGet().empty());
    connected.fake.waitLog(before + 2);
    std::vector<std::string> destroyed = connected.newShapes();
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ((std::vector<std::string>{"MobileDevice.Destroy L[I64[1]]", "MobileDevice.Destroy L[I64[2]]"}),
              destroyed);
}

TEST(TrystwellTest, GroupStartSendsTheHubsOwnEndpointsOnly)
{
    ConnectedHub first(kPlainEndpoints);
    ConnectedHub second(kPlainEndpoints);
    API::WirelessEndpoint* b = first.hub->DeviceGet("b");
    API::WirelessEndpoint* a = first.hub->DeviceGet("a");
    API::WirelessEndpoint* other = second.hub->DeviceGet("z");
    first.newShapes();
    second.newShapes();

    // Creation order, not the registry's.
    EXPECT_EQ(1700000005000000000LL, first.hub->DevicesStartAll());
    EXPECT_EQ(std::vector<std::string>{"TWDaemon.StartMobileDevices L[I64[1,2]]"}, first.newShapes());
    first.hub->DevicesStart({a, a});
    EXPECT_EQ(std::vector<std::string>{"TWDaemon.StartMobileDevices L[I64[2,2]]"}, first.newShapes());

    // Another hub's endpoint (its handle 1 names "b" here) is refused before anything is sent, by
    // the hub and by the root.
    const std::string refusal =
        API::GetErrorMessage("NotImplemented", "Unable to start Wireless Endpoints across multiple Trystwells");
    for (const std::function<void()>& call :
         std::vector<std::function<void()>>{[&] {
                                                first.hub->DevicesStart({a, other});
                                            },
                                            [&] {
                                                Packetvane::InstanceGet()->WirelessEndpointsStart({b, other});
                                            }}) {
        try {
            call();
            ADD_FAILURE() << "started";
        } catch (const API::PrivateExceptions::NotImplemented& error) {
            EXPECT_EQ(refusal, error.what());
        }
    }
    EXPECT_TRUE(first.newShapes().empty());
    EXPECT_TRUE(second.newShapes().empty());

    // The root asks the hub's clock after the start and moves the hub's start instant (5 s after
    // the hub's clock) onto the local clock; an empty list is the local clock, asking nothing.
    const auto localClock = [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 1000;
    };
    long long before = localClock();
    const long long start = Packetvane::InstanceGet()->WirelessEndpointsStart({b});
    EXPECT_LE(before + 5000000000LL, start);
    EXPECT_GE(localClock() + 5000000000LL, start);
    EXPECT_EQ((std::vector<std::string>{"TWDaemon.StartMobileDevices L[I64[1]]", "TWDaemon.GetCurrentTimestamp L[]"}),
              first.newShapes());
    before = localClock();
    const long long now = Packetvane::InstanceGet()->WirelessEndpointsStart({});
    EXPECT_LE(before, now);
    EXPECT_GE(localClock(), now);
    EXPECT_TRUE(first.newShapes().empty());
}

TEST(TrystwellTest, APrepareOfSeveralEndpointsDuringAWaitOfOneIsRefusedBeforeAnyIsPrepared)
{
    ConnectedHub connected(kPlainEndpoints);
    API::WirelessEndpoint* waiting = connected.hub->DeviceGet("w");
    // Each call names an endpoint of its own first: no reply left pending by an earlier call.
    const struct {
        const char* name;
        std::function<void(const std::vector<API::WirelessEndpoint*>&)> prepare;
    } calls[] = {
        {"hub", [&connected](const auto& endpoints) { connected.hub->DevicesPrepare(endpoints); }},
        {"hub, not waiting", [&connected](const auto& endpoints) { connected.hub->DevicesPrepareAsync(endpoints); }},
        {"root", [](const auto& endpoints) { Packetvane::InstanceGet()->WirelessEndpointsPrepare(endpoints); }},
        {"root, not waiting",
         [](const auto& endpoints) { Packetvane::InstanceGet()->WirelessEndpointsPrepareAsync(endpoints); }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        API::WirelessEndpoint* first = connected.hub->DeviceGet(call.name);
        connected.newShapes();
        EXPECT_TRUE(pvtest::RefusedInWait(
            connected.fake, "MobileDevice.ScenarioDurationSet", [waiting] { waiting->ScenarioDurationSet(5); },
            [&] { call.prepare({first, waiting}); }));
        // A prepare that does not wait would be in the log only later: the log is read after a
        // round trip.
        const std::vector<std::string> sent = CommandsAfterARoundTrip(connected);
        EXPECT_EQ(0, std::count(sent.begin(), sent.end(), "MobileDevice.Prepare"));
    }
}

TEST(TrystwellTest, ResultsBelowAnEndpointAreRefreshedOnTheHub)
{
    ConnectedHub connected(kPlainEndpoints, {"Meter.GetResult/Batch"});
    connected.fake.reply("Meter.GetResult/Batch", "I64[11,12]");
    // Result objects of the test's own making under two endpoints, both found through the hub.
    API::WirelessEndpoint* first = connected.hub->DeviceGet("first");
    API::WirelessEndpoint* second = connected.hub->DeviceGet("second");
    pvtest::MeterResult onFirst(*first, connected.hub->getClient(), 7);
    pvtest::MeterResult onSecond(*second, connected.hub->getClient(), 8);
    connected.newShapes();

    connected.hub->ResultsRefreshAll();
    EXPECT_EQ(std::vector<std::string>{"Meter.GetResult/Batch L[I64[7,8]]"}, connected.newShapes());
    EXPECT_EQ(11, onFirst.value);
    EXPECT_EQ(12, onSecond.value);
}

TEST(TrystwellTest, UsersAreRebuiltOnEveryQuery)
{
    ConnectedHub connected;
    connected.fake.reply("TWDaemon.GetUsers", "L[S[\"u2\",\"u1\",\"u3\"],L[S[\"x\",\"y\",\"\"],S[],S[\"w\"]]]");
    const std::vector<API::UserMobile*> first = connected.hub->UsersGet();
    std::vector<std::string> seen;
    for (API::UserMobile* user : first)
        seen.push_back(user->UUIDGet() + "/" + user->NameGet());
    // Identifiers ascending, names in reply order, empty texts kept, none for an empty list.
    EXPECT_EQ((std::vector<std::string>{"u2/x", "u2/y", "u2/", "u3/w"}), seen);

    const std::vector<API::UserMobile*> second = connected.hub->UsersGet();
    ASSERT_EQ(4u, second.size());
    EXPECT_EQ(4u, connected.hub->GetChildrenByType<API::UserMobile>().size());
    EXPECT_EQ("x", second[0]->NameGet());
}

TEST(TrystwellTest, ServiceInformationOfAnOlderHub)
{
    ConnectedHub connected({"TWDaemon.GetSeries", "TWDaemon.GetServiceID"});
    connected.fake.reply("TWDaemon.GetType", "S[\"1000   Fake Hub\"]");
    API::TrystwellServiceInfo& info = *connected.hub->ServiceInfoGet();
    EXPECT_EQ("1000", info.SeriesGet());
    EXPECT_EQ("Fake Hub", info.TypeGet());
    EXPECT_EQ("Fake Hub:" + connected.fake.address(), info.ServiceIDGet());
    EXPECT_EQ(std::vector<std::string>{"TWDaemon.GetType"}, connected.newCommands());
    EXPECT_EQ(connected.fake.port(), info.ConnectionPortNumberGet());
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1"}, info.ManagementIPAddressGet());
    EXPECT_EQ(std::vector<std::string>{"TWDaemon.GetManagementIPAddresses"}, connected.newCommands());
}

} // namespace
