/*
 * Runs a real MessageServer on its own thread and talks to it through raw clients that write
 * frames byte by byte, including broken ones. The sessions hand their requests to a recording
 * handler, which stores the reply functions until a test calls them, so tests decide when and in
 * which order replies leave. The handler has no lock: tests reach its state through onLoop or
 * eventually, which run on the loop thread. The cases cover overlapping requests, cut and rejected
 * frames, late replies and memory use.
 */
#include "MessageSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CapturedLog.h"
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>

#include "MessageServer.h"
#include "RawFrameClient.h"
#include "RawPeer.h"

using Korvanta::RPC::MessageProtocol::AbstractMessageSession;
using Korvanta::RPC::MessageProtocol::MessageServer;
using pvtest::RawFrameClient;
using pvtest::ReceivedFrame;
namespace Pb = pvtest::Pb;
using namespace std::chrono_literals;

namespace {

/// Records what the sessions report; replies only when told to. Loop thread only, except
/// through onLoop().
class RecordingHandler : public AbstractMessageSession::MessageHandler {
public:
    void handleRequest(AbstractMessageSession& session, const std::string& payload,
                       std::function<void(std::string)> reply) override
    {
        // The three vectors grow together, so one index gives a request, its session and its reply
        // function. The identifier is stored instead of a reference to the session, because a
        // reply function may be called after its session has ended.
        requests.push_back(payload);
        sessionIds.push_back(session.id());
        replies.push_back(std::move(reply));
    }
    void notifySessionClosed(AbstractMessageSession&) override { ++closed; }
    void notifySessionCreated(AbstractMessageSession&) override { ++created; }

    std::vector<std::string> requests;
    std::vector<long long> sessionIds;
    std::vector<std::function<void(std::string)>> replies;
    int created = 0;
    int closed = 0;
};

/// A MessageServer on its own thread, listening on a free loopback port.
class MessageServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::promise<unsigned short> listening;
        std::future<unsigned short> port = listening.get_future();
        thread_ = std::thread([this, &listening] {
            // Port 0 lets the system choose, and the callback passes the chosen port to the
            // waiting test thread. No other statement here runs loop_, so the constructor itself
            // does so and returns only when the loop stops; the server lives on this thread until
            // then.
            MessageServer server(loop_, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0),
                                 handler_, [&listening](unsigned short bound) { listening.set_value(bound); });
        });
        ASSERT_EQ(port.wait_for(10s), std::future_status::ready);
        port_ = port.get();
    }

    void TearDown() override
    {
        // Stopping the loop lets the server's constructor return and the thread end; the join must
        // follow before loop_ and handler_ are destroyed.
        loop_.stop();
        thread_.join();
    }

    template <class F>
    auto onLoop(F work) -> decltype(work())
    {
        // The task brings the result back to the test thread. It must not be used on the loop
        // thread, which would wait for itself.
        std::packaged_task<decltype(work())()> task(work);
        auto result = task.get_future();
        boost::asio::post(loop_, [&task] { task(); });
        EXPECT_EQ(result.wait_for(10s), std::future_status::ready);
        return result.get();
    }

    template <class F>
    bool eventually(F condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            // The condition is evaluated on the loop thread, so it may read the handler's fields
            // directly. It is tried about every 5 ms for up to 5 seconds.
            if (onLoop(condition))
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    std::unique_ptr<RawFrameClient> connect() { return std::make_unique<RawFrameClient>("127.0.0.1", port_); }

    boost::asio::io_context loop_;
    RecordingHandler handler_;
    std::thread thread_;
    unsigned short port_ = 0;
};

