// The HTTP client of a wireless endpoint against a fake hub: its place in the endpoint's list, the
// requests and cache of its settings, its status, and its session information with the results.

#include "HTTPClientMobile.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommunicationException.h"
#include "Duration.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "HTTPRequests.h"
#include "HTTPResultHistory.h"
#include "HTTPResultSnapshot.h"
#include "HTTPSessionInfo.h"
#include "HubSetup.h"
#include "InvalidEnumException.h"
#include "Trystwell.h"
#include "WirelessEndpoint.h"

namespace {

using API::HTTPClientMobile;
using API::HTTPRequestStatus;

/// An endpoint with one HTTP client on a fake hub; the requests of their creation are read.
class MobileClientTest : public ::testing::Test {
protected:
    // `withCommands` goes straight to the fake hub as its extra commands. It is empty unless a
    // derived fixture passes some, so the plain fixture runs without them. The body may use
    // `connected` because members are initialised before the constructor body runs.
    explicit MobileClientTest(const std::vector<std::string>& withCommands = {}) : connected({}, withCommands)
    {
        endpoint = connected.hub->DeviceGet("device-1");
        endpointId = "I64[" + endpoint->getRemoteId().toString() + "]";
        // Drops the requests of connecting and of looking up the device, so that `created` below
        // holds nothing but what adding the client sent.
        connected.newShapes();
        client = endpoint->ProtocolHttpClientAdd();
        clientId = "I64[" + client->getRemoteId().toString() + "]";
        // Reading here also empties the list, so a test body starts with no old requests and can
        // compare `newRequests()` with exact lists.
        created = connected.newShapes();
    }

    /// "command arguments" of the requests since the last call.
    std::vector<std::string> newRequests() { return connected.newShapes(); }
    /// The request of `command` with the client's identifier and then `arguments`.
    std::string shape(const std::string& command, const std::string& arguments = std::string()) const
    {
        // With client identifier 7, `shape("X", "I32[5]")` gives `X L[I64[7],I32[5]]`, and without
        // arguments `X L[I64[7]]`. The comma is added only when something follows it, because the
        // comparisons are made on the exact text.
        return command + " L[" + clientId + (arguments.empty() ? "" : "," + arguments) + "]";
    }

