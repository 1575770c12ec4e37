#include "PendingReply.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "WaitInterruption.h"

namespace {

using namespace std::chrono_literals;
using Korvanta::RPC::PendingReply;
using Clock = PendingReply::Clock;

std::exception_ptr Failure(const char* what)
{
    return std::make_exception_ptr(std::runtime_error(what));
}

TEST(PendingReply, TheFirstOutcomeStaysAndATakeBeforeItIsEmpty)
{
    PendingReply reply;
    EXPECT_FALSE(reply.done());
    EXPECT_EQ(reply.take(), "");
    EXPECT_FALSE(reply.wait(Clock::now() + 20ms, nullptr));
    reply.set("first", nullptr);
    reply.set("second", Failure("late"));
    EXPECT_TRUE(reply.done());
    EXPECT_TRUE(reply.wait(std::nullopt, nullptr));
    EXPECT_EQ(reply.take(), "first");

    PendingReply failed;
    failed.set("", Failure("broken"));
    failed.set("value", nullptr);
    EXPECT_THROW(failed.take(), std::runtime_error);
}

TEST(PendingReply, AnArmedLateActionRunsOnceWithTheBytesOfAReplyItsCallerGaveUp)
{
    struct Case {
        const char* name;
        bool abandonFirst;       // the caller gives up before the outcome comes
        bool failed;             // an error outcome
        int abandons;            // how often the caller gives it up
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {"given up, then the reply", true, false, 1, {"bytes"}},
        {"the reply, then given up", false, false, 1, {"bytes"}},
        {"given up twice around the reply", true, false, 2, {"bytes"}},
        {"given up, then an error", true, true, 1, {}},
        {"the reply, never given up", false, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ran;
        PendingReply reply;
        reply.armLate([&ran](const std::string& bytes) { ran.push_back(bytes); });
        int abandons = c.abandons;
        if (c.abandonFirst && abandons > 0) {
            reply.abandon();
            --abandons;
        }
        reply.set(c.failed ? "" : "bytes", c.failed ? Failure("refused") : nullptr);
        for (; abandons > 0; --abandons)
            reply.abandon();
        EXPECT_EQ(ran, c.ran);
    }

    PendingReply unarmed;  // nothing armed: giving it up does nothing
    unarmed.abandon();
    unarmed.set("bytes", nullptr);
    EXPECT_EQ(unarmed.take(), "bytes");
}

// Callers asleep, with and without a deadline or a check, wake when another thread sets it; a
// deadline that passes first ends the wait without the outcome.
TEST(PendingReply, SleepersWakeWhenAnotherThreadSetsIt)
{
    for (int round = 0; round < 200; ++round) {
        auto reply = std::make_shared<PendingReply>();
        std::vector<std::thread> waiters;
        std::vector<int> woke(3, 0);
        waiters.emplace_back([&] { woke[0] = reply->wait(std::nullopt, nullptr); });
        waiters.emplace_back([&] { woke[1] = reply->wait(Clock::now() + 10s, nullptr); });
        waiters.emplace_back([&] { woke[2] = reply->wait(std::nullopt, []() noexcept { return false; }); });
        if (round % 2 == 0)
            std::this_thread::sleep_for(100us);
        std::thread([reply] { reply->set("r", nullptr); }).join();
        for (std::thread& waiter : waiters)
            waiter.join();
        EXPECT_EQ(woke, (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(reply->take(), "r");
    }
    PendingReply never;
    auto const start = Clock::now();
    EXPECT_FALSE(never.wait(start + 50ms, []() noexcept { return false; }));
    EXPECT_GE(Clock::now() - start, 50ms);
}

// Wake-ups held on the setting thread wait for the end of the hold; the outcome is visible at once.
TEST(PendingReply, HeldWakeupsComeWhenTheHoldEnds)
{
    auto reply = std::make_shared<PendingReply>();
    std::thread waiter([&] { EXPECT_TRUE(reply->wait(std::nullopt, nullptr)); });
    std::this_thread::sleep_for(50ms);  // asleep by now, most likely
    {
        PendingReply::HeldWakeups const held;
        reply->set("held", nullptr);
        EXPECT_TRUE(reply->done());
    }
    waiter.join();
    EXPECT_EQ(reply->take(), "held");
}

// Lets the first call pass and asks to end every later wait.
std::atomic<int> checks{0};
bool SecondCallEnds() noexcept
{
    return ++checks > 1;
}

TEST(PendingReply, TheCheckRunsEverySliceAlsoWhenEachReplyIsThereBeforeItsWait)
{
    using Korvanta::RPC::WaitInterruption;
    // A call that makes many quick requests: every reply is set before the wait for it starts.
    checks = 0;
    const Clock::time_point guard = Clock::now() + 10s;  // hang guard
    int waits = 0;
    bool interrupted = false;
    while (!interrupted && Clock::now() < guard) {
        auto reply = std::make_shared<PendingReply>();
        reply->set("at once", nullptr);
        try {
            EXPECT_TRUE(reply->wait(std::nullopt, &SecondCallEnds));
            EXPECT_EQ(reply->take(), "at once");
            ++waits;
        } catch (const WaitInterruption::Interrupted& e) {
            interrupted = true;
            EXPECT_FALSE(e.ObjectsGone());
        }
    }
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(checks, 2);
    EXPECT_GT(waits, 0);  // the replies that came between the two checks were taken
}

} // namespace
