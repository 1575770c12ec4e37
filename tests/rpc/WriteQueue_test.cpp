#include "WriteQueue.h"

#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <gtest/gtest.h>

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using Korvanta::RPC::MessageProtocol::Message;
using Korvanta::RPC::MessageProtocol::WriteQueue;

// Frames of random bytes (so that none is compressed), of sizes up to `maxPayload`.
std::vector<Message> RandomFrames(int count, std::size_t maxPayload, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Message> frames;
    for (int i = 0; i < count; ++i) {
        std::string payload(random() % maxPayload, '\0');
        for (char& c : payload)
            c = static_cast<char>(random());
        frames.emplace_back(std::move(payload));
    }
    return frames;
}

// Queues every frame on a non-blocking (or blocking) socket whose peer reads only later, and
// returns what the peer received.
std::string WriteAll(const std::vector<Message>& frames, bool nonBlocking, std::size_t expected)
{
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    tcp::socket writer(io);
    writer.connect(acceptor.local_endpoint());
    tcp::socket reader(io);
    acceptor.accept(reader);
    writer.non_blocking(nonBlocking);

    WriteQueue queue;
    std::function<void(const boost::system::error_code&, std::size_t)> onWritten =
        [&](const boost::system::error_code& ec, std::size_t) {
            EXPECT_FALSE(ec) << ec.message();
            if (!ec && queue.written())
                queue.write(writer, onWritten);
        };
    for (const Message& frame : frames)
        if (queue.push(frame))
            queue.write(writer, onWritten);

    // More than the socket buffers hold: the rest leaves as the peer reads.
    std::string received(expected, '\0');
    std::thread peer([&] { asio::read(reader, asio::buffer(&received[0], received.size())); });
    io.run();
    peer.join();
    return received;
}

TEST(WriteQueue, FramesLeaveWholeAndInOrderThroughPartialWrites)
{
    for (bool nonBlocking : {true, false}) {
        SCOPED_TRACE(nonBlocking ? "non-blocking socket" : "blocking socket");
        std::vector<Message> const frames = RandomFrames(400, 30000, nonBlocking ? 1 : 2);
        std::string expected;
        for (const Message& frame : frames)
            expected += frame.bytes();
        ASSERT_GT(expected.size(), 4u << 20);
        EXPECT_TRUE(WriteAll(frames, nonBlocking, expected.size()) == expected);
    }
}

} // namespace