TEST_F(MessageServerTest, NextRequestIsHandedOverBeforeTheFirstIsAnswered)
{
    auto client = connect();
    // Both frames leave in one write, so the server has to find the boundary between them and go
    // on to the second while the first is unanswered.
    client->write(pvtest::Frame(10, "first") + pvtest::Frame(11, "second"));
    ASSERT_TRUE(eventually([this] { return handler_.requests.size() == 2; }));
    EXPECT_EQ(handler_.requests, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(client->silentFor(50ms));

    // Replies leave in the order they are given, each with its own request's identifier.
    onLoop([this] {
        handler_.replies[1]("two");
        handler_.replies[0]("one");
        return 0;
    });
    ReceivedFrame frame;
    ASSERT_TRUE(client->read(frame));
    EXPECT_EQ(frame.id(), 11u);
    EXPECT_EQ(frame.payload, "two");
    ASSERT_TRUE(client->read(frame));
    EXPECT_EQ(frame.id(), 10u);
    EXPECT_EQ(frame.payload, "one");
    // The last four header bytes hold the frame length, high byte first, and count the header too:
    // 12 bytes and the 3 of "one" make 15. The explicit size keeps the leading NUL bytes in the
    // string.
    EXPECT_EQ(frame.header.substr(8), std::string("\0\0\0\x0f", 4));
}

TEST_F(MessageServerTest, ConnectionClosedInsideAFrameEndsOnceWithoutRequest)
{
    auto client = connect();
    // The second header announces 1000 bytes, of which only its own 12 and the 4 of "part" arrive
    // before the client closes.
    client->write(pvtest::Frame(1, "complete") + pvtest::Header(1, 0, 0, 2, 1000) + "part");
    ASSERT_TRUE(eventually([this] { return handler_.requests.size() == 1; }));
    client.reset();
    ASSERT_TRUE(eventually([this] { return handler_.closed == 1; }));
    // Leaves time for a second closing notice, which the count checked next would reveal.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(onLoop([this] { return handler_.closed; }), 1);
    EXPECT_EQ(onLoop([this] { return handler_.requests.size(); }), 1u);
    EXPECT_EQ(onLoop([this] { return handler_.created; }), 1);
}

TEST_F(MessageServerTest, RejectedHeaderEndsTheSessionWithoutReply)
{
    pvtest::CapturedLog log(Korvanta::Logging::ERROR);
    auto client = connect();
    // The first argument is the version, here 2 instead of the 1 used elsewhere; the length of 12
    // is that of a header without payload.
    client->write(pvtest::Header(2, 0, 0, 1, 12));
    EXPECT_TRUE(client->waitForClose());
    EXPECT_TRUE(eventually([this] { return handler_.closed == 1; }));
    EXPECT_TRUE(log.contains(Korvanta::Logging::ERROR, "RPC Error: unsupported version: 2"));
    EXPECT_EQ(onLoop([this] { return handler_.requests.size(); }), 0u);
}

TEST_F(MessageServerTest, ReplyToAGoneSessionIsDroppedAndSessionsAreNumberedInOrder)
{
    auto first = connect();
    first->write(pvtest::Frame(1, "x"));
    ASSERT_TRUE(eventually([this] { return handler_.requests.size() == 1; }));
    first.reset();
    ASSERT_TRUE(eventually([this] { return handler_.closed == 1; }));
    onLoop([this] {
        // The session is gone, yet its reply function is still held by the handler and must stay
        // callable without effect.
        handler_.replies[0]("late");
        return 0;
    });

    auto second = connect();
    second->write(pvtest::Frame(2, "y"));
    ASSERT_TRUE(eventually([this] { return handler_.requests.size() == 2; }));
    // Only the step between the two numbers is checked, so the test does not depend on where
    // counting starts.
    EXPECT_EQ(handler_.sessionIds[1], handler_.sessionIds[0] + 1);
    onLoop([this] {
        handler_.replies[1]("served");
        return 0;
    });
    ReceivedFrame frame;
    ASSERT_TRUE(second->read(frame));
    // As the first frame the second client reads, this also shows that the late reply did not
    // reach the wrong connection.
    EXPECT_EQ(frame.payload, "served");
}

/// The resident memory of this process in MiB.
long ResidentMiB()
{
    // The value is given in kB: "VmRSS: 20480 kB" yields 20, as stol skips the blanks and stops at
    // the unit. Without such a line the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::stol(line.substr(6)) / 1024;
    return 0;
}

TEST_F(MessageServerTest, HeaderAnnouncingALargeFrameAllocatesOnlyWhatArrives)
{
    // 100 MiB announced on many connections, a few bytes sent: nothing of that size is
    // allocated, and the server keeps serving.
    const long before = ResidentMiB();
    std::vector<std::unique_ptr<RawFrameClient>> clients;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(connect());
        clients.back()->write(pvtest::Header(1, 0, 0, 1, 104857600) + "abc");
    }
    auto client = connect();
    client->write(pvtest::Frame(3, "ok"));
    ASSERT_TRUE(eventually([this] { return handler_.requests.size() == 1; }));
    // Reserving and filling the announced sizes would take 20 times 100 MiB, about 2000 MiB; the
    // limit of 200 leaves room for ordinary growth.
    EXPECT_LT(ResidentMiB() - before, 200);
    clients.clear();
    // Twenty and not twenty-one, because the client that sent the complete frame is still
    // connected.
    EXPECT_TRUE(eventually([this] { return handler_.closed == 20; }));
}

} // namespace
