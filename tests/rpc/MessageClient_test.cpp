/*
 * Exercises the message client against a raw loopback peer that reads request frames and writes
 * reply frames by hand. Connection runs the client's I/O loop on a thread of its own; tests either
 * send through it, which records outcomes as text, or call the client directly from their own
 * threads with a PendingReply. Replies find their request by the identifier that send returned.
 * The last two tests use Create alone, to see how failed and unanswered connection attempts are
 * reported.
 */
#include "MessageClient.h"

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "PendingReply.h"
#include "LoopbackSockets.h"
#include "RawPeer.h"

namespace {

using namespace std::chrono_literals;
using Korvanta::Logging::INFO;
using Korvanta::RPC::Expected;
using Korvanta::RPC::PendingReply;
using Korvanta::RPC::MessageProtocol::MessageClient;
using pvtest::ReceivedFrame;

// A message client on its own I/O thread; calls are made on that thread, as the client does.
class Connection {
public:
    explicit Connection(unsigned short port)
        : client_(MessageClient::Create(io_, "127.0.0.1", port, 2)), work_(io_.get_executor())
    {
        // The thread starts last, when the client and the work guard exist; a loop without work
        // would return from run() at once.
        thread_ = std::thread([this] { io_.run(); });
    }
    ~Connection()
    {
        // The close is posted while the guard still keeps the loop alive. Releasing the guard then
        // lets run() return once the remaining handlers are done, and the join has to come before
        // the members that those handlers use are destroyed.
        boost::asio::post(io_, [this] { client_->close(); });
        work_.reset();
        thread_.join();
    }

    template <class F>
    auto onIoThread(F f) -> decltype(f())
    {
        // The task carries the result or the exception back to the caller, which is how a test
        // sees send throw. Called on the I/O thread itself, this would wait for its own handler
        // and time out.
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        boost::asio::post(io_, [&task] { task(); });
        if (result.wait_for(4s) != std::future_status::ready)
            throw std::runtime_error("the I/O thread did not run the call");
        return result.get();
    }

    // Sends a request whose outcome is recorded as "<label>:<reply or what()>".
    unsigned send(const std::string& label, bool persistent = false)
    {
        return onIoThread([this, label, persistent] {
            return client_->send(
                label,
                [this, label](Expected<std::string> reply) {
                    std::string outcome;
                    try {
                        outcome = reply.value();
                    } catch (const MessageClient::ConnectionError& e) {
                        outcome = std::string(e.what()) + "@" + e.host + ":" + std::to_string(e.port);
                    }
                    std::lock_guard<std::mutex> lock(mutex_);
                    outcomes_.push_back(label + ":" + outcome);
                },
                persistent);
        });
    }

    // Polls for up to 400 times 10 ms, about 4 seconds, and then returns what there is. The result
    // may hold fewer or more entries than count, so callers compare the contents or the size.
    std::vector<std::string> outcomes(std::size_t count)
    {
        for (int i = 0; i < 400; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (outcomes_.size() >= count)
                    return outcomes_;
            }
            std::this_thread::sleep_for(10ms);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return outcomes_;
    }

