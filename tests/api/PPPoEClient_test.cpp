/*
 * Tests the PPPoE client against a fake server whose replies each test scripts by command name.
 * Creation needs two requests, one for the client and one for the PPP session on top of it, and
 * both must succeed. The start tests follow a request from StartAsync() to the Start() that
 * collects its reply and updates the session id. The others cover which values are cached and
 * which are asked for on each call, and what removal does to a pending start.
 */
#include "PPPoEClient.h"

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "EnumTextChecks.h"
#include "Exception.h"
#include "LinkLayerSetup.h"
#include "PPPProtocol.h"
#include "PPPoERequests.h"

namespace {

using API::PPPoEClient;
using API::PPPoEStatus;
using pvtest::PPPoEPortTest;
using WireStatus = Korvanta::Communication::PPPoE::Client::Status;

TEST(PPPoEClientCreation, TheClientAndItsSessionAreCreatedInTurn)
{
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* port = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    const std::string portId = "I64[" + port->getRemoteId().toString() + "]";
    // Drops the requests made so far, so that the checks below see only what adding a client
    // sends.
    connected.newRequests();
    // The layer 2 check comes before any request: without it the server would already hold a
    // client that the port cannot use.
    EXPECT_THROW(port->Layer25PPPoEAdd(), API::PrivateExceptions::Layer2NotSet);
    EXPECT_EQ(std::vector<std::string>{}, connected.newCommands());

    port->Layer2EthIISet();
    PPPoEClient* client = port->Layer25PPPoEAdd();
    const auto created = connected.newRequests();
    ASSERT_EQ(2u, created.size());
    // The client is created on the port's identifier, and the session on the identifier the client
    // has just received, so the two requests cannot change places.
    EXPECT_EQ("PPPoE.Client.Create L[" + portId + "]", created[0].command + " " + created[0].arguments);
    EXPECT_EQ("PPP.CreateOnTopOfPPPoE L[I64[" + client->getRemoteId().toString() + "]]",
              created[1].command + " " + created[1].arguments);
    EXPECT_EQ(0, client->SessionIdGet());
    EXPECT_EQ("", client->ServiceNameGet());
    EXPECT_EQ(connected.server, client->ServerGet());
    EXPECT_EQ(port, &client->PppGet()->PortGet());

    // A refused session leaves no client; the one before stays.
    connected.fake.fail("PPP.CreateOnTopOfPPPoE", {"TechnicalError"}, "no PPP");
    EXPECT_THROW(port->Layer25PPPoEAdd(), API::TechnicalError);
    EXPECT_EQ(std::vector<PPPoEClient*>{client}, port->Layer25PPPoEGet());
}

TEST_F(PPPoEPortTest, StartsAreCollectedOnce)
{
    client->StartAsync();
    client->StartAsync();
    EXPECT_EQ(0, client->SessionIdGet()); // the reply waits for Start()
    EXPECT_EQ(4660, client->Start());
    EXPECT_EQ(4660, client->SessionIdGet());
    // Three calls share one request: the second StartAsync() joins the pending start, and Start()
    // waits for that reply instead of sending its own.
    EXPECT_EQ(std::vector<std::string>{"PPPoE.Client.Start L[" + clientId + "]"}, newRequests());

    connected.fake.reply("PPPoE.Client.Start", "I32[7]");
    EXPECT_EQ(7, client->Start());
    // The names run from general to specific, and the exception expected below is the one for the
    // last name.
    connected.fake.fail("PPPoE.Client.Start", {"DomainError", "InitializationError", "PPPoEDiscoveryTimeout"}, "");
    EXPECT_THROW(client->Start(), API::PrivateExceptions::PPPoEDiscoveryTimeout);
    // A failed start leaves the id of the last successful one, here 7, in place.
    EXPECT_EQ(7, client->SessionIdGet());
    connected.fake.reset("PPPoE.Client.Start");
    // The failed start was consumed: the next one is sent anew.
    client->StartAsync();
    EXPECT_EQ(4660, client->Start());
    // Counted since the check above: the start answered with 7, the one that failed and the one
    // sent by StartAsync(). The last Start() adds none.
    EXPECT_EQ(3u, newRequests().size());

    client->Terminate();
    // Terminate() does not clear the cached id, so a nonzero id is no proof of a running session.
    EXPECT_EQ(4660, client->SessionIdGet());
    EXPECT_EQ(std::vector<std::string>{"PPPoE.Client.Terminate L[" + clientId + "]"}, newRequests());
}

TEST_F(PPPoEPortTest, ServiceNameIsKeptOnceAccepted)
{
    client->ServiceNameSet("isp");
    EXPECT_EQ("isp", client->ServiceNameGet());
    connected.fake.fail("PPPoE.Client.SetServiceName", {"DomainError", "ConfigError", "PPPoEServiceNameError"}, "x");
    try {
        client->ServiceNameSet("other");
        ADD_FAILURE() << "accepted";
    } catch (const API::PrivateExceptions::PPPoEServiceNameError& error) {
        EXPECT_EQ("PPPoE service name error: x", error.getMessage());
    }
    EXPECT_EQ("isp", client->ServiceNameGet());
    // Only the first request is compared, because the refused name was sent to the server as well.
    EXPECT_EQ(std::vector<std::string>{"PPPoE.Client.SetServiceName L[" + clientId + ",S[\"isp\"]]"},
              std::vector<std::string>{newRequests().front()});
}

TEST_F(PPPoEPortTest, StatusIsAskedOnEveryCallAndRefusedOutsideTheTable)
{
    EXPECT_EQ(PPPoEStatus::Initial, client->StatusGet());
    connected.fake.reply("PPPoE.Client.GetStatus", "I32[3]");
    EXPECT_EQ(PPPoEStatus::SessionActive, client->StatusGet());
    EXPECT_EQ("SessionActive", client->GetAttributeGetters().at("Status")());
    // Two direct calls and one through the attribute getter make three requests, so no path
    // answers from a cache.
    EXPECT_EQ(3u, newRequests().size());

    // The table covers 0 to 4; these are the nearest numbers outside it on either side.
    for (const char* number : {"5", "-1"}) {
        connected.fake.reply("PPPoE.Client.GetStatus", std::string("I32[") + number + "]");
        try {
            client->StatusGet();
            ADD_FAILURE() << number << " accepted";
        } catch (const API::InvalidEnumException<WireStatus>& error) {
            EXPECT_EQ(std::string("Korvanta::Communication::PPPoE::Client::Status: ") + number,
                      error.GetAdditionalInfo());
        }
    }
}

TEST_F(PPPoEPortTest, RemovalSendsNothingAndCannotBeScheduled)
{
    EXPECT_THROW(client->createSchedule(typeid(int)), API::PrivateExceptions::NotImplemented);
    // With the reply withheld, the start is certain to be pending when the client is removed.
    connected.fake.withhold("PPPoE.Client.Start");
    const std::size_t logged = connected.fake.log().size();
    client->StartAsync();
    // StartAsync() does not wait, so the test waits until the request is logged and then discards
    // it. Otherwise it could turn up in the final check as if the removal had sent it.
    connected.fake.waitLog(logged + 1);
    newRequests();
    port->Layer25PPPoERemove(*client); // the pending start is dropped unanswered
    EXPECT_EQ(std::vector<PPPoEClient*>{}, port->Layer25PPPoEGet());
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
}

TEST(PPPoEStatusText, PrintsTheTableAndRefusesOtherValues)
{
    const char* texts[] = {"Initial", "Discovering", "Requesting", "SessionActive", "Terminated"};
    for (int value = 0; value < 5; ++value) {
        EXPECT_EQ(texts[value], API::ConvertPPPoEStatusToString(static_cast<PPPoEStatus>(value)));
        std::ostringstream out;
        out << static_cast<PPPoEStatus>(value);
        EXPECT_EQ(texts[value], out.str());
    }
    // 5 is the first value past the table; the text names the enum and the number.
    ExpectValueRefused(static_cast<PPPoEStatus>(5), API::ConvertPPPoEStatusToString, "API::PPPoEStatus: 5");
}

} // namespace
