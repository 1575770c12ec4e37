/*
 * Checks the getters of a server's service information against a fake server, comparing both the
 * values they return and the requests they send. Most tests connect through ConnectedServer, whose
 * second argument names commands the fake does not offer, take the info object from the server and
 * read it. The recorded requests show what was cached: newCommands() returns only what was sent
 * since its last call, so the order of getters and checks matters. Replies and failures must be
 * set on the fake before the getter that is to meet them.
 */
#include "PacketvaneServerServiceInfo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "Exception.h"
#include "PacketvaneServer.h"
#include "TrafficServerSetup.h"

namespace {

using API::PacketvaneServerServiceInfo;
using Korvanta::Logging::WARNING;
using pvtest::ConnectedServer;

TEST(PacketvaneServerServiceInfoTest, CurrentServerAnswersEachQueryOnce)
{
    ConnectedServer connected({});
    PacketvaneServerServiceInfo* info = connected.server->ServiceInfoGet();
    const std::string first = info->DescriptionGet();
    EXPECT_EQ(first, info->DescriptionGet());
    // Once each, in the order of the attribute names; the combined query never.
    EXPECT_EQ((std::vector<std::string>{"Server.GetMachineId", "Server.GetServiceType", "Server.GetSeries",
                                        "Server.GetServiceID", "Server.GetVersion"}),
              connected.newCommands());

    // The first description has already fetched these values: the single getters, the connection
    // getters and the attribute getters below answer without a request, as the empty list at the
    // end of the test proves.
    EXPECT_EQ("Packetvane", info->TypeGet());
    EXPECT_EQ("Fake", info->SeriesGet());
    EXPECT_EQ("2.24.0", info->VersionGet());
    EXPECT_EQ("fake-machine", info->MachineIDGet());
    EXPECT_EQ("fake-service", info->ServiceIDGet());
    EXPECT_EQ(connected.fake.address(), info->ConnectionHostGet());
    EXPECT_EQ(connected.fake.address(), info->ConnectionIPAddressGet());
    EXPECT_EQ(connected.fake.port(), info->ConnectionPortNumberGet());
    EXPECT_EQ(std::vector<std::string>{connected.fake.address()}, info->ManagementIPAddressGet());
    EXPECT_EQ(connected.fake.address(), info->GetAttributeGetters().at("Management.IPAddress")());
    // Attribute getters return text, so the port number is compared in its decimal form.
    EXPECT_EQ(std::to_string(connected.fake.port()), info->GetAttributeGetters().at("Connection.PortNumber")());
    EXPECT_TRUE(connected.newCommands().empty());
}

TEST(PacketvaneServerServiceInfoTest, OlderServerSplitsItsCombinedTypeText)
{
    // The text is split at its first blank and the blanks after it are dropped, so 'Packetvane
    // Fake' gives 'Packetvane' and 'Fake', while 'Fake Series' keeps its inner blank. Nothing
    // after the blanks gives the series UNKNOWN; no blank at all gives the whole text as both type
    // and series. A tab is no separator, so it falls under the last case.
    const struct {
        const char* reply;
        const char* type;
        const char* series;
        const char* warning; ///< empty: none
    } cases[] = {
        {"S[\"Packetvane Fake Series\"]", "Packetvane", "Fake Series", ""},
        {"S[\"Packetvane   Fake\"]", "Packetvane", "Fake", ""},
        {"S[\"Packetvane  \"]", "Packetvane", "UNKNOWN", "Server series unavailable in type string 'Packetvane  '"},
        {"S[\"Packetvane\"]", "Packetvane", "Packetvane", "Unable to parse Server type and series 'Packetvane'"},
        {"S[\"Packet\\tvane\"]", "Packet\tvane", "Packet\tvane", "Unable to parse Server type and series 'Packet\tvane'"},
    };
    for (const auto& c : cases) {
        // A server that offers the service type but not the series is asked the combined query only.
        ConnectedServer connected({}, {"Server.GetSeries"});
        connected.fake.reply("Server.GetType", c.reply);
        pvtest::CapturedLog log(WARNING);
        PacketvaneServerServiceInfo* info = connected.server->ServiceInfoGet();
        // The series is read first; the type then comes from the same reply, so one Server.GetType
        // covers both getters.
        EXPECT_EQ(c.series, info->SeriesGet()) << c.reply;
        EXPECT_EQ(c.type, info->TypeGet()) << c.reply;
        EXPECT_EQ((std::vector<std::string>{"Server.GetType"}), connected.newCommands()) << c.reply;
        // An empty warning text in the table expects no WARNING line at all.
        EXPECT_EQ(*c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{},
                  log.matching(WARNING, ""))
            << c.reply;
    }
}

TEST(PacketvaneServerServiceInfoTest, EmptyPartsOfTheCombinedTextAreFetchedAgain)
{
    // A blank first: an empty type, which the type getter then asks for once more.
    ConnectedServer leading({}, {"Server.GetServiceType"});
    leading.fake.reply("Server.GetType", "S[\" Fake\"]");
    PacketvaneServerServiceInfo* info = leading.server->ServiceInfoGet();
    // The blank at position 0 leaves the type empty and the series 'Fake'. SeriesGet sends the
    // first query, the first TypeGet finds no type and sends the second, and the second TypeGet
    // accepts the empty answer: three calls, two queries.
    EXPECT_EQ("Fake", info->SeriesGet());
    EXPECT_EQ("", info->TypeGet());
    EXPECT_EQ("", info->TypeGet());
    EXPECT_EQ((std::vector<std::string>{"Server.GetType", "Server.GetType"}), leading.newCommands());

    // An empty text: both empty, and the later of the two getters asks again.
    ConnectedServer empty({}, {"Server.GetServiceType"});
    empty.fake.reply("Server.GetType", "S[\"\"]");
    info = empty.server->ServiceInfoGet();
    EXPECT_EQ("", info->TypeGet());
    EXPECT_EQ("", info->SeriesGet());
    EXPECT_EQ("", info->SeriesGet());
    EXPECT_EQ((std::vector<std::string>{"Server.GetType", "Server.GetType"}), empty.newCommands());
}

TEST(PacketvaneServerServiceInfoTest, MissingIdentifiersFallBackToTheConnection)
{
    ConnectedServer connected({}, {"Server.GetMachineId", "Server.GetServiceID", "Server.GetVersion"});
    PacketvaneServerServiceInfo* info = connected.server->ServiceInfoGet();
    EXPECT_EQ(info->ConnectionIPAddressGet(), info->MachineIDGet());
    // The service ID is built from the type and the address, so this getter needs the type and
    // causes the two requests checked below.
    EXPECT_EQ("Packetvane:" + info->ConnectionIPAddressGet(), info->ServiceIDGet());
    // The type was fetched (and cached) on the way.
    EXPECT_EQ("Packetvane", info->TypeGet());
    EXPECT_EQ((std::vector<std::string>{"Server.GetServiceType", "Server.GetSeries"}), connected.newCommands());

    // Two attempts show that the failure is raised anew each time and leaves no empty version
    // behind in the cache.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            info->VersionGet();
            ADD_FAILURE() << "a version without the request";
        } catch (const API::UnsupportedFeature& error) {
            EXPECT_EQ("Server.GetVersion. Please update your server.", error.getInfo());
        }
    }
    // The unoffered command is recognised on the client: neither attempt sent a request.
    EXPECT_TRUE(connected.newCommands().empty());
}