    MessageClient& client() { return *client_; }
    boost::asio::io_context& io() { return io_; }

private:
    boost::asio::io_context io_;
    std::shared_ptr<MessageClient> client_;
    // Keeps the loop running after a break, so that calls can still be made on its thread.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::thread thread_;
    // Guards outcomes_, which reply callbacks fill on the I/O thread while the test thread reads
    // it.
    std::mutex mutex_;
    std::vector<std::string> outcomes_;
};

TEST(MessageClient, BrokenConnectionFailsPendingRequestsInIdentifierOrder)
{
    pvtest::RawPeer peer;
    Connection c(peer.port());
    ASSERT_TRUE(peer.accept());
    std::string const at = "@127.0.0.1:" + std::to_string(peer.port());

    unsigned const watch = c.send("watch", true);
    c.send("a");
    c.send("b");
    c.send("c");
    ReceivedFrame frame;
    // Reading all four frames first makes sure that the requests have left and are pending before
    // the connection breaks.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(peer.read(frame));
    EXPECT_EQ(frame.payload, "c");
    // Two replies to one identifier: the persistent entry must survive the first to receive the
    // second.
    peer.write(pvtest::Frame(watch, "w1"));
    peer.write(pvtest::Frame(watch, "w2"));
    peer.closeConnection();
    EXPECT_EQ(c.outcomes(5), (std::vector<std::string>{"watch:w1", "watch:w2", "a:ConnectionError" + at,
                                                       "b:ConnectionError" + at, "c:ConnectionError" + at}));
    // The persistent callback is not told; a send afterwards is refused at once.
    EXPECT_THROW(c.send("d"), MessageClient::ConnectionError);
    // Leaves time for a sixth entry, which would appear if the break also reached the persistent
    // callback or the refused send called back besides throwing.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(c.outcomes(5).size(), 5u);
}

// A caller about to wait writes its own frame when nothing is queued, without the I/O thread; a
// frame queued for the I/O thread is never overtaken; replies reach their callers either way.
TEST(MessageClient, AWaitingCallerWritesItsOwnFrameButNeverAheadOfQueuedOnes)
{
    pvtest::RawPeer peer;
    Connection c(peer.port());
    ASSERT_TRUE(peer.accept());
    // Declared after the connection, so it is destroyed first when an ASSERT leaves early; the
    // abandoned promise then wakes the held I/O thread and the connection's destructor can join
    // it.
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    boost::asio::post(c.io(), [held] { held.wait(); });

    auto const now1 = std::make_shared<PendingReply>();
    unsigned const id1 = c.client().send("now-1", now1, true);
    ReceivedFrame frame;
    ASSERT_TRUE(peer.read(frame));  // while the I/O thread is held
    EXPECT_EQ(frame.payload, "now-1");

    auto const queued = std::make_shared<PendingReply>();
    auto const now2 = std::make_shared<PendingReply>();
    // Without the third argument the frame waits for the I/O thread. The next one asks to be
    // written at once but finds this one queued, so it lines up behind it and the peer hears
    // nothing.
    unsigned const queuedId = c.client().send("queued", queued);
    unsigned const id2 = c.client().send("now-2", now2, true);
    EXPECT_TRUE(peer.silentFor(100ms));
    release.set_value();
    ASSERT_TRUE(peer.read(frame));
    EXPECT_EQ(frame.payload, "queued");
    ASSERT_TRUE(peer.read(frame));
    EXPECT_EQ(frame.payload, "now-2");

    // The replies go out in the opposite order of the requests, so only matching by identifier
    // brings each to its caller.
    peer.write(pvtest::Frame(id2, "r2") + pvtest::Frame(queuedId, "rq") + pvtest::Frame(id1, "r1"));
    for (auto [reply, expected] : {std::pair{now1, "r1"}, {queued, "rq"}, {now2, "r2"}}) {
        ASSERT_TRUE(reply->wait(std::chrono::steady_clock::now() + 4s, nullptr));
        EXPECT_EQ(reply->take(), expected);
    }
}

// Frames larger than the socket takes at once leave whole and in order, whichever thread began
// them, while requests come from several threads.
TEST(MessageClient, FramesFromSeveralThreadsLeaveWholeAndInOrderPerThread)
{
    pvtest::RawPeer peer;
    Connection c(peer.port());
    ASSERT_TRUE(peer.accept());
    constexpr int threads = 4, perThread = 30;
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t) {
        senders.emplace_back([&c, t] {
            for (int i = 0; i < perThread; ++i) {
                // Every third frame is large (random bytes, not compressed) and leaves in pieces.
                std::string payload = std::to_string(t) + ":" + std::to_string(i) + ":";
                if (i % 3 == 0) {
                    std::uint32_t x = 2463534242u * (t + 1) + i;
                    for (int k = 0; k < 300000; ++k) {
                        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                        payload += static_cast<char>(x);
                    }
                }
                // Even numbers ask to write directly and odd ones do not, so large frames take
                // both ways: 0 is large and direct, 3 is large and queued.
                c.client().send(std::move(payload), std::make_shared<PendingReply>(), i % 2 == 0);
            }
        });
    }
    // The next number expected from each thread. Frames of different threads may interleave
    // freely, but those of one thread must arrive in counting order.
    std::vector<int> next(threads, 0);
    ReceivedFrame frame;
    for (int n = 0; n < threads * perThread; ++n) {
        ASSERT_TRUE(peer.read(frame)) << n;
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(frame.payload.c_str(), "%d:%d:", &t, &i), 2);
        ASSERT_TRUE(t >= 0 && t < threads);
        EXPECT_EQ(i, next[t]++) << "thread " << t;
        // The prefix puts a large frame above the limit: "0:0:" and 300000 bytes make 300004,
        // while a small frame is the prefix alone.
        EXPECT_EQ(frame.payload.size() > 300000, i % 3 == 0);
    }
    for (std::thread& sender : senders)
        sender.join();
}

