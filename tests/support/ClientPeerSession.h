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
#include "RawPeer.h"
#include "RawSession.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace Test {

struct Add : Request<int(int, int)> {};
struct Echo : Request<std::string(std::string)> {};
struct Ping : Request<void()> {};
struct GetFrame : Request<std::string(RPC::RemoteId, int)> {};
struct Unlisted : Request<void()> {};

} // namespace Test
} // namespace Communication
} // namespace Korvanta

namespace pvtest {

/// The command list the peer announces unless a test gives its own (Test.Unlisted is not in it).
inline const std::vector<std::string> TestCommands = {"Test.Add", "Test.Echo", "Test.Ping", "Test.GetFrame",
                                                      "Test.GetFrame/Batch"};

/// Waits (bounded generously: inflating a 100 MB bomb takes seconds on a loaded machine) for a
/// future and returns it for get().
template <class F>
F& Ready(F& future)
{
    EXPECT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "no result within 30 s";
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
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer starts a thread of its own along with the process's first other
    // thread: have it running before anything is counted.
    static bool const started = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)started;
#endif
    return EntriesOf("/proc/self/task");
}

/// The thread count once it has stayed the same for 50 ms (at most a second): a baseline taken
/// just after a thread was joined would otherwise still count it now and then.
inline std::size_t SettledThreadCount()
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::size_t count = ThreadCount();
    for (auto since = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::size_t const now = ThreadCount();
        if (now != count) {
            count = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(50)) {
            break;
        }
    }
    return count;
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

/// A client connected to a raw peer that announces the test commands.
class ClientPeerSession : public RawSession {
public:
    ::testing::AssertionResult connect(const std::vector<std::string>& commands = TestCommands)
    {
        return RawSession::connect(commands);
    }

    std::future<std::string> add(int a, int b) const
    {
        return client->sendImpl("Test.Add", Korvanta::RPC::Pack(std::make_tuple(a, b)));
    }
};

} // namespace pvtest

#endif