    pvtest::ConnectedHub connected;
    API::WirelessEndpoint* endpoint = nullptr;
    HTTPClientMobile* client = nullptr;
    // The identifiers are kept as text because tests still build expected destroy requests from
    // them after the objects behind `endpoint` and `client` have been removed.
    std::string endpointId;
    std::string clientId;
    std::vector<std::string> created; ///< the requests of the client's creation
};

// Follows a client through its whole life in the endpoint's list. The list keeps the order of
// creation, removal acts only on clients of this endpoint, and destroying the endpoint destroys
// the clients left in it.
TEST_F(MobileClientTest, CreatedOnTheEndpointAndListedTakenOutAndDestroyedByIt)
{
    EXPECT_EQ(std::vector<std::string>{"HTTP.Client.Create L[" + endpointId + "]"}, created);
    EXPECT_NE(endpoint->getRemoteId(), client->getRemoteId());
    EXPECT_EQ(endpoint, client->ParentGet());
    EXPECT_EQ("HTTPClientMobile", client->GetMetaDataName());

    HTTPClientMobile* second = endpoint->ProtocolHttpClientAdd();
    const std::string secondId = "I64[" + second->getRemoteId().toString() + "]";
    EXPECT_EQ((std::vector<HTTPClientMobile*>{client, second}), endpoint->ProtocolHttpClientGet());
    // Discards the creation of the second client, so that the checks below see only what the
    // removals send.
    newRequests();

    // A client of another endpoint is not in the list: nothing happens.
    API::WirelessEndpoint* other = connected.hub->DeviceGet("device-2");
    HTTPClientMobile* foreign = other->ProtocolHttpClientAdd();
    newRequests();
    endpoint->ProtocolHttpClientRemove(*foreign);
    EXPECT_EQ((std::vector<HTTPClientMobile*>{client, second}), endpoint->ProtocolHttpClientGet());
    EXPECT_TRUE(newRequests().empty());

    // Removing sends the destroy request without waiting for it.
    connected.fake.withhold("HTTP.Client.Destroy");
    // The log size is taken before the removal, so that `waitLog` can tell when the destroy
    // request has arrived. The reply is withheld at this point, so a removal that waited for it
    // could not simply run through.
    const std::size_t logged = connected.fake.log().size();
    endpoint->ProtocolHttpClientRemove(*client);
    // The removal returns without waiting for an answer, so the request may not have reached the
    // fake yet. Reading the requests without this wait would make the test depend on timing.
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ(std::vector<std::string>{shape("HTTP.Client.Destroy")}, newRequests());
    // The client leaves the list although the hub has not answered the destroy request.
    EXPECT_EQ(std::vector<HTTPClientMobile*>{second}, endpoint->ProtocolHttpClientGet());
    connected.fake.reset("HTTP.Client.Destroy");

    // The endpoint's end takes its clients with it, before the endpoint itself.
    connected.hub->DeviceDestroy(*endpoint);
    // Three entries after `logged`: the first client's destroy from above, then the second
    // client's and the endpoint's. The client of `device-2` belongs to another endpoint and does
    // not appear.
    connected.fake.waitLog(logged + 3);
    EXPECT_EQ((std::vector<std::string>{"HTTP.Client.Destroy L[" + secondId + "]",
                                        "MobileDevice.Destroy L[" + endpointId + "]"}),
              newRequests());
}

// The request goes out before the failure is known, so it is logged once, but the list is extended
// only after the hub has answered with a client. The fixture's own client stays the only entry.
TEST_F(MobileClientTest, AFailedCreationAddsNothing)
{
    connected.fake.fail("HTTP.Client.Create", {"DomainError", "ConfigError"}, "no more clients");
    EXPECT_THROW(endpoint->ProtocolHttpClientAdd(), API::ConfigError);
    EXPECT_EQ(std::vector<HTTPClientMobile*>{client}, endpoint->ProtocolHttpClientGet());
    EXPECT_EQ(std::vector<std::string>{"HTTP.Client.Create L[" + endpointId + "]"}, newRequests());
}

/// How a getter asks the hub.
enum class Asks {
    Never,        ///< answers the cache only
    WhileUnknown, ///< asks until it holds a known value (the hub's "unknown" answer is asked again)
    Once,         ///< asks the first time, whatever the answer
    EveryTime,    ///< asks on every call, whatever was set
};

/// One cached setting: how it is set, read and sent.
struct SettingCase {
    const char* name;
    // Values pass as text, so that integer, string, switch and method settings can share one row
    // type. Each row's lambda converts the text to what its setter takes.
    std::function<void(HTTPClientMobile&, const std::string&)> set;
    std::function<std::string(HTTPClientMobile&)> get;
    const char* setCommand;
    const char* getCommand; ///< nullptr when the getter never asks
    Asks asks;
    std::string unknownWire; ///< WhileUnknown: the hub's answer that still counts as unknown
    std::string knownWire;   ///< the hub's answer to the getter's request
    std::string known;       ///< what a fresh getter returns once it asked (or without asking)
    std::string value;       ///< set first, accepted
    std::string valueWire;   ///< how it travels
    std::string refused;     ///< set next, refused by the hub
    bool port = false;       ///< a TCP port: below 1 refused unsent, above 65535 sent as it is
};

// GoogleTest finds this function by argument-dependent lookup when it prints the parameter of a
// test. Without it, the report would show the raw bytes of the struct.
void PrintTo(const SettingCase& setting, std::ostream* out)
{
    *out << setting.name;
}

// Integers and booleans both widen to `int64_t`, so an enabled switch becomes "1", which is how
// the Restart row writes its value.
std::string Text(int64_t value)
{
    return std::to_string(value);
}

// Throws `std::out_of_range` for text beyond the range of `int`. The lowest value used,
// -2147483648, still fits a 32-bit `int`.
int Int(const std::string& text)
{
    return std::stoi(text);
}

// Serves the rows whose values travel as `I64`.
long long Long(const std::string& text)
{
    return std::stoll(text);
}

class MobileClientSettingTest : public MobileClientTest, public ::testing::WithParamInterface<SettingCase> {};

// Runs one setting through a fresh read, an accepted set, a refused set and, for ports, the range
// check. After each step both the value and the exact requests are compared, since a cache mistake
// may show only as one request too many or too few.
TEST_P(MobileClientSettingTest, AsksSendsAndCachesAsItsKindSays)
{
    const SettingCase& c = GetParam();
    const auto get = [&] { return c.get(*client); };
    // Stays empty for a getter without a command, so the comparisons below need no special case
    // for it.
    const std::vector<std::string> ask =
        c.getCommand != nullptr ? std::vector<std::string>{shape(c.getCommand)} : std::vector<std::string>{};
    const std::vector<std::string> none;

    // A fresh client.
    if (c.asks == Asks::WhileUnknown) {
        // The first answer is the one that counts as unknown, for example -1 for RemotePort. The
        // getter must not keep it, so the next read has to ask again and then gets the known
        // value.
        connected.fake.queue(c.getCommand, c.unknownWire);
        get();
        EXPECT_EQ(ask, newRequests());
    }
    // A row without a getter command has nothing to queue, and passing its null pointer on as a
    // command name must be avoided.
    if (c.getCommand != nullptr)
        connected.fake.queue(c.getCommand, c.knownWire);
    // For a setting that never asks, this is the client's own starting value, such as GET for the
    // method or 0 for the rate limit.
    EXPECT_EQ(c.known, get());
    EXPECT_EQ(c.asks == Asks::Never ? none : ask, newRequests());
    // The second read tells the kinds apart. For RemotePort, 80 is now known and costs no request,
    // while LocalPort asks again.
    EXPECT_EQ(c.known, get());
    EXPECT_EQ(c.asks == Asks::EveryTime ? ask : none, newRequests());

    // An accepted value is sent as given and then known without a request.
    c.set(*client, c.value);
    EXPECT_EQ(std::vector<std::string>{shape(c.setCommand, c.valueWire)}, newRequests());
    // A getter that asks on every call returns the hub's answer and not the value just set, so
    // there is no cached value to compare here.
    if (c.asks != Asks::EveryTime) {
        EXPECT_EQ(c.value, get());
        EXPECT_EQ(none, newRequests());
    }

    // A refused value leaves the known one.
    connected.fake.fail(c.setCommand, {"DomainError", "ConfigError"}, "refused");
    // The cache may change only after the hub has accepted a value. For RemotePort, 8080 was
    // accepted and 8081 is refused, so the next read must still give 8080.
    EXPECT_THROW(c.set(*client, c.refused), API::ConfigError);
    // Lifts the failure so that the port check further down can have a set accepted again. The
    // refused request itself is dropped by the next line.
    connected.fake.reset(c.setCommand);
    newRequests();
    if (c.asks != Asks::EveryTime) {
        EXPECT_EQ(c.value, get());
        EXPECT_EQ(none, newRequests());
    }

    if (!c.port)
        return;
    // Covers the edge at 0, a small negative number and the lowest 32-bit integer. -1 matters most
    // for RemotePort, where the hub uses it for an unknown port.
    for (const char* below : {"0", "-1", "-2147483648"}) {
        try {
            c.set(*client, below);
            ADD_FAILURE() << below << " was accepted";
        } catch (const Korvanta::Communication::InvalidConfig& error) {
            // The exception comes from the communication layer and not from the hub, and its
            // message is just the rejected number, so "0" is refused with the text "0".
            EXPECT_EQ(below, error.message());
        }
    }
    // The check comes before sending. A request in this list would mean that the hub had been
    // asked about a port already known to be bad.
    EXPECT_EQ(none, newRequests());
    if (c.asks != Asks::EveryTime) {
        EXPECT_EQ(c.value, get());
    }
    // 70000 does not fit the 16 bits of a TCP port, yet it travels unchanged in an `I32`. Only the
    // lower limit is checked on this side.
    c.set(*client, "70000");
    EXPECT_EQ(std::vector<std::string>{shape(c.setCommand, "I32[70000]")}, newRequests());
}

// Rows are filled by position, so a new field belongs at the end of `SettingCase` with a default,
// as `port` has, or the existing rows would shift. As an example, RemotePort asks again after -1,
// learns 80, accepts 8080, keeps it when 8081 is refused, and then runs the port check. A refused
// value must pass the client's own checks, since the test expects the hub's `ConfigError`: the
// method row uses "delete", a known name, because an unknown one would already fail while being
// parsed. The name of the row becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Settings, MobileClientSettingTest,
    ::testing::Values(
        SettingCase{"LocalPort",
                    [](HTTPClientMobile& c, const std::string& v) { c.LocalPortSet(Int(v)); },
                    [](HTTPClientMobile& c) { return Text(c.LocalPortGet()); },
                    "HTTP.Client.SetLocalPort",
                    "HTTP.Client.GetLocalPort",
                    Asks::EveryTime,
                    "",
                    "I32[45780]",
                    "45780",
                    "20000",
                    "I32[20000]",
                    "20001",
                    true},
        SettingCase{"RemotePort",
                    [](HTTPClientMobile& c, const std::string& v) { c.RemotePortSet(Int(v)); },
                    [](HTTPClientMobile& c) { return Text(c.RemotePortGet()); },
                    "HTTP.Client.SetRemotePort",
                    "HTTP.Client.GetRemotePort",
                    Asks::WhileUnknown,
                    "I32[-1]",
                    "I32[80]",
                    "80",
                    "8080",
                    "I32[8080]",
                    "8081",
                    true},
        SettingCase{"RemoteAddress",
                    [](HTTPClientMobile& c, const std::string& v) { c.RemoteAddressSet(v); },
                    [](HTTPClientMobile& c) { return c.RemoteAddressGet(); },
                    "HTTP.Client.SetRemoteAddress",
                    "HTTP.Client.GetRemoteAddress",
                    Asks::WhileUnknown,
                    "S[\"\"]",
                    "S[\"10.0.0.1\"]",
                    "10.0.0.1",
                    "10.0.0.2",
                    "S[\"10.0.0.2\"]",
                    "10.0.0.3"},
        SettingCase{"HistorySamplingInterval",
                    [](HTTPClientMobile& c, const std::string& v) { c.HistorySamplingIntervalDurationSet(Long(v)); },
                    [](HTTPClientMobile& c) { return Text(c.HistorySamplingIntervalDurationGet()); },
                    "HTTP.Client.SetHistoryIntervalDuration",
                    "HTTP.Client.GetHistoryIntervalDuration",
                    Asks::Once,
                    "",
                    "I64[0]",
                    "0",
                    "500000000",
                    "I64[500000000]",
                    "250000000"},
        SettingCase{"RateLimit",
                    [](HTTPClientMobile& c, const std::string& v) { c.RequestRateLimitSet(Long(v)); },
                    [](HTTPClientMobile& c) { return Text(c.RequestRateLimitGet()); },
                    "HTTP.Client.SetRateLimit",
                    nullptr,
                    Asks::Never,
                    "",
                    "",
                    "0",
                    "-125000",
                    "I64[-125000]",
                    "1"},
        SettingCase{"InitialTimeToWait",
                    [](HTTPClientMobile& c, const std::string& v) { c.RequestInitialTimeToWaitSet(Long(v)); },
                    [](HTTPClientMobile& c) { return Text(c.RequestInitialTimeToWaitGet()); },
                    "HTTP.Client.SetRequestInitialTimeToWait",
                    nullptr,
                    Asks::Never,
                    "",
                    "",
                    "0",
                    "2000000000",
                    "I64[2000000000]",
                    "1"},
        SettingCase{"TypeOfService",
                    [](HTTPClientMobile& c, const std::string& v) { c.TypeOfServiceSet(Int(v)); },
                    [](HTTPClientMobile& c) { return Text(c.TypeOfServiceGet()); },
                    "HTTP.Client.SetTypeOfService",
                    nullptr,
                    Asks::Never,
                    "",
                    "",
                    "0",
                    "300",
                    "I32[300]",
                    "4"},
        SettingCase{"Restart",
                    [](HTTPClientMobile& c, const std::string& v) { c.RestartEnable(v == "1"); },
                    [](HTTPClientMobile& c) { return Text(c.RestartIsEnabled()); },
                    "HTTP.Client.EnableTcpRestart",
                    nullptr,
                    Asks::Never,
                    "",
                    "",
                    "0",
                    "1",
                    "I32[1]",
                    "0"},
        SettingCase{"Method",
                    [](HTTPClientMobile& c, const std::string& v) { c.HttpMethodSet(v); },
                    [](HTTPClientMobile& c) { return API::ConvertHTTPRequestMethodToString(c.HttpMethodGet()); },
                    "HTTP.Client.SetMethod",
                    nullptr,
                    Asks::Never,
                    "",
                    "",
                    "GET",
                    "PUT",
                    "S[\"PUT\"]",
                    "delete"}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

// The text form is matched without regard to case and then sent by its canonical name, so "put"
// leaves as PUT. The text and enum overloads both end in the same command.
TEST_F(MobileClientTest, TheMethodTravelsAsItsUpperCaseNameAndAnUnknownOneStaysUnsent)
{
    client->HttpMethodSet("put");
    client->HttpMethodSet(API::HTTPRequestMethod::Get);
    EXPECT_EQ((std::vector<std::string>{shape("HTTP.Client.SetMethod", "S[\"PUT\"]"),
                                        shape("HTTP.Client.SetMethod", "S[\"GET\"]")}),
              newRequests());
    // Leaves Put as the current method, which differs from the Get set before it. The last check
    // can therefore tell that neither refused call changed anything.
    client->HttpMethodSet("Put");
    newRequests();

    // Unknown text fails while it is parsed and an enum value without a name fails while it is
    // converted, hence the two exception types. Both happen before a request is sent.
    EXPECT_THROW(client->HttpMethodSet("fetch"), API::PrivateExceptions::ParseEnumException);
    EXPECT_THROW(client->HttpMethodSet(static_cast<API::HTTPRequestMethod>(8)),
                 API::InvalidEnumException<API::HTTPRequestMethod>);
    EXPECT_TRUE(newRequests().empty());
    EXPECT_EQ(API::HTTPRequestMethod::Put, client->HttpMethodGet());
}

// A request is limited either by size or by duration. Setting one replaces the other, and the
// getter of the one not in force returns 0.
TEST_F(MobileClientTest, SizeAndDurationShareOneValue)
{
    EXPECT_EQ(0, client->RequestSizeGet());
    EXPECT_EQ(0, client->RequestDurationGet());

    client->RequestSizeSet(10000000);
    EXPECT_EQ(10000000, client->RequestSizeGet());
    EXPECT_EQ(0, client->RequestDurationGet());
    // 3000000000 lies beyond a signed 32-bit integer, so the test also shows that the value stays
    // 64 bits wide in the setter, on the wire and in the getter.
    client->RequestDurationSet(3000000000);
    EXPECT_EQ(0, client->RequestSizeGet());
    EXPECT_EQ(3000000000, client->RequestDurationGet());
    EXPECT_EQ((std::vector<std::string>{shape("HTTP.Client.SetRequestSize", "I64[10000000]"),
                                        shape("HTTP.Client.SetRequestDuration", "I64[3000000000]")}),
              newRequests());

    // A refused size leaves the duration in force.
    connected.fake.fail("HTTP.Client.SetRequestSize", {"DomainError", "ConfigError", "InvalidRequestSize"}, "");
    EXPECT_THROW(client->RequestSizeSet(0), API::ConfigError);
    // The size getter returns 0 because the duration is still in force, not because the refused
    // size 0 was stored.
    EXPECT_EQ(0, client->RequestSizeGet());
    EXPECT_EQ(3000000000, client->RequestDurationGet());
}

TEST_F(MobileClientTest, LatencySwitchTravelsAsOneOrZero)
{
    // Called without an argument, the switch turns latency on, so this call and the explicit
    // `true` below send the same request.
    client->LatencyEnable();
    client->LatencyEnable(false);
    client->LatencyEnable(true);
    EXPECT_EQ((std::vector<std::string>{shape("HTTP.Client.SetLatencyEnabled", "I32[1]"),
                                        shape("HTTP.Client.SetLatencyEnabled", "I32[0]"),
                                        shape("HTTP.Client.SetLatencyEnabled", "I32[1]")}),
              newRequests());
}

// Setting Prague takes two requests, the set and a read-back, and the cache takes the read-back's
// answer instead of the requested value. Only a reported "on" is kept as final.
TEST_F(MobileClientTest, PragueKeepsWhatTheDeviceReportsAfterTheSet)
{
    const std::string isEnabled = shape("HTTP.Client.IsPragueEnabled");

    // A device without TCP Prague keeps it off, and every read asks again.
    client->TcpPragueEnable(true);
    EXPECT_EQ((std::vector<std::string>{shape("HTTP.Client.SetPragueEnabled", "I32[1]"), isEnabled}), newRequests());
    // Read twice because "off" is not treated as settled. A single read could not show that the
    // second one asks the hub again.
    EXPECT_FALSE(client->TcpPragueIsEnabled());
    EXPECT_FALSE(client->TcpPragueIsEnabled());
    EXPECT_EQ((std::vector<std::string>{isEnabled, isEnabled}), newRequests());

    // Once the device reports it on, reads cost nothing.
    connected.fake.reply("HTTP.Client.IsPragueEnabled", "I32[1]");
    // The set has to be repeated, since its read-back is what brings the new answer into the
    // cache.
    client->TcpPragueEnable(true);
    newRequests();
    EXPECT_TRUE(client->TcpPragueIsEnabled());
    EXPECT_TRUE(newRequests().empty());

    // A failed read-back keeps the answer from before, although the set went through.
    connected.fake.fail("HTTP.Client.IsPragueEnabled", {"TechnicalError"}, "lost");
    // The set with 0 is sent first and only the read-back fails, so the caller gets an exception
    // although the request to switch off has gone out.
    EXPECT_THROW(client->TcpPragueEnable(false), API::TechnicalError);
    EXPECT_EQ((std::vector<std::string>{shape("HTTP.Client.SetPragueEnabled", "I32[0]"), isEnabled}), newRequests());
    // The cache still holds the "on" read before. It is overwritten only by an answer that
    // arrives.
    EXPECT_TRUE(client->TcpPragueIsEnabled());
}

TEST_F(MobileClientTest, StatusTravelsAsItsWireNumberAndTheErrorTextStaysEmpty)
{
    const struct {
        int wire;
        HTTPRequestStatus status;
    } rows[] = {{100, HTTPRequestStatus::Configuration}, {110, HTTPRequestStatus::Scheduled},
                {120, HTTPRequestStatus::Connecting},    {130, HTTPRequestStatus::Running},
                {140, HTTPRequestStatus::Finished},      {150, HTTPRequestStatus::Stopped},
                {160, HTTPRequestStatus::Error}};
    for (const auto& row : rows) {
        // Replaces the fake's standing answer before each read. The status has no cache, so every
        // round must reach the hub and return the new value.
        connected.fake.reply("HTTP.Client.GetRequestStatus", "I32[" + std::to_string(row.wire) + "]");
        EXPECT_EQ(row.status, client->RequestStatusGet()) << row.wire;
    }
    EXPECT_EQ("", client->ErrorMessageGet());
    // Seven rows make exactly seven requests, which also shows that reading the error text sent
    // nothing.
    EXPECT_EQ(std::vector<std::string>(7, shape("HTTP.Client.GetRequestStatus")), newRequests());

    // 105 lies between the numbers of Configuration and Scheduled. It must be refused and not
    // rounded to a neighbour.
    connected.fake.reply("HTTP.Client.GetRequestStatus", "I32[105]");
    const std::string refused = pvtest::ErrorText([&] { client->RequestStatusGet(); });
    // Position 0 means that the text starts with the type name. The type is the communication
    // layer's enum, so the refusal happens while the wire number is read, before an API status
    // exists.
    EXPECT_EQ(0u, refused.find("API::InvalidEnumException<Korvanta::Communication::HTTP::RequestStatus>: ")) << refused;
    EXPECT_NE(std::string::npos, refused.find(": 105")) << refused;
}

// The server client identifier is asked for once, and even an empty answer counts as known. The
// other two identifiers are asked for on both calls, which makes five requests for six reads.
TEST_F(MobileClientTest, IdentifiersAskAsTheirGettersSay)
{
    connected.fake.queue("HTTP.Client.GetServerClientId", "S[\"\"]");
    EXPECT_EQ("", client->ServerClientIdGet());
    EXPECT_EQ("", client->ServerClientIdGet());
    EXPECT_EQ("mobile-client-1", client->ClientIdGet());
    EXPECT_EQ("mobile-client-1", client->ClientIdGet());
    EXPECT_EQ("server-1", client->ServerIdGet());
    EXPECT_EQ("server-1", client->ServerIdGet());
    EXPECT_EQ((std::vector<std::string>{shape("HTTP.Client.GetServerClientId"), shape("HTTP.Client.GetClientId"),
                                        shape("HTTP.Client.GetClientId"), shape("HTTP.Client.GetServerId"),
                                        shape("HTTP.Client.GetServerId")}),
              newRequests());
}

TEST_F(MobileClientTest, DescriptionAsksForWhatIsNotKnown)
{
    // Gives the description a time other than the default 0, so that the formatted duration looked
    // for below can only come from this value.
    client->RequestInitialTimeToWaitSet(1500000000);
    newRequests();
    const std::string first = client->DescriptionGet();
    for (const char* shown : {"Local.Port", "Remote.Address", "Remote.Port", "Request.Duration",
                              "Request.InitialTimeToWait", "Request.Method", "GET", "Request.Size", "ClientId",
                              "ServerClientId", "server-1/mobile-client-1", "ServerId"})
        EXPECT_NE(std::string::npos, first.find(shown)) << shown << " in\n" << first;
    EXPECT_NE(first.find(API::Duration(1500000000).toString()), std::string::npos) << first;
    std::vector<std::string> asked = connected.newCommands();
    // Sorted so that the comparison depends on which requests were sent and not on the order in
    // which the description collects its values.
    std::sort(asked.begin(), asked.end());
    // The hub reports no remote address yet, so that is asked again next time.
    EXPECT_EQ((std::vector<std::string>{"HTTP.Client.GetClientId", "HTTP.Client.GetLocalPort",
                                        "HTTP.Client.GetRemoteAddress", "HTTP.Client.GetRemotePort",
                                        "HTTP.Client.GetServerClientId", "HTTP.Client.GetServerId"}),
              asked);
    client->DescriptionGet();
    asked = connected.newCommands();
    std::sort(asked.begin(), asked.end());
    // The second description no longer asks for the remote port and the server client identifier,
    // as both are now cached. Local port, client identifier and server identifier are asked for
    // again because their getters ask on every call.
    EXPECT_EQ((std::vector<std::string>{"HTTP.Client.GetClientId", "HTTP.Client.GetLocalPort",
                                        "HTTP.Client.GetRemoteAddress", "HTTP.Client.GetServerId"}),
              asked);
}

// The client makes its session information on the first call that needs it and hands the same
// object out afterwards. The results belong to that session, so they are reached through it and go
// away with it.
TEST_F(MobileClientTest, ResultsComeThroughTheSessionInformationMadeOnFirstUse)
{
    // One call sends the whole chain: it creates the session, reads its type, value and method,
    // and then fetches the cumulative snapshot. `HttpSessionInfoGet` on the next line finds the
    // session made and adds no request.
    API::HTTPResultSnapshot* snapshot = client->ResultGet();
    API::HTTPSessionInfo* session = client->HttpSessionInfoGet();
    const std::string sessionId = "I64[" + session->getRemoteId().toString() + "]";
    EXPECT_EQ((std::vector<std::string>{shape("HTTP.SessionInfo.CreateClientInfo"),
                                        "HTTP.SessionInfo.GetRequestType L[" + sessionId + "]",
                                        "HTTP.SessionInfo.GetRequestValue L[" + sessionId + "]",
                                        "HTTP.SessionInfo.GetMethod L[" + sessionId + "]",
                                        "HTTP.SessionInfo.GetCumulativeSnapshot L[" + sessionId + "]"}),
              newRequests());
    EXPECT_EQ(client, session->ParentGet());
    EXPECT_EQ(API::HTTPRequestType::Duration, session->RequestTypeGet());
    EXPECT_EQ(10000000000, session->RequestDurationGet());
    // The same pointer comes back and no request follows, so repeated calls return the snapshot
    // already held and do not refresh it.
    EXPECT_EQ(snapshot, client->ResultGet());
    EXPECT_TRUE(newRequests().empty());
    EXPECT_EQ(1000000, snapshot->RxByteCountPayloadGet());

    // The history is fetched on its own first use. It reuses the existing session, so only one
    // request is expected.
    API::HTTPResultHistory* history = client->ResultHistoryGet();
    EXPECT_EQ(std::vector<std::string>{"HTTP.SessionInfo.GetCombinedSnapshotHistory L[" + sessionId + "]"},
              newRequests());
    EXPECT_EQ(history, session->ResultHistoryGet());

    // The session reports the client's own status and error text.
    connected.fake.reply("HTTP.Client.GetRequestStatus", "I32[160]");
    EXPECT_EQ(HTTPRequestStatus::Error, session->RequestStatusGet());
    EXPECT_EQ("", session->ErrorMessageGet());
    // Status and error text were both read through the session, but only the status costs a
    // request, and it carries the client's identifier, not the session's.
    EXPECT_EQ(std::vector<std::string>{shape("HTTP.Client.GetRequestStatus")}, newRequests());

    // Dropped through the session itself; the next use makes a new one.
    const std::size_t logged = connected.fake.log().size();
    session->Destroy();
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ(std::vector<std::string>{"HTTP.SessionInfo.Destroy L[" + sessionId + "]"}, newRequests());
    // The client has already let go of the session, so this call finds nothing to destroy. A stale
    // pointer here would show as a second destroy request. `snapshot` and `history` are not used
    // from here on either.
    client->HttpSessionInfoDestroy();
    EXPECT_TRUE(newRequests().empty());
    client->ResultHistoryGet();
    // Only the first request is compared, because the new session's own reads follow it.
    EXPECT_EQ(shape("HTTP.SessionInfo.CreateClientInfo"), newRequests().front());
}

// A failed creation must leave the client without a session. If something half-made were kept, the
// second call would return it and would not send the creation again.
TEST_F(MobileClientTest, AFailedSessionCreationIsTriedAgain)
{
    connected.fake.fail("HTTP.SessionInfo.CreateClientInfo", {"DomainError", "ConfigError"}, "no session yet");
    EXPECT_THROW(client->ResultGet(), API::ConfigError);
    connected.fake.reset("HTTP.SessionInfo.CreateClientInfo");
    newRequests();
    EXPECT_NE(nullptr, client->ResultGet());
    EXPECT_EQ(shape("HTTP.SessionInfo.CreateClientInfo"), newRequests().front());
}

TEST_F(MobileClientTest, RemovalDestroysTheClientBeforeItsSession)
{
    // Taken before the removal, because the session cannot be asked for its identifier once its
    // client is gone.
    const std::string sessionId = "I64[" + client->HttpSessionInfoGet()->getRemoteId().toString() + "]";
    newRequests();
    const std::size_t logged = connected.fake.log().size();
    endpoint->ProtocolHttpClientRemove(*client);
    // Waits for two entries, the destroy of the client and then that of its session. The list
    // compared below is ordered, so swapping the two would fail.
    connected.fake.waitLog(logged + 2);
    EXPECT_EQ((std::vector<std::string>{shape("HTTP.Client.Destroy"), "HTTP.SessionInfo.Destroy L[" + sessionId + "]"}),
              newRequests());
}

/// The same on a hub that lists the batch form of the snapshot's request.
class MobileClientBatchTest : public MobileClientTest {
protected:
    // Listing the batch command is the only difference from the base fixture, and the two refresh
    // tests depend on it: without it the hub refreshes one session at a time, with it all of them
    // in one request.
    MobileClientBatchTest() : MobileClientTest({"HTTP.SessionInfo.GetCumulativeSnapshot/Batch"}) {}
};

TEST_F(MobileClientTest, TheHubsRefreshReachesTheSessionResultsOfItsClientsOneByOne)
{
    HTTPClientMobile* second = endpoint->ProtocolHttpClientAdd();
    second->ResultGet();
    // This client only asks for its history, yet its session holds a snapshot as well. That is why
    // two snapshot requests and one history request are expected below.
    client->ResultHistoryGet();
    newRequests();
    connected.hub->ResultsRefreshAll();
    std::vector<std::string> asked = connected.newCommands();
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ((std::vector<std::string>{"HTTP.SessionInfo.GetCombinedSnapshotHistory",
                                        "HTTP.SessionInfo.GetCumulativeSnapshot",
                                        "HTTP.SessionInfo.GetCumulativeSnapshot"}),
              asked);
}

TEST_F(MobileClientBatchTest, TheHubsRefreshReachesTheSessionResultsOfItsClientsInOneBatch)
{
    HTTPClientMobile* second = endpoint->ProtocolHttpClientAdd();
    // The bare numbers are kept here, without `I64[...]`, because the batch request puts both
    // identifiers into a single `I64[a,b]`.
    const std::string firstSession = client->HttpSessionInfoGet()->getRemoteId().toString();
    const std::string secondSession = second->HttpSessionInfoGet()->getRemoteId().toString();
    client->ResultGet();
    second->ResultGet();
    newRequests();

    const std::string snapshot = "L[I64[1700000003000000000],L[I32[190],I64[2000000]]]";
    // The batch answer is a list with one snapshot for each requested session, so two sessions
    // need two entries.
    connected.fake.reply("HTTP.SessionInfo.GetCumulativeSnapshot/Batch", "L[" + snapshot + "," + snapshot + "]");
    connected.hub->ResultsRefreshAll();
    EXPECT_EQ(std::vector<std::string>{"HTTP.SessionInfo.GetCumulativeSnapshot/Batch L[I64[" + firstSession + "," +
                                       secondSession + "]]"},
              newRequests());
    // 2000000 differs from the 1000000 that the fake reports for a new snapshot, so the value must
    // have come from the batch answer. Checking both clients shows that each entry reached its own
    // session.
    EXPECT_EQ(2000000, client->ResultGet()->RxByteCountPayloadGet());
    EXPECT_EQ(2000000, second->ResultGet()->RxByteCountPayloadGet());
}

} // namespace
