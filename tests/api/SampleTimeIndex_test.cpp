/*
 * Checks an index that leads from a time to the position of the first sample with that time. Times
 * are entered in order of position, with Reserve() before each Enter(), and the newest entry can
 * be withdrawn and entered again when its time changes. The answers are compared with a plain
 * search over times that are even, clustered, repeated, out of order or at the ends of the 64-bit
 * range.
 */
#include "SampleTimeIndex.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using API::Detail::SampleTimeIndex;
constexpr std::size_t kNowhere = SampleTimeIndex::kNowhere;
constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();

/// The times entered in order, each at its position.
void EnterAll(SampleTimeIndex& index, const std::vector<int64_t>& times)
{
    for (std::size_t position = 0; position < times.size(); ++position) {
        index.Reserve();
        index.Enter(times[position], position);
    }
}

/// The position of the first of `times` equal to `time`, or kNowhere.
std::size_t FirstOf(const std::vector<int64_t>& times, int64_t time)
{
    // Searches from the front, so a repeated time gives its lowest position: 30 in {30, 10, 20,
    // 30} gives 0.
    for (std::size_t position = 0; position < times.size(); ++position) {
        if (times[position] == time)
            return position;
    }
    return kNowhere;
}

TEST(SampleTimeIndexTest, EachTimeLeadsToItsFirstSampleWhateverTheSpacing)
{
    // The gaps between cubes grow from 1 to 267307, so these times are far from evenly spaced.
    std::vector<int64_t> cubes;
    for (int64_t n = 0; n < 300; ++n)
        cubes.push_back(n * n * n);
    const struct {
        const char* name;
        std::vector<int64_t> times;
    } rows[] = {
        {"empty", {}},
        {"one", {5}},
        {"even", {10, 20, 30, 40, 50, 60, 70}},
        {"clustered", {1, 2, 3, 1000, 1001, 1002, 5000000, 5000001}},
        {"whole range", {kLowest, kLowest + 1, -1, 0, 1, kHighest - 1, kHighest}},
        {"out of order and repeated", {30, 10, 20, 30, 10, 40, 25, 40, 5, 25}},
        {"cubes", cubes},
    };
    for (const auto& row : rows) {
        SampleTimeIndex index;
        EnterAll(index, row.times);
        std::vector<int64_t> probes = {kLowest, kHighest, 0};
        for (int64_t time : row.times) {
            probes.push_back(time);
            // Subtracting 1 from the lowest value would overflow, which is undefined for signed
            // numbers; the check for kHighest below does the same for adding 1.
            if (time != kLowest)
                probes.push_back(time - 1);
            if (time != kHighest)
                probes.push_back(time + 1);
        }
        for (int64_t probe : probes)
            EXPECT_EQ(FirstOf(row.times, probe), index.Find(probe)) << row.name << " @ " << probe;
    }
}

TEST(SampleTimeIndexTest, TheNewestEntryIsWithdrawnAndEnteredAgainAfterItsTimeChanged)
{
    SampleTimeIndex index;
    EnterAll(index, {10, 20, 30});
    // The newest sample's time goes down, then back up.
    index.Withdraw(30, 2);
    EXPECT_EQ(kNowhere, index.Find(30));
    index.Reserve();
    index.Enter(15, 2);
    EXPECT_EQ(2u, index.Find(15));
    index.Withdraw(15, 2);
    EXPECT_EQ(kNowhere, index.Find(15));
    index.Reserve();
    index.Enter(30, 2);
    EXPECT_EQ(2u, index.Find(30));

    // A newest sample repeating an older time has no entry of its own: withdrawing it keeps the
    // older one's.
    index.Reserve();
    index.Enter(20, 3);
    // The position tells the two samples apart: the entry for 20 belongs to position 1, so
    // withdrawing position 3 must not remove it.
    index.Withdraw(20, 3);
    EXPECT_EQ(1u, index.Find(20));

    index.Clear();
    for (int64_t time : {10, 15, 20, 30})
        EXPECT_EQ(kNowhere, index.Find(time)) << time;
    // Positions start again at 0 after Clear().
    EnterAll(index, {30});
    EXPECT_EQ(0u, index.Find(30));
}

} // namespace
