// Seeded fuzz of the client's reply reader: damaged replies from a raw peer may only end in a
// request's value or one of its stated errors, and never leave a request waiting or a thread
// behind.

#include <chrono>
#include <cstdint>
#include <future>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "Client.h"
#include "ClientPeerSession.h"
#include "MessageClient.h"
#include "MutatedFrames.h"
#include "RPCException.h"
#include "RawPeer.h"

namespace {

using namespace std::chrono_literals;
using Korvanta::RPC::MessageProtocol::MessageClient;
namespace Req = Korvanta::Communication::Test;
namespace Pb = pvtest::Pb;
using pvtest::Ready;
using pvtest::ReceivedFrame;
using pvtest::ThreadCount;
using pvtest::ThreadCountSettledAt;
using Session = pvtest::ClientPeerSession;

// What a fuzzed reply may leave in a request's future: its value or one of the stated errors.
struct FuzzOutcomes {
    int values = 0, broken = 0, remote = 0, undecodable = 0;

    void take(Korvanta::RPC::Future<std::string>& reply)
    {
        ASSERT_EQ(reply.wait_for(4s), std::future_status::ready) << "a request was left waiting";
        try {
            reply.get();
            ++values;
        } catch (const MessageClient::ConnectionError&) {
            ++broken;
        } catch (const Korvanta::RPC::Exception&) {
            ++remote;  // a remote error or a bad result code
        } catch (const std::bad_cast&) {
            ++undecodable;
        } catch (const std::out_of_range&) {
            ++undecodable;
        } catch (const std::runtime_error&) {
            ++undecodable;
        } catch (const std::logic_error&) {
            ++undecodable;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected " << typeid(e).name() << ": " << e.what();
        }
    }
};

TEST(Client, SeededFuzzOfTheReplyReaderLeavesOnlyStatedErrors)
{
    std::mt19937 random(20240612);
    Session s;
    std::size_t const threads = pvtest::SettledThreadCount();
    FuzzOutcomes outcomes;
    auto const deadline = std::chrono::steady_clock::now() + 60s;
    for (int round = 0; round < 200 && std::chrono::steady_clock::now() < deadline; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(s.connect());
        std::vector<Korvanta::RPC::Future<std::string>> replies;
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < 3; ++i) {
            replies.push_back(s.client->send_async<Req::Echo>("x"));
            ReceivedFrame request;
            ASSERT_TRUE(s.peer.read(request));
            ids.push_back(request.id());
        }
        std::vector<std::string> const valid = {
            pvtest::Frame(ids[0], Pb::Reply(100, Pb::Strings({"v"}))),
            pvtest::Frame(ids[1], Pb::Reply(101, Pb::Error({"DomainError", "ConfigError"}, "bad thing"))),
            pvtest::Frame(ids[2], pvtest::Deflate(Pb::Reply(100, Pb::Strings({std::string(20000, 'q')}))), 1),
        };
        std::vector<std::string> seeds = valid;
        seeds.push_back(pvtest::Frame(ids[0], Pb::Reply(100, Pb::List({Pb::Int32({-1})}))));
        seeds.push_back(pvtest::Frame(ids[1], Pb::Reply(102, Pb::Strings({"v"}))));
        s.peer.write(pvtest::MutatedFrames(seeds, random));
        if (random() % 2 == 0)  // a reader still in step delivers what follows
            for (const std::string& frame : valid)
                s.peer.write(frame);
        s.peer.closeConnection();
        for (auto& reply : replies)
            outcomes.take(reply);
        auto destroyed = std::async(std::launch::async, [&] { s.client.reset(); });
        ASSERT_EQ(destroyed.wait_for(4500ms), std::future_status::ready);
        ASSERT_FALSE(HasFailure());
    }
    // The damage reaches every path: delivered values, broken connections, refused replies.
    EXPECT_GT(outcomes.values, 0);
    EXPECT_GT(outcomes.broken, 0);
    EXPECT_GT(outcomes.remote, 0);
    EXPECT_GT(outcomes.undecodable, 0);

    // A well-behaved peer is still served, and nothing was left behind.
    ASSERT_TRUE(s.connect());
    auto good = s.client->send_async<Req::Echo>("x");
    s.reply(s.expect("Test.Echo"), Pb::Strings({"fine"}));
    EXPECT_EQ(Ready(good).get(), "fine");
    s.client.reset();
    EXPECT_EQ(ThreadCountSettledAt(threads), threads);
}

} // namespace
