/*
 * Drives a multi-server object against a fake server that answers requests and logs them. Each
 * test calls the object and then compares both the results and the logged requests, so a value
 * answered from memory shows up as a request missing from the list. newCommands() gives command
 * names only, while newRequests() adds the arguments.
 */
#include "HTTPMultiServer.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "HTTPMultiResultSnapshot.h"
#include "HTTPMultiSetup.h"

namespace {

using API::HTTPMultiServerStatus;
using HTTPMultiServerTest = pvtest::HTTPMultiPortTest;

TEST_F(HTTPMultiServerTest, TheStatusIsLocalAndFollowsOnlySuccessfulStartsAndStops)
{
    EXPECT_EQ(HTTPMultiServerStatus::Stopped, server->StatusGet());
    server->Start();
    // Starting twice is deliberate: the object does not skip the request when it is already
    // Started, so the list below holds two Start commands.
    server->Start();
    EXPECT_EQ(HTTPMultiServerStatus::Started, server->StatusGet());
    // A refused Stop must leave the status at Started, because the status changes only once the
    // server has accepted the call.
    connected.fake.fail("HTTP.MultiServer.Stop", {"DomainError", "ConfigError"}, "busy");
    EXPECT_THROW(server->Stop(), API::ConfigError);
    EXPECT_EQ(HTTPMultiServerStatus::Started, server->StatusGet());
    connected.fake.reset("HTTP.MultiServer.Stop");
    server->Stop();
    EXPECT_EQ(HTTPMultiServerStatus::Stopped, server->StatusGet());
    // StatusGet() ran four times without adding a command, and the refused Stop is logged just
    // like the accepted one.
    EXPECT_EQ((std::vector<std::string>{"HTTP.MultiServer.Start", "HTTP.MultiServer.Start", "HTTP.MultiServer.Stop",
                                        "HTTP.MultiServer.Stop"}),
              newCommands());

    std::ostringstream out;
    // The value 7 has no enumerator, so its number is printed instead of an exception being
    // raised.
    out << static_cast<HTTPMultiServerStatus>(1) << static_cast<HTTPMultiServerStatus>(7);
    EXPECT_EQ("Started(Invalid: 7)", out.str());
}

TEST_F(HTTPMultiServerTest, PortsBelowOneAreRefusedLocallyAndTheCacheStays)
{
    for (int port : {0, -1}) {
        const std::string error = pvtest::ErrorText([&] { server->PortSet(port); });
        // rfind with position 0 can match only at the start, so this checks a prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(0u, error.rfind("API::PrivateExceptions::InvalidConfig: ", 0)) << error;
        EXPECT_NE(std::string::npos, error.find(std::to_string(port))) << error;
        // The same refusal can be caught as ConfigError, so callers need not know the private
        // type.
        EXPECT_THROW(server->PortSet(port), API::ConfigError);
    }
    EXPECT_TRUE(newRequests().empty());
    // The refused values were not remembered either: had -1 been kept, this would return it
    // without a request.
    EXPECT_EQ(80, server->PortGet()); // never known: asked
    server->PortSet(70000);           // no upper bound here
    EXPECT_THROW(server->PortSet(0), API::ConfigError);
    // Answered from the value that was set; the list below has no second GetPort.
    EXPECT_EQ(70000, server->PortGet());
    EXPECT_EQ((std::vector<std::string>{"HTTP.MultiServer.GetPort L[" + serverId + "]",
                                        "HTTP.MultiServer.SetPort L[" + serverId + ",I32[70000]]"}),
              newRequests());
}

TEST_F(HTTPMultiServerTest, AnyNonZeroWindowScalingAnswerIsTrueAndKept)
{
    // 2 is neither 0 nor 1, so a comparison with 1 would wrongly give false.
    connected.fake.reply("HTTP.MultiServer.IsWindowScaleEnabled", "I32[2]");
    EXPECT_TRUE(server->ReceiveWindowScalingIsEnabled());
    EXPECT_TRUE(server->ReceiveWindowScalingIsEnabled());
    EXPECT_EQ(std::vector<std::string>{"HTTP.MultiServer.IsWindowScaleEnabled"}, newCommands());
}

TEST_F(HTTPMultiServerTest, AnAlgorithmAnswerIsParsedIgnoringCaseAndAnUnknownOneIsAskedAgain)
{
    connected.fake.reply("HTTP.MultiServer.GetCongestionAvoidanceAlgorithm", "S[\"cubic\"]");
    EXPECT_THROW(server->TcpCongestionAvoidanceAlgorithmGet(), API::PrivateExceptions::InvalidCongestionAvoider);
    connected.fake.reply("HTTP.MultiServer.GetCongestionAvoidanceAlgorithm", "S[\"SACK-With-Cubic\"]");
    EXPECT_EQ(API::TCPCongestionAvoidanceAlgorithm::SackWithCubic, server->TcpCongestionAvoidanceAlgorithmGet());
    EXPECT_EQ(API::TCPCongestionAvoidanceAlgorithm::SackWithCubic, server->TcpCongestionAvoidanceAlgorithmGet());
    // Three calls make two requests: the failed parse keeps nothing, the second call asks again,
    // and the third uses the kept value.
    EXPECT_EQ(std::vector<std::string>(2, "HTTP.MultiServer.GetCongestionAvoidanceAlgorithm"), newCommands());
}

TEST_F(HTTPMultiServerTest, DescribingAsksThePortOnceAndNeverTheStatus)
{
    server->DescriptionGet();
    server->DescriptionGet();
    EXPECT_EQ("Stopped", server->GetAttributeGetters().at("Status")());
    EXPECT_EQ(std::vector<std::string>{"HTTP.MultiServer.GetPort"}, newCommands());
}

TEST_F(HTTPMultiServerTest, ServerResultsAskTheServerServiceAndRemovalSendsDestroy)
{
    API::HTTPMultiResultSnapshot* snapshot = server->ResultGet();
    EXPECT_EQ(300, snapshot->RxByteCountGet());
    // The snapshot object is created and fetched once; the second call adds no request to the list
    // below.
    EXPECT_EQ(snapshot, server->ResultGet());
    server->ResultHistoryGet();
    EXPECT_EQ((std::vector<std::string>{"HTTP.MultiServer.GetCumulativeSnapshot L[" + serverId + "]",
                                        "HTTP.MultiServer.GetHistory L[" + serverId + "]"}),
              newRequests());
    // The removal is expected to succeed locally even though the server refuses it, so neither an
    // exception nor a remaining list entry may result.
    connected.fake.fail("HTTP.MultiServer.Destroy", {"DomainError", "ConfigError"}, "gone");
    const std::size_t logged = connected.fake.log().size();
    port->ProtocolHttpMultiServerRemove(*server);
    // The removal does not wait for the server, so the log may grow only after it returns; reading
    // it at once could miss the Destroy.
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ(std::vector<std::string>{"HTTP.MultiServer.Destroy L[" + serverId + "]"}, newRequests());
    EXPECT_TRUE(port->ProtocolHttpMultiServerGet().empty());
}

} // namespace
