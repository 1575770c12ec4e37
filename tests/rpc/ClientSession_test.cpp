/*
 * Exercises a session's cleanup callbacks, tick listeners and closer. Cleanup takes callbacks from
 * the last added to the first and drops each one that returns or fails with a standard exception,
 * so a repeated call goes on with whatever is left. Destroying the session runs no callback.
 */
#include "ClientSession.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CapturedLog.h"

using Korvanta::RPC::ClientSession;
using Korvanta::RPC::TimerTickListener;

namespace {

TEST(ClientSession, CleanupRunsCallbacksLastFirstAndSurvivesStandardErrors)
{
    pvtest::CapturedLog log(Korvanta::Logging::TRACE);
    std::vector<std::string> ran;
    ClientSession session;
    session.addCleanupCallback([&] { ran.push_back("A"); });
    session.addCleanupCallback([&] {
        ran.push_back("B");
        throw std::runtime_error("B failed");
    });
    // Calling an empty std::function throws std::bad_function_call, a standard exception. It
    // accounts for the second of the two warnings counted below and must not keep B and A from
    // running.
    session.addCleanupCallback(std::function<void()>());
    session.addCleanupCallback([&] { ran.push_back("C"); });
    session.cleanup();
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(log.matching(Korvanta::Logging::WARNING, "Exception caught during session cleanup: ").size(), 2u);
    EXPECT_TRUE(log.contains(Korvanta::Logging::WARNING, "Exception caught during session cleanup: B failed"));
    EXPECT_TRUE(log.contains(Korvanta::Logging::TRACE, "RPC::ClientSession::cleanup"));
    EXPECT_TRUE(log.contains(Korvanta::Logging::TRACE, "RPC::ClientSession::cleanup finished"));

    // Everything ran once: a second cleanup finds nothing.
    session.cleanup();
    EXPECT_EQ(ran.size(), 3u);
}

TEST(ClientSession, OtherExceptionsLeaveCleanupWithTheRemainingCallbacks)
{
    std::vector<std::string> ran;
    // Makes B throw once: the post-decrement takes the value from 1 to 0, and the second run of B
    // finds 0 and returns normally.
    int throws = 1;
    ClientSession session;
    session.addCleanupCallback([&] { ran.push_back("A"); });
    session.addCleanupCallback([&] {
        ran.push_back("B");
        if (throws-- > 0)
            throw 7;
    });
    session.addCleanupCallback([&] { ran.push_back("C"); });
    EXPECT_THROW(session.cleanup(), int);
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "B"}));
    session.cleanup();
    // B stays registered after leaving with the int, so the second cleanup starts again at B and
    // then reaches A, while C is already gone.
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "B", "B", "A"}));
}

TEST(ClientSession, DestructionDropsCallbacksUnrun)
{
    int ran = 0;
    {
        ClientSession session(4, ClientSession::Closer());
        session.addCleanupCallback([&] { ++ran; });
        EXPECT_EQ(session.getId(), 4);
        session.close(); // nothing to close
    }
    EXPECT_EQ(ran, 0);
}

struct Counter : TimerTickListener {
    int ticks = 0;
    void onTimerTick() override { ++ticks; }
};

TEST(ClientSession, TickListenersAreASet)
{
    Counter a;
    Counter b;
    ClientSession session;
    session.addTimerTickListener(a);
    // A repeated add must not double the ticks: a stands at 1 after the first notification.
    session.addTimerTickListener(a);
    session.addTimerTickListener(b);
    session.notifyTimerTick();
    EXPECT_EQ(a.ticks, 1);
    EXPECT_EQ(b.ticks, 1);
    session.removeTimerTickListener(b);
    session.removeTimerTickListener(b);
    session.notifyTimerTick();
    EXPECT_EQ(a.ticks, 2);
    EXPECT_EQ(b.ticks, 1);
}

TEST(ClientSession, CloseCallsTheCloserWithItself)
{
    ClientSession* closed = nullptr;
    ClientSession session(1, [&closed](ClientSession& self) { closed = &self; });
    session.close();
    EXPECT_EQ(closed, &session);
}

} // namespace
