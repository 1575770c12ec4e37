// The wait limits of the synchronous scenario operations, as functions.

#include <chrono>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "ScenarioWait.h"

namespace {

constexpr int64_t kSecond = 1000000000LL;
constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();

TEST(ScenarioWaitTest, LimitFollowsTheHeartbeatIntervals)
{
    // Intervals are in nanoseconds, limits in milliseconds. The larger interval counts, cut to
    // whole milliseconds: up to 10000 the limit stays 10000, above that it is twice the interval.
    // So 10000999999 gives 10000, but 10001000000 gives 2 * 10001 = 20002.
    const struct {
        int64_t heartbeat;
        int64_t scenario;
        int64_t limit;
    } rows[] = {
        {1 * kSecond, 0, 10000},
        {8 * kSecond, 0, 10000},
        {30 * kSecond, 0, 60000},
        {1 * kSecond, 25 * kSecond, 50000},
        {30 * kSecond, 25 * kSecond, 60000},
        {10000999999LL, 0, 10000},
        {10001000000LL, 0, 20002},
        {-kSecond, -kSecond, 10000},
        {kLargest, 0, 2 * (kLargest / 1000000)},
        {0, kLargest, 2 * (kLargest / 1000000)},
        {kLargest, kLargest, 2 * (kLargest / 1000000)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.limit, API::Detail::ScenarioResponseTimeout(row.heartbeat, row.scenario))
            << row.heartbeat << " " << row.scenario;
}

TEST(ScenarioWaitTest, DeadlineSaturatesInsteadOfOverflowing)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    EXPECT_EQ(now + std::chrono::milliseconds(10000), API::Detail::ScenarioDeadline(now, 10000));
    // A negative limit means no wait: the deadline is now, not earlier.
    EXPECT_EQ(now, API::Detail::ScenarioDeadline(now, -5));
    // About 1.8e13 ms fits int64_t, but the same span in nanoseconds, about 1.8e19, exceeds its
    // maximum of about 9.2e18.
    const int64_t largestLimit = API::Detail::ScenarioResponseTimeout(kLargest, kLargest);
    EXPECT_EQ(Clock::time_point::max(), API::Detail::ScenarioDeadline(now, largestLimit));
    EXPECT_EQ(Clock::time_point::max(), API::Detail::ScenarioDeadline(now, kLargest));
    // A deadline that wrapped round could lie before now and end the wait at once.
    EXPECT_LT(now, API::Detail::ScenarioDeadline(now, largestLimit));
}

} // namespace
