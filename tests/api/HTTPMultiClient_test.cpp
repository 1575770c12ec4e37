/*
 * Checks a multi-session HTTP client against a fake server that answers with scripted wire texts.
 * A test sets a reply or a failure for a command, calls the client, then compares the result and,
 * in nearly every test, the traffic sent. That traffic is how caching becomes visible, since a
 * getter answered from the cache adds no command. newRequests gives the sent texts with arguments
 * and newCommands the bare command names; both cover what was sent since the previous such call,
 * so their position divides a test into stages.
 */
#include "HTTPMultiClient.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "HTTPMultiResultHistory.h"
#include "HTTPMultiResultSnapshot.h"
#include "HTTPMultiSetup.h"

namespace {

using API::HTTPMultiClientStatus;
using HTTPMultiClientTest = pvtest::HTTPMultiPortTest;

TEST_F(HTTPMultiClientTest, StatusWireCodesMapAndOthersAreRefused)
{
    // The outcome is either the status name or the type of the error raised. 105 lies between two
    // valid codes and 150 past the last, so neither rounding down nor clamping to a known status
    // would pass.
    const struct {
        const char* wire;
        std::string outcome;
    } cases[] = {
        {"I32[100]", "Configuration"},
        {"I32[110]", "Scheduled"},
        {"I32[120]", "Running"},
        {"I32[130]", "Finished"},
        {"I32[140]", "Stopped"},
        {"I32[105]", "API::InvalidEnumException<Korvanta::Communication::HTTP::MultiClient::Status>"},
        {"I32[150]", "API::InvalidEnumException<Korvanta::Communication::HTTP::MultiClient::Status>"},
    };
    for (const auto& c : cases) {
        connected.fake.reply("HTTP.MultiClient.GetStatus", c.wire);
        std::string outcome;
        const std::string error =
            pvtest::ErrorText([&] { outcome = API::ConvertHTTPMultiClientStatusToString(client->StatusGet()); });
        // On a refusal the assignment to outcome never ran, so the error's type takes its place.
        // That type holds "::" itself, so the search for the colon that ends it starts at ">". A
        // text without ">" is kept whole, because both searches then yield npos, and the
        // comparison shows it in full.
        if (error != "no error")
            outcome = error.substr(0, error.find(':', error.find(">")));
        EXPECT_EQ(c.outcome, outcome) << c.wire;
    }
    // The refusal names the wire enumeration and the number.
    connected.fake.reply("HTTP.MultiClient.GetStatus", "I32[105]");
    const std::string refused = pvtest::ErrorText([&] { client->StatusGet(); });
    EXPECT_NE(std::string::npos, refused.find("Korvanta::Communication::HTTP::MultiClient::Status: 105")) << refused;
    // Seven table rows and the extra refusal make eight queries, so the status is asked anew on
    // each call and never answered from a cache.
    EXPECT_EQ(std::vector<std::string>(8, "HTTP.MultiClient.GetStatus"), newCommands());

    std::ostringstream out;
    out << HTTPMultiClientStatus::Stopped;
    EXPECT_EQ("Stopped", out.str());
    // The cast makes a value that no enumerator has. Converting it must raise an error naming the
    // client's own enumeration, unlike the wire enumeration named above.
    const std::string invalid =
        pvtest::ErrorText([] { API::ConvertHTTPMultiClientStatusToString(static_cast<HTTPMultiClientStatus>(-1)); });
    EXPECT_NE(std::string::npos, invalid.find("API::HTTPMultiClientStatus: -1")) << invalid;
}

TEST_F(HTTPMultiClientTest, TheMethodTravelsUpperCaseAndIsCachedOnlyAfterSuccess)
{
    client->HttpMethodSet("put");
    EXPECT_EQ(API::HTTPRequestMethod::Put, client->HttpMethodGet());
    // The single request also proves that the getter above was answered from the value just set.
    EXPECT_EQ(std::vector<std::string>{"HTTP.MultiClient.SetHTTPMethod L[" + clientId + ",S[\"PUT\"]]"}, newRequests());

    // A text that names no method is refused before sending; a refused set keeps the cache.
    EXPECT_THROW(client->HttpMethodSet("fetch"), API::PrivateExceptions::ParseEnumException);
    // The server's error names arrive as a list, and the more specific ConfigError decides which
    // exception the caller sees.
    connected.fake.fail("HTTP.MultiClient.SetHTTPMethod", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(client->HttpMethodSet(API::HTTPRequestMethod::Get), API::ConfigError);
    EXPECT_EQ(API::HTTPRequestMethod::Put, client->HttpMethodGet());
    // One command in this stage: "fetch" never left the client, and the last get still found Put
    // in the cache.
    EXPECT_EQ(std::vector<std::string>{"HTTP.MultiClient.SetHTTPMethod"}, newCommands());
}

TEST_F(HTTPMultiClientTest, TheMethodIsAskedOnceAndAnUnknownAnswerIsNotKept)
{
    // An answer that cannot be parsed must leave the cache unset, or the next get would not ask
    // again. The second answer is lower case, so parsing ignores case when reading.
    connected.fake.reply("HTTP.MultiClient.GetHTTPMethod", "S[\"BREW\"]");
    EXPECT_THROW(client->HttpMethodGet(), API::PrivateExceptions::ParseEnumException);
    connected.fake.reply("HTTP.MultiClient.GetHTTPMethod", "S[\"put\"]");
    EXPECT_EQ(API::HTTPRequestMethod::Put, client->HttpMethodGet());
    EXPECT_EQ(API::HTTPRequestMethod::Put, client->HttpMethodGet());
    // Three gets, two queries: the failed one and the first good one. The third is served from the
    // cache.
    EXPECT_EQ(std::vector<std::string>(2, "HTTP.MultiClient.GetHTTPMethod"), newCommands());
}

TEST_F(HTTPMultiClientTest, TheLocalPortRangeIsAskedWhileEmptyAndKeptWhateverItsLength)
{
    // An empty list doubles as the mark for "not known yet", so it is never treated as a cached
    // answer.
    connected.fake.reply("HTTP.MultiClient.GetLocalPortRange", "I32[]");
    EXPECT_TRUE(client->LocalPortRangeGet().empty());
    EXPECT_TRUE(client->LocalPortRangeGet().empty());
    // Three numbers are no proper pair of bounds, yet the getter keeps them as they came; the
    // length is not checked.
    connected.fake.reply("HTTP.MultiClient.GetLocalPortRange", "I32[1,2,3]");
    EXPECT_EQ((std::vector<int>{1, 2, 3}), client->LocalPortRangeGet());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), client->LocalPortRangeGet());
    // Four gets cost three queries: two that answered empty and one that answered with numbers.
    EXPECT_EQ(std::vector<std::string>(3, "HTTP.MultiClient.GetLocalPortRange"), newCommands());