TEST(MessageClient, ConnectFailures)
{
    boost::asio::io_context io;
    unsigned short closedPort;
    {
        // The peer is used only to obtain a port number; once it is gone, no listener is expected
        // there. The refused connection is then reported as ConnectionTimeout.
        pvtest::RawPeer gone;
        closedPort = gone.port();
    }
    EXPECT_THROW(MessageClient::Create(io, "127.0.0.1", closedPort, 2), MessageClient::ConnectionTimeout);
    try {
        MessageClient::Create(io, "host.invalid", 9002, 2);
        ADD_FAILURE() << "connected";
    } catch (const MessageClient::ConnectionTimeout&) {
        // This handler stands before the one for ConnectionError, since a handler for a base class
        // would also take the types derived from it.
        ADD_FAILURE() << "a name that does not resolve is no timeout";
    } catch (const MessageClient::ConnectionError& e) {
        EXPECT_EQ(e.host, "host.invalid");
        EXPECT_EQ(e.port, 9002);
    }
    // A name is read whole: one holding a NUL character names no host, not the one before it.
    pvtest::LoopbackSocket listening("127.0.0.1", 0, true);
    // The NUL is appended as a character, because a string built from one literal would end at it.
    const std::string cut = std::string("127.0.0.1") + '\0' + "junk";
    try {
        MessageClient::Create(io, cut, listening.port(), 2);
        ADD_FAILURE() << "connected";
    } catch (const MessageClient::ConnectionTimeout&) {
        ADD_FAILURE() << "a name that does not resolve is no timeout";
    } catch (const MessageClient::ConnectionError& e) {
        EXPECT_EQ(e.host, cut);
    }
    // No connection may have reached the listener, as it would if the name had been cut to
    // 127.0.0.1.
    EXPECT_EQ(listening.acceptWaiting(), 0);
}

TEST(MessageClient, DeadlinePassesWhenNoConnectionCompletes)
{
    // A listener whose accept queue is full drops further connection attempts unanswered.
    int const listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one and getsockname reads it back for the
    // connection attempts.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking sockets, so that connect returns at once even when the full queue leaves
        // the attempt unanswered. They stay open until the end to keep the queue full.
        int const fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(100ms);

    pvtest::CapturedLog log(INFO);
    boost::asio::io_context io;
    // The attempt has a deadline of 1 second and runs on another thread, so the test can notice
    // when it takes longer than 4. Nothing here runs io, so the deadline has to work inside
    // Create.
    auto attempt = std::async(std::launch::async, [&] {
        MessageClient::Create(io, "127.0.0.1", ntohs(address.sin_port), 1);
    });
    ASSERT_EQ(attempt.wait_for(4s), std::future_status::ready);
    // get() rethrows on this thread what Create threw on the other.
    EXPECT_THROW(attempt.get(), MessageClient::ConnectionTimeout);
    EXPECT_TRUE(log.contains(INFO, "Connection timeout detected. Closing the socket!"));
    for (int fd : fillers)
        ::close(fd);
    ::close(listener);
}

} // namespace
