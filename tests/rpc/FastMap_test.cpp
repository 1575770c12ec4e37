#include "FastMap.h"

#include "CounterId.h"
#include "Pack.h"
#include "RecursiveAttribute.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace C = Korvanta::Communication;
using Korvanta::RPC::RecursiveAttribute;

namespace {

using MonitorMap = C::FastMap<C::InterfaceMonitor::CounterId, long long>;

C::InterfaceMonitor::CounterId id(int n)
{
    return static_cast<C::InterfaceMonitor::CounterId>(n);
}

RecursiveAttribute wireMap(std::vector<int> keys, std::vector<long long> values)
{
    return RecursiveAttribute(std::vector<RecursiveAttribute>{RecursiveAttribute(std::move(keys)),
                                                              RecursiveAttribute(std::move(values))});
}

} // namespace

TEST(FastMap, GrowsWithoutLimitAndKeepsArrivalOrder)
{
    MonitorMap map;
    for (int i = 0; i < 1000; ++i) {
        map[id(1000 - i)] = i;
    }
    EXPECT_EQ(map.size(), 1000u);
    EXPECT_EQ(map.keys().front(), id(1000));
    EXPECT_EQ(*map.find(id(1)), 999);
    EXPECT_EQ(map.find(id(0)), map.end());
}

TEST(FastMap, UnpackTakesAnyLengthAndRoundTrips)
{
    std::vector<int> keys;
    std::vector<long long> values;
    for (int i = 0; i < 100; ++i) {
        keys.push_back(i);
        values.push_back(-i);
    }
    MonitorMap map;
    C::Unpack(wireMap(keys, values), map);
    EXPECT_EQ(map.size(), 100u);
    EXPECT_EQ(*map.find(id(99)), -99);

    MonitorMap back;
    C::Unpack(C::Pack(map), back);
    EXPECT_EQ(back, map);
}

// A server that sends more keys than values must not make a lookup reach past the values.
TEST(FastMap, UnequalListsAreRefusedAndLeaveTheMapUnchanged)
{
    MonitorMap map;
    map[id(100)] = 7;
    const MonitorMap before = map;
    EXPECT_THROW(C::Unpack(wireMap({100, 110, 200}, {1}), map), std::out_of_range);
    EXPECT_THROW(C::Unpack(wireMap({100}, {1, 2}), map), std::out_of_range);
    EXPECT_THROW(C::Unpack(RecursiveAttribute(std::vector<RecursiveAttribute>{RecursiveAttribute(std::vector<int>{1})}), map),
                 std::out_of_range);
    EXPECT_EQ(map, before);
    EXPECT_EQ(map.find(id(200)), map.end());
}