    // Setting replaces the cached list with exactly these two bounds, so the get that follows
    // sends nothing.
    client->LocalPortRangeSet(20000, 30000);
    EXPECT_EQ((std::vector<int>{20000, 30000}), client->LocalPortRangeGet());
    EXPECT_EQ(std::vector<std::string>{"HTTP.MultiClient.SetLocalPortRange L[" + clientId + ",I32[20000],I32[30000]]"},
              newRequests());
}

TEST_F(HTTPMultiClientTest, TheMaximumSegmentSizeIsAskedAgainWhileTheServerAnswersZero)
{
    // Zero plays the part that the empty list plays for the port range: it is returned to the
    // caller but not kept. Of the three gets, the first two ask and the last reads 1460 from the
    // cache.
    connected.fake.reply("HTTP.MultiClient.GetMaximumSegmentSize", "I32[0]");
    EXPECT_EQ(0, client->MaximumSegmentSizeGet());
    connected.fake.reply("HTTP.MultiClient.GetMaximumSegmentSize", "I32[1460]");
    EXPECT_EQ(1460, client->MaximumSegmentSizeGet());
    EXPECT_EQ(1460, client->MaximumSegmentSizeGet());
    EXPECT_EQ(std::vector<std::string>(2, "HTTP.MultiClient.GetMaximumSegmentSize"), newCommands());
}

TEST_F(HTTPMultiClientTest, DescriptionReadsTheCacheAndNumberOfConnectionsIsTheConcurrentRequests)
{
    // Without any set the attribute already reads 1.
    EXPECT_EQ("1", client->GetAttributeGetters().at("NumberOfConnections")());
    client->MaximumConcurrentRequestsSet(25);
    client->DurationSet(10000000000LL);
    // Throws away the two set requests, so that the emptiness check at the end sees just what the
    // attribute getters and the description send.
    newRequests();
    const auto getters = client->GetAttributeGetters();
    EXPECT_EQ("25", getters.at("NumberOfConnections")());
    EXPECT_EQ(8u, getters.size());
    client->DescriptionGet();
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(HTTPMultiClientTest, ResultsAreMadeOnceAndRemovalSendsOnlyTheUnawaitedDestroy)
{
    // Equal pointers on the second call show that the client hands out the same object again. The
    // two requests below are the first fetch of each object; the repeated calls add none.
    API::HTTPMultiResultSnapshot* snapshot = client->ResultGet();
    API::HTTPMultiResultHistory* history = client->ResultHistoryGet();
    EXPECT_EQ(snapshot, client->ResultGet());
    EXPECT_EQ(history, client->ResultHistoryGet());
    EXPECT_EQ((std::vector<std::string>{"HTTP.MultiClient.GetCumulativeSnapshot L[" + clientId + "]",
                                        "HTTP.MultiClient.GetHistory L[" + clientId + "]"}),
              newRequests());

    // With the answer to Destroy held back, a removal that waited for it could not complete
    // normally.
    connected.fake.withhold("HTTP.MultiClient.Destroy");
    // The log length is taken before the removal so that waitLog can wait for exactly one more
    // entry. Without that wait the request might not have reached the log when newRequests reads
    // it, because the removal does not wait for the server.
    const std::size_t logged = connected.fake.log().size();
    port->ProtocolHttpMultiClientRemove(*client);
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ(std::vector<std::string>{"HTTP.MultiClient.Destroy L[" + clientId + "]"}, newRequests());
    EXPECT_TRUE(port->ProtocolHttpMultiClientGet().empty());
}

TEST_F(HTTPMultiClientTest, ARefusedResultIsNotKeptAndTheNextCallAsksAgain)
{
    connected.fake.fail("HTTP.MultiClient.GetCumulativeSnapshot", {"DomainError", "ConfigError"}, "not yet");
    EXPECT_THROW(client->ResultGet(), API::ConfigError);
    // Lifts the scripted failure, so the fake's standing answer applies again; its received byte
    // count is the 1000000 checked below.
    connected.fake.reset("HTTP.MultiClient.GetCumulativeSnapshot");
    API::HTTPMultiResultSnapshot* snapshot = client->ResultGet();
    EXPECT_EQ(1000000, snapshot->RxByteCountGet());
    // One query failed and one succeeded, so the failure left no half-made snapshot behind for the
    // second call to return.
    EXPECT_EQ(std::vector<std::string>(2, "HTTP.MultiClient.GetCumulativeSnapshot"), newCommands());
}

} // namespace
