// Seeded fuzz of the serving side's read path: damaged frames on many connections end each
// connection (after any replies), and the server goes on serving.

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MutatedFrames.h"
#include "RawFrameClient.h"
#include "RawPeer.h"
#include "ServerFixture.h"

using pvtest::Echo;
using pvtest::EventuallyOnLoop;
using pvtest::RawFrameClient;
using pvtest::Request;
using ServerTest = pvtest::ServerFixture;
namespace Pb = pvtest::Pb;
using namespace std::chrono_literals;

namespace {

const std::string getCommands = "RPC.Server.GetCommands";

TEST_F(ServerTest, SeededFuzzOfTheReadPathLeavesTheServerServing)
{
    server_.registerCommandImpl("Echo", Echo);
    start();
    std::mt19937 random(20240611);
    const std::vector<std::string> seeds = {
        pvtest::Frame(1, Request("Echo", Pb::List({Pb::Int64({7}), Pb::Strings({"x"})}))),
        pvtest::Frame(2, Request(getCommands)),
        pvtest::Frame(3, pvtest::Deflate(Request("Echo", Pb::Strings({std::string(20000, 'q')}))), 1),
        pvtest::Frame(4, Request("Echo", Pb::List({Pb::List({Pb::List({Pb::Int32({-1})})})}))),
    };
    for (int round = 0; round < 1000; ++round) {
        RawFrameClient client("127.0.0.1", thread_->port());
        client.write(pvtest::MutatedFrames(seeds, random));
        client.shutdownWrite();
        // Every connection ends: replies (if any) then the close.
        ASSERT_TRUE(client.waitForClose(5000ms)) << "round " << round;
    }
    auto client = connect();
    EXPECT_EQ(client->call(99, "Echo", Pb::Int32({99})), "L[I32[100],I32[99]]");
    EXPECT_TRUE(EventuallyOnLoop(*thread_, [this] { return server_.getNumberOfSessions() == 1; }));
}

} // namespace
