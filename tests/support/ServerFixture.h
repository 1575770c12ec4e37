#ifndef PV_TESTS_SERVERFIXTURE_H
#define PV_TESTS_SERVERFIXTURE_H

// A Korvanta::RPC::Server for the serving side's tests: the test registers its commands, starts
// the server on its own thread and talks to it through raw frame clients.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ClientSession.h"
#include "RawFrameClient.h"
#include "RawPeer.h"
#include "RecursiveAttribute.h"
#include "Server.h"
#include "ServerThread.h"

namespace pvtest {

/// Answers with its argument.
inline void Echo(Korvanta::RPC::ClientSession&, Korvanta::RPC::RecursiveAttribute argument,
                 Korvanta::RPC::Completion done)
{
    Korvanta::RPC::Complete(done, argument);
}

/// Waits (bounded) until the condition, checked on the server's loop, holds.
template <class F>
bool EventuallyOnLoop(ServerThread& thread, F condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (thread.onLoop(condition))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

/// A request payload: LIST [STRING [command], arguments].
inline std::string Request(const std::string& command, const std::string& arguments = Pb::List({}))
{
    return Pb::List({Pb::Strings({command}), arguments});
}

class ServerFixture : public ::testing::Test {
protected:
    void start() { thread_ = std::make_unique<ServerThread>(server_); }

    std::unique_ptr<RawFrameClient> connect()
    {
        return std::make_unique<RawFrameClient>("127.0.0.1", thread_->port());
    }

    std::size_t sessions()
    {
        return thread_->onLoop([this] { return server_.getNumberOfSessions(); });
    }

    Korvanta::RPC::Server server_;
    std::unique_ptr<ServerThread> thread_;
};

} // namespace pvtest

#endif
