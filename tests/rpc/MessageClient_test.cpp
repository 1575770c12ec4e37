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
#include "LoopbackSockets.h"
#include "RawPeer.h"

namespace {

using namespace std::chrono_literals;
using Korvanta::Logging::INFO;
using Korvanta::RPC::Expected;
using Korvanta::RPC::MessageProtocol::MessageClient;
using pvtest::ReceivedFrame;

// A message client on its own I/O thread; calls are made on that thread, as the client does.
class Connection {
public:
    explicit Connection(unsigned short port)
        : client_(MessageClient::Create(io_, "127.0.0.1", port, 2)), work_(io_.get_executor())
    {
        thread_ = std::thread([this] { io_.run(); });
    }
    ~Connection()
    {
        boost::asio::post(io_, [this] { client_->close(); });
        work_.reset();
        thread_.join();
    }

    template <class F>
    auto onIoThread(F f) -> decltype(f())
    {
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

private:
    boost::asio::io_context io_;
    std::shared_ptr<MessageClient> client_;
    // Keeps the loop running after a break, so that calls can still be made on its thread.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::thread thread_;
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
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(peer.read(frame));
    EXPECT_EQ(frame.payload, "c");
    peer.write(pvtest::Frame(watch, "w1"));
    peer.write(pvtest::Frame(watch, "w2"));
    peer.closeConnection();
    EXPECT_EQ(c.outcomes(5), (std::vector<std::string>{"watch:w1", "watch:w2", "a:ConnectionError" + at,
                                                       "b:ConnectionError" + at, "c:ConnectionError" + at}));
    // The persistent callback is not told; a send afterwards is refused at once.
    EXPECT_THROW(c.send("d"), MessageClient::ConnectionError);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(c.outcomes(5).size(), 5u);
}

TEST(MessageClient, ConnectFailures)
{
    boost::asio::io_context io;
    unsigned short closedPort;
    {
        pvtest::RawPeer gone;
        closedPort = gone.port();
    }
    EXPECT_THROW(MessageClient::Create(io, "127.0.0.1", closedPort, 2), MessageClient::ConnectionTimeout);
    try {
        MessageClient::Create(io, "host.invalid", 9002, 2);
        ADD_FAILURE() << "connected";
    } catch (const MessageClient::ConnectionTimeout&) {
        ADD_FAILURE() << "a name that does not resolve is no timeout";
    } catch (const MessageClient::ConnectionError& e) {
        EXPECT_EQ(e.host, "host.invalid");
        EXPECT_EQ(e.port, 9002);
    }
    // A name is read whole: one holding a NUL character names no host, not the one before it.
    pvtest::LoopbackSocket listening("127.0.0.1", 0, true);
    const std::string cut = std::string("127.0.0.1") + '\0' + "junk";
    try {
        MessageClient::Create(io, cut, listening.port(), 2);
        ADD_FAILURE() << "connected";
    } catch (const MessageClient::ConnectionTimeout&) {
        ADD_FAILURE() << "a name that does not resolve is no timeout";
    } catch (const MessageClient::ConnectionError& e) {
        EXPECT_EQ(e.host, cut);
    }
    EXPECT_EQ(listening.acceptWaiting(), 0);
}

TEST(MessageClient, DeadlinePassesWhenNoConnectionCompletes)
{
    // A listener whose accept queue is full drops further connection attempts unanswered.
    int const listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int const fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(100ms);

    pvtest::CapturedLog log(INFO);
    boost::asio::io_context io;
    auto attempt = std::async(std::launch::async, [&] {
        MessageClient::Create(io, "127.0.0.1", ntohs(address.sin_port), 1);
    });
    ASSERT_EQ(attempt.wait_for(4s), std::future_status::ready);
    EXPECT_THROW(attempt.get(), MessageClient::ConnectionTimeout);
    EXPECT_TRUE(log.contains(INFO, "Connection timeout detected. Closing the socket!"));
    for (int fd : fillers)
        ::close(fd);
    ::close(listener);
}

} // namespace
