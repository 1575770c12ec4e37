#ifndef PV_TESTS_CLIENTPEERSESSION_H
#define PV_TESTS_CLIENTPEERSESSION_H

// A Korvanta::RPC::Client connected to a RawPeer that announces the test commands below, for
// the client's tests: the test drives the server end frame by frame. With bounded waits for
// futures and the process's thread count.

#include <dirent.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Client.h"
#include "HexBytes.h"
#include "RawPeer.h"
#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace Test {

struct Add {
    using argument_type = std::tuple<int, int>;
    using result_type = int;
};
struct Echo {
    using argument_type = std::tuple<std::string>;
    using result_type = std::string;
};
struct Ping {
    using argument_type = std::tuple<>;
    using result_type = void;
};
struct GetFrame {
    using argument_type = std::tuple<RPC::RemoteId, int>;
    using result_type = std::string;
};
struct Unlisted {
    using argument_type = std::tuple<>;
    using result_type = void;
};

} // namespace Test
} // namespace Communication
} // namespace Korvanta

namespace pvtest {

/// The command list the peer announces unless a test gives its own (Test.Unlisted is not in it).
inline const std::vector<std::string> TestCommands = {"Test.Add", "Test.Echo", "Test.Ping", "Test.GetFrame",
                                                      "Test.GetFrame/Batch"};

/// Waits (bounded) for a future and returns it for get().
template <class F>
F& Ready(F& future)
{
    EXPECT_EQ(future.wait_for(std::chrono::seconds(4)), std::future_status::ready) << "no result within 4 s";
    return future;
}

/// The number of entries of a directory, "." and ".." not counted.
inline std::size_t EntriesOf(const char* directory)
{
    std::size_t n = 0;
    if (DIR* dir = opendir(directory)) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ++n;
        closedir(dir);
    }
    return n;
}

inline std::size_t ThreadCount()
{
    return EntriesOf("/proc/self/task");
}

/// The thread count once it has settled at `expected` (a joined thread may still be listed for
/// a moment), or as it is after a second.
inline std::size_t ThreadCountSettledAt(std::size_t expected)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::size_t count = ThreadCount();
    while (count != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadCount();
    }
    return count;
}

/// A client connected to a raw peer, which the test drives frame by frame.
class ClientPeerSession {
public:
    RawPeer peer;
    std::unique_ptr<Korvanta::RPC::Client> client;

    std::string hostPort() const { return "127.0.0.1:" + std::to_string(peer.port()); }

    /// Connects, answering the command-list request with these names.
    ::testing::AssertionResult connect(const std::vector<std::string>& commands = TestCommands)
    {
        auto pending = startClient();
        if (!peer.accept())
            return ::testing::AssertionFailure() << "no connection";
        ReceivedFrame request;
        if (!peer.read(request))
            return ::testing::AssertionFailure() << "no command-list request";
        std::string const expected =
            Hex("08 01 12 1a 08 05 32 16") + "RPC.Server.GetCommands" + Hex("12 02 08 01");
        if (request.payload != expected || request.flags() != 0)
            return ::testing::AssertionFailure() << "command-list request " << ToHex(request.payload);
        peer.write(Frame(request.id(), Pb::Reply(100, Pb::Strings(commands))));
        if (pending.wait_for(std::chrono::seconds(4)) != std::future_status::ready)
            return ::testing::AssertionFailure() << "constructor did not return";
        client = pending.get();
        return ::testing::AssertionSuccess();
    }

    std::future<std::unique_ptr<Korvanta::RPC::Client>> startClient(int timeoutSeconds = 4)
    {
        unsigned short const port = peer.port();
        return std::async(std::launch::async, [port, timeoutSeconds] {
            return std::make_unique<Korvanta::RPC::Client>("127.0.0.1", port, timeoutSeconds);
        });
    }

    /// Reads the next request frame and checks its command.
    ReceivedFrame expect(const std::string& command)
    {
        ReceivedFrame frame;
        EXPECT_TRUE(peer.read(frame)) << "no request for " << command;
        if (!frame.payload.empty()) {
            EXPECT_EQ(frame.request().command, command);
        }
        return frame;
    }

    void reply(const ReceivedFrame& request, const std::string& value, std::int32_t code = 100)
    {
        peer.write(Frame(request.id(), Pb::Reply(code, value)));
    }

    std::future<std::string> add(int a, int b) const
    {
        return client->sendImpl("Test.Add", Korvanta::RPC::Pack(std::make_tuple(a, b)));
    }
};

} // namespace pvtest

#endif
