#include "PendingReply.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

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

} // namespace
