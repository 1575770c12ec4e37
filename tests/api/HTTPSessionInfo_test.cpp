/*
 * Checks which requests an HTTP session info sends to a fake server and what its getters answer,
 * for the client role and for the server role. Replies and failures are staged on connected.fake
 * by command name before the call that meets them, and newRequests or newCommands then hand over
 * what was sent since the last look. Both drain the same log, so a forgotten drain would mix one
 * step's requests into the next comparison.
 */
#include "HTTPSessionInfo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectMessage.h"
#include "HTTPResultSnapshot.h"
#include "HTTPSetup.h"

namespace {

using API::HTTPSessionInfo;
using HTTPSessionInfoTest = pvtest::HTTPPortTest;

TEST_F(HTTPSessionInfoTest, TheClientSideIsCreatedReadAndFetchedInOrder)
{
    HTTPSessionInfo* info = client->HttpSessionInfoGet();
    // The id as it stands in a request with a single argument: id 7 gives L[I64[7]].
    const std::string infoId = "L[I64[" + info->getRemoteId().toString() + "]]";
    EXPECT_EQ((std::vector<std::string>{
                  "HTTP.SessionInfo.CreateClientInfo L[" + clientId + "]", "HTTP.SessionInfo.GetRequestType " + infoId,
                  "HTTP.SessionInfo.GetRequestValue " + infoId, "HTTP.SessionInfo.GetMethod " + infoId,
                  "HTTP.SessionInfo.GetCumulativeSnapshot " + infoId}),
              newRequests());
    EXPECT_EQ(info->ResultGet(), client->ResultGet());
    EXPECT_TRUE(newRequests().empty());

    // The client side's status and error are the client's own.
    connected.fake.reply("HTTP.Client.GetRequestStatus", "I32[130]");
    // The number 130 is mapped to Running.
    EXPECT_EQ(API::HTTPRequestStatus::Running, info->RequestStatusGet());
    EXPECT_EQ("", info->ErrorMessageGet());
    EXPECT_EQ((std::vector<std::string>{"HTTP.Client.GetRequestStatus", "HTTP.Client.RethrowException"}),
              newCommands());
    EXPECT_EQ(HTTPSessionInfo::Role::Client, info->RoleGet());
    EXPECT_EQ("", info->ServerClientIdGet());
    EXPECT_EQ(1u, info->GetAttributeGetters().count("Request.Status"));

    // The position is taken before Destroy, which does not wait for its request. waitLog then
    // blocks until one more entry is there; without it the comparison could run too early.
    const std::size_t logged = connected.fake.log().size();
    info->Destroy();
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ(std::vector<std::string>{"HTTP.SessionInfo.Destroy " + infoId}, newRequests());
    EXPECT_NE(nullptr, client->HttpSessionInfoGet());
    EXPECT_EQ("HTTP.SessionInfo.CreateClientInfo", newCommands().at(0));
}

// Type, value, method and first snapshot are read after the server object exists, so a failure in
// any of the tested steps has to send a destroy for it. The cases cover a refusal by the server
// and an answer that maps to no enum value.
TEST_F(HTTPSessionInfoTest, AStepFailingAfterTheCreationDestroysTheServerObject)
{
    const struct {
        const char* what;
        const char* command;
        bool fail;
        const char* reply;
        std::string error;
    } cases[] = {
        {"method refused", "HTTP.SessionInfo.GetMethod", true, "", "API::TechnicalError: Technical error: gone"},
        {"method unknown", "HTTP.SessionInfo.GetMethod", false, "S[\"PATCH\"]",
         "API::PrivateExceptions::ParseEnumException: Failed to parse enum string: PATCH"},
        {"type refused", "HTTP.SessionInfo.GetRequestType", true, "", "API::TechnicalError: Technical error: gone"},
        {"type unknown", "HTTP.SessionInfo.GetRequestType", false, "I32[3]",
         "API::InvalidEnumException<Korvanta::Communication::HTTP::RequestType>"},
        {"first snapshot refused", "HTTP.SessionInfo.GetCumulativeSnapshot", true, "",
         "API::TechnicalError: Technical error: gone"},
    };
    for (const auto& c : cases) {
        if (c.fail)
            connected.fake.fail(c.command, {"TechnicalError"}, "gone");
        else
            connected.fake.reply(c.command, c.reply);
        const std::size_t logged = connected.fake.log().size();
        const std::string error = pvtest::ErrorText([&] { client->HttpSessionInfoGet(); });
        // The expected text is compared as a prefix, so whatever follows the enum's type name is
        // ignored.
        EXPECT_EQ(c.error, error.substr(0, c.error.size())) << c.what;
        // A staged answer would otherwise stay in force and stop the later cases at the wrong
        // step.
        connected.fake.reset(c.command);
        // The destroy is not waited for, but goes before any later request.
        client->RequestPageGet();
        // HasSession sends the closing request, which puts the destroy last but one. A refused
        // type gives create, GetRequestType, Destroy, HasSession: four commands, with the destroy
        // at index 2.
        client->HasSession();
        const std::vector<std::string> commands = connected.fake.loggedCommands(logged);
        // Guards front() and the index size() - 2 below.
        ASSERT_GE(commands.size(), 3u) << c.what;
        EXPECT_EQ("HTTP.SessionInfo.CreateClientInfo", commands.front()) << c.what;
        EXPECT_EQ("HTTP.SessionInfo.Destroy", commands[commands.size() - 2]) << c.what;
        newRequests();
    }
    // Nothing was kept: the next call creates anew.
    client->HttpSessionInfoGet();
    EXPECT_EQ("HTTP.SessionInfo.CreateClientInfo", newCommands().at(0));
}

TEST_F(HTTPSessionInfoTest, TheServerSideAsksForItsStatusAndReadsAnErrorAsAReset)
{
    // Staged before the info is fetched, because type and value are read during its creation.
    connected.fake.reply("HTTP.SessionInfo.GetRequestType", "I32[2]");
    connected.fake.reply("HTTP.SessionInfo.GetRequestValue", "I64[5000000000]");
    HTTPSessionInfo* info = server->HttpSessionInfoGet("server-1/client-1");
    EXPECT_EQ("HTTP.SessionInfo.CreateServerInfoForClient L[" + serverId + ",S[\"server-1/client-1\"]]",
              newRequests().at(0));
    EXPECT_EQ(HTTPSessionInfo::Role::Server, info->RoleGet());
    EXPECT_EQ("server-1/client-1", info->ServerClientIdGet());
    EXPECT_EQ(API::HTTPRequestType::Duration, info->RequestTypeGet());
    EXPECT_EQ(0, info->RequestSizeGet());
    // The value exceeds 32 bits. Being nanoseconds, it is shown as 5.00s, while the size stays 0
    // for a duration request.
    EXPECT_EQ(5000000000, info->RequestDurationGet());
    const auto attributes = info->GetAttributeGetters();
    EXPECT_EQ(0u, attributes.count("Request.Status"));
    EXPECT_EQ(0u, attributes.count("Request.Size"));
    EXPECT_EQ("5.00s", attributes.at("Request.Duration")());

    const struct {
        const char* status;
        std::string text;
    } cases[] = {{"I32[160]", "TCP connection was reset by peer"}, {"I32[140]", ""}, {"I32[100]", ""}};
    for (const auto& c : cases) {
        connected.fake.reply("HTTP.SessionInfo.GetRequestStatus", c.status);
        // The status is asked for anew in each round, so the text of 160 does not linger when 140
        // follows.
        EXPECT_EQ(c.text, info->ErrorMessageGet()) << c.status;
    }
    connected.fake.reply("HTTP.SessionInfo.GetRequestStatus", "I32[105]");
    // find returns 0 when the message begins with the enum's name; no exception or another one
    // gives a different position.
    EXPECT_EQ(0u, pvtest::ErrorText([&] {
                      info->RequestStatusGet();
                  }).find("API::InvalidEnumException<Korvanta::Communication::HTTP::RequestStatus>"));
}

} // namespace
