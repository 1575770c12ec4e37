/*
 * Pairs a real client with a hand-driven server end in one test. connect() starts the client on
 * another thread, answers its first request with a command list and keeps the finished client;
 * only then is client set. After that a test alternates expect(), which takes the next request,
 * and reply(), which answers it by its identifier.
 */
#ifndef PV_TESTS_RAWSESSION_H
#define PV_TESTS_RAWSESSION_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "BareClient.h"
#include "Client.h"
#include "HexBytes.h"
#include "RawPeer.h"

namespace pvtest {

/// A client connected to a raw peer, which the test drives frame by frame.
class RawSession {
public:
    RawPeer peer;
    // Declared after peer and so destroyed before it, while the peer's sockets are still open.
    std::unique_ptr<pvtest::BareClient> client;

    std::string hostPort() const { return "127.0.0.1:" + std::to_string(peer.port()); }

    /// Connects, answering the command-list request with these names.
    ::testing::AssertionResult connect(const std::vector<std::string>& commands)
    {
        // The constructor waits for the answer given below, so it has to run on another thread.
        auto pending = startClient();
        if (!peer.accept())
            return ::testing::AssertionFailure() << "no connection";
        ReceivedFrame request;
        if (!peer.read(request))
            return ::testing::AssertionFailure() << "no command-list request";
        // Spelled out in bytes to pin the exact encoding: 0x16 is the 22 characters of the name,
        // and 0x1a adds 4 bytes of type and field header.
        const std::string expected = Hex("08 01 12 1a 08 05 32 16") + "RPC.Server.GetCommands" + Hex("12 02 08 01");
        if (request.payload != expected || request.flags() != 0)
            return ::testing::AssertionFailure() << "command-list request " << ToHex(request.payload);
        peer.write(Frame(request.id(), Pb::Reply(100, Pb::Strings(commands))));
        if (pending.wait_for(std::chrono::seconds(4)) != std::future_status::ready)
            return ::testing::AssertionFailure() << "constructor did not return";
        // Rethrows here whatever the client's constructor threw.
        client = pending.get();
        return ::testing::AssertionSuccess();
    }

    std::future<std::unique_ptr<pvtest::BareClient>> startClient(int timeoutSeconds = 4)
    {
        const unsigned short port = peer.port();
        return std::async(std::launch::async, [port, timeoutSeconds] {
            return std::make_unique<pvtest::BareClient>("127.0.0.1", port, timeoutSeconds);
        });
    }

    /// Reads the next request frame and checks its command.
    ReceivedFrame expect(const std::string& command)
    {
        ReceivedFrame frame;
        EXPECT_TRUE(peer.read(frame)) << "no request for " << command;
        // Parsing an empty payload would throw out of the test instead of recording a failure.
        if (!frame.payload.empty()) {
            EXPECT_EQ(frame.request().command, command);
        }
        return frame;
    }

    /// Answers the request with a well-formed reply of this code and value.
    void reply(const ReceivedFrame& request, const std::string& value, std::int32_t code = 100)
    {
        peer.write(Frame(request.id(), Pb::Reply(code, value)));
    }
};

} // namespace pvtest

#endif
