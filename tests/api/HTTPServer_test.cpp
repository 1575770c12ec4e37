/*
 * Checks the HTTP server object of a port: how its status number is read, how it keeps one session
 * information per client, and how it lists and compares clients. Sessions are created on the first
 * request for a client and then reused until destroyed. The fake server's log shows which calls
 * were answered locally and in what order a removal sends its requests.
 */
#include "HTTPServer.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "ExpectMessage.h"
#include "HTTPSessionInfo.h"
#include "HTTPSetup.h"

namespace {

using API::HTTPServerStatus;
using HTTPServerTest = pvtest::HTTPPortTest;

TEST_F(HTTPServerTest, StatusNumbersMapAndUnknownOnesAreUnknown)
{
    // Only 100, 110 and 900 have a meaning. Others, even the neighbours 105 and 120, become
    // Unknown and raise no error, whereas an unknown request status on the wire does.
    const struct {
        const char* wire;
        HTTPServerStatus status;
        const char* text;
    } cases[] = {
        {"I32[100]", HTTPServerStatus::Running, "Running"}, {"I32[110]", HTTPServerStatus::Stopped, "Stopped"},
        {"I32[900]", HTTPServerStatus::Error, "Error"},     {"I32[105]", HTTPServerStatus::Unknown, "Unknown"},
        {"I32[-1]", HTTPServerStatus::Unknown, "Unknown"},  {"I32[120]", HTTPServerStatus::Unknown, "Unknown"},
    };
    for (const auto& c : cases) {
        connected.fake.reply("HTTP.Server.GetStatus", c.wire);
        // The status is not remembered: each row's new reply shows at once, both here and through
        // the attribute.
        EXPECT_EQ(c.status, server->StatusGet()) << c.wire;
        EXPECT_EQ(c.text, server->GetAttributeGetters().at("Status")()) << c.wire;
    }
    std::ostringstream out;
    // A number outside the enum is printed as such and is not shown as Unknown.
    out << static_cast<HTTPServerStatus>(7);
    EXPECT_EQ("(Invalid: 7)", out.str());
}

TEST_F(HTTPServerTest, OneSessionInformationPerClientDestroyedBeforeTheServer)
{
    API::HTTPSessionInfo* a = server->HttpSessionInfoGet("a");
    newRequests();
    EXPECT_EQ(a, server->HttpSessionInfoGet("a"));
    EXPECT_TRUE(newRequests().empty());
    API::HTTPSessionInfo* b = server->HttpSessionInfoGet("b");
    EXPECT_NE(a, b);
    // The ids are read now because the session objects do not outlast the removal below.
    const std::string aId = "I64[" + a->getRemoteId().toString() + "]";
    const std::string bId = "I64[" + b->getRemoteId().toString() + "]";
    newRequests();

    // Destroying a session that was never created does nothing and sends nothing.
    server->HttpSessionInfoDestroy("never");
    EXPECT_TRUE(newRequests().empty());

    // A refused creation keeps nothing; the next call tries again.
    connected.fake.fail("HTTP.SessionInfo.CreateServerInfoForClient",
                        {"DomainError", "ConfigError", "SessionUnavailable"}, "no such session");
    EXPECT_THROW(server->HttpSessionInfoGet("c"), API::ConfigError);
    connected.fake.reset("HTTP.SessionInfo.CreateServerInfoForClient");
    // A single command: after the refusal nothing more is read for the session that was not
    // created.
    EXPECT_EQ(std::vector<std::string>{"HTTP.SessionInfo.CreateServerInfoForClient"}, newCommands());
    API::HTTPSessionInfo* c = server->HttpSessionInfoGet("c");
    const std::string cId = "I64[" + c->getRemoteId().toString() + "]";
    newRequests();

    // Removal: every session, then the server, none of them waited for.
    const std::size_t logged = connected.fake.log().size();
    port->ProtocolHttpServerRemove(*server);
    // Three sessions and the server itself make four requests to wait for.
    connected.fake.waitLog(logged + 4);
    std::vector<std::string> sent = newRequests();
    ASSERT_EQ(4u, sent.size());
    // The server must go last, after the sessions that belong to it.
    EXPECT_EQ("HTTP.Server.Destroy L[" + serverId + "]", sent.back());
    sent.pop_back();
    std::vector<std::string> sessions = {"HTTP.SessionInfo.Destroy L[" + aId + "]",
                                         "HTTP.SessionInfo.Destroy L[" + bId + "]",
                                         "HTTP.SessionInfo.Destroy L[" + cId + "]"};
    // The order among the sessions is not part of the rule, so both lists are sorted before
    // comparing.
    std::sort(sent.begin(), sent.end());
    std::sort(sessions.begin(), sessions.end());
    EXPECT_EQ(sessions, sent);
    EXPECT_TRUE(port->ProtocolHttpServerGet().empty());
}

TEST_F(HTTPServerTest, ASessionAskedForDuringTheWaitOfAFirstCallForItsClientIsRefused)
{
    // A handler asks for the same client's session while the first call waits for the server:
    // for the server's request, and for the new session's own first reading.
    const struct {
        const char* held;
        const char* client;
    } waits[] = {{"HTTP.SessionInfo.CreateServerInfoForClient", "a"}, {"HTTP.SessionInfo.GetRequestType", "b"}};
    // Each round uses another client, because a session that already exists would be returned
    // without a request to wait in.
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.held);
        API::HTTPSessionInfo* after = nullptr;
        // The first action is the outer call that waits on the held command; the second is the
        // nested call that must be refused.
        EXPECT_TRUE(pvtest::RefusedInWait(
            connected.fake, wait.held, [&] { after = server->HttpSessionInfoGet(wait.client); },
            [&] { server->HttpSessionInfoGet(wait.client); }));
        // Refusing the nested call must not harm the outer one, which still completes and leaves a
        // usable session that later calls share.
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after, server->HttpSessionInfoGet(wait.client));
        EXPECT_NO_THROW(after->getRemoteId());
    }
}

TEST_F(HTTPServerTest, SessionsAreListedByTheServerAndComparedExactly)
{
    connected.fake.reply("HTTP.Server.GetClientIdentifiers", "S[\"srv/cl\",\"other\"]");
    EXPECT_TRUE(server->HasSession("srv/cl"));
    // Neither case nor a trailing blank is ignored, unlike the enum parsers, which do ignore case.
    EXPECT_FALSE(server->HasSession("SRV/CL"));
    EXPECT_FALSE(server->HasSession("srv/cl "));
    EXPECT_EQ((std::vector<std::string>{"srv/cl", "other"}), server->ClientIdentifiersGet());
    EXPECT_EQ("2", server->GetAttributeGetters().at("NumberOfClients")());
    // Three HasSession() calls, one list and one attribute make five requests, so the client list
    // is not cached.
    EXPECT_EQ(5u, newCommands().size()); // every one asked the server
}

} // namespace