TEST(PacketvaneServerServiceInfoTest, SeriesFailureKeepsTheTypeAndRepeatsBoth)
{
    ConnectedServer connected({});
    connected.fake.fail("Server.GetSeries", {"TechnicalError"}, "later");
    PacketvaneServerServiceInfo* info = connected.server->ServiceInfoGet();
    // The type is asked before the series, so it is already stored when the series request fails.
    EXPECT_THROW(info->SeriesGet(), API::TechnicalError);
    EXPECT_EQ("Packetvane", info->TypeGet());
    connected.fake.reset("Server.GetSeries");
    // The retry starts over with the type although it is cached, which gives type, series, type,
    // series in the list below.
    EXPECT_EQ("Fake", info->SeriesGet());
    EXPECT_EQ((std::vector<std::string>{"Server.GetServiceType", "Server.GetSeries", "Server.GetServiceType",
                                        "Server.GetSeries"}),
              connected.newCommands());
}

TEST(PacketvaneServerServiceInfoTest, HostNameIsKeptAndResolved)
{
    pvtest::FakeServer fake;
    fake.reply("Server.GetInterfaces", "L[]");
    // The server is added by name rather than by the fake's address. The interface reply has to be
    // set first, since adding a server asks for the interfaces at once.
    API::PacketvaneServer* server = API::Packetvane::InstanceGet()->ServerAdd("localhost", fake.port());
    PacketvaneServerServiceInfo* info = server->ServiceInfoGet();
    EXPECT_EQ("localhost", info->ConnectionHostGet());
    EXPECT_EQ("127.0.0.1", info->ConnectionIPAddressGet());
    EXPECT_EQ("127.0.0.1", info->GetAttributeGetters().at("Connection.IPAddress")());
    EXPECT_EQ("localhost", info->GetAttributeGetters().at("Connection.Host")());
    // The test added this server to the process-wide root itself, so it also has to remove it;
    // otherwise it would still count in later tests.
    API::Packetvane::InstanceGet()->ServerRemove(*server);
}

} // namespace
