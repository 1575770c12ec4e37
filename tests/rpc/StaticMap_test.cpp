/*
 * Exercises a fixed-capacity map that exposes its keys and its values as two columns, first in
 * memory, then through Pack, the RPC serializer and Unpack. Helpers build keys from plain numbers
 * and assemble wire trees by hand, so that columns of unequal length or wrong type can reach
 * Unpack. The refusal tests start from a map that already holds entries, so a partly applied
 * change would show up afterwards.
 */
#include "StaticMap.h"

#include "CounterId.h"
#include "Pack.h"
#include "RecursiveAttribute.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace C = Korvanta::Communication;
using Korvanta::RPC::RecursiveAttribute;

namespace {

using TriggerMap = C::StaticMap<C::Trigger::CounterId, long long, 16>;

C::Trigger::CounterId id(int n)
{
    return static_cast<C::Trigger::CounterId>(n);
}

// Element 0 carries the keys as an int list, element 1 the values as a long long list. The lengths
// are not compared here, which lets the refusal test build columns that do not match.
RecursiveAttribute wireMap(std::vector<int> keys, std::vector<long long> values)
{
    return RecursiveAttribute(std::vector<RecursiveAttribute>{RecursiveAttribute(std::move(keys)),
                                                              RecursiveAttribute(std::move(values))});
}

// Consecutive keys from 100: ids(3) gives 100, 101, 102; ids(16) ends at 115 and fills a
// TriggerMap exactly; ids(17) is one key too many. The tests use 150 and 999 as keys outside these
// ranges.
std::vector<int> ids(int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(100 + i);
    }
    return out;
}

template <typename Map>
std::vector<long long> valuesOf(const Map& map)
{
    return std::vector<long long>(map.values().begin(), map.values().end());
}

} // namespace

TEST(StaticMap, FindAnswersTheValueOrTheEndOfTheValues)
{
    TriggerMap map;
    EXPECT_EQ(map.find(C::Trigger::CounterId::PacketCount), map.values().end());
    map[C::Trigger::CounterId::PacketCount] = 5;
    map[C::Trigger::CounterId::ByteCount] = 0; // present with value 0 is not absent
    ASSERT_NE(map.find(C::Trigger::CounterId::PacketCount), map.end());
    EXPECT_EQ(*map.find(C::Trigger::CounterId::PacketCount), 5);
    EXPECT_EQ(*map.find(C::Trigger::CounterId::ByteCount), 0);
    EXPECT_EQ(map.find(C::Trigger::CounterId::Timestamp), map.end());
    // Indexing an absent key inserts it with value 0, so the size becomes 3, and the find() above
    // has to come first.
    EXPECT_EQ(map[C::Trigger::CounterId::Timestamp], 0);
    EXPECT_EQ(map.size(), 3u);
}

TEST(StaticMap, OperatorIndexRefusesTheEntryBeyondCapacity)
{
    TriggerMap map;
    for (int key : ids(16)) {
        map[id(key)] = key;
    }
    EXPECT_EQ(map[id(100)], 100); // existing keys are still reachable when full
    try {
        map[id(999)];
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "StaticVector Capacity exceeded.");
    }
    // Both columns must still hold 16: a key stored before its value was refused would leave them
    // out of step.
    EXPECT_EQ(map.size(), 16u);
    EXPECT_EQ(map.values().size(), 16u);
    EXPECT_FALSE(map.contains(id(999)));
}

TEST(StaticMap, BuiltFromAnOrderedMapInAscendingKeyOrder)
{
    // std::map sorts by key, so 170, 100, 120 arrive as 100, 120, 170, and the value 7 moves to
    // the end with its key.
    const TriggerMap map(std::map<C::Trigger::CounterId, long long>{{id(170), 7}, {id(100), 1}, {id(120), 2}});
    EXPECT_EQ(std::vector<C::Trigger::CounterId>(map.keys().begin(), map.keys().end()),
              (std::vector<C::Trigger::CounterId>{id(100), id(120), id(170)}));
    EXPECT_EQ(valuesOf(map), (std::vector<long long>{1, 2, 7}));

    std::map<C::Trigger::CounterId, long long> seventeen;
    for (int key : ids(17)) {
        seventeen[id(key)] = key;
    }
    EXPECT_THROW(TriggerMap{seventeen}, std::runtime_error);
}

TEST(StaticMap, PackAndUnpackRoundTrip)
{
    TriggerMap map;
    map[id(120)] = -9;
    // Needs more than 32 bits, so a value column narrowed to int would fail the comparison below.
    map[id(100)] = 1LL << 40;
    const RecursiveAttribute tree = C::Pack(map);
    // Insertion order is kept on the wire: 120 was added first and stays ahead of 100.
    EXPECT_EQ(tree.elements<RecursiveAttribute>().at(0).elements<int>(), (std::vector<int>{120, 100}));

    TriggerMap back;
    C::Unpack(Korvanta::RPC::Deserialize(Korvanta::RPC::Serialize(tree)), back);
    EXPECT_EQ(back, map);
}

// Every refused wire map leaves the target exactly as it was: no half-assigned
// keys without values, nothing written past the capacity.
TEST(StaticMap, UnpackRefusalsLeaveTheMapUnchanged)
{
    struct Case {
        const char* what;
        RecursiveAttribute tree;
        const char* message; // nullptr: only the type is checked
    };
    // The "17 values" row breaks two rules, as it has only 3 keys, yet the expected message is the
    // one about capacity.
    const std::vector<Case> outOfRange = {
        {"17 keys", wireMap(ids(17), std::vector<long long>(17, 1)),
         "StaticVector::assign: given range exceeds capacity."},
        {"17 values", wireMap(ids(3), std::vector<long long>(17, 1)),
         "StaticVector::assign: given range exceeds capacity."},
        {"more keys than values", wireMap(ids(3), {1}), nullptr},
        {"more values than keys", wireMap(ids(1), {1, 2, 3}), nullptr},
        {"one column", RecursiveAttribute(std::vector<RecursiveAttribute>{RecursiveAttribute(ids(2))}), nullptr},
        {"empty list", RecursiveAttribute(std::vector<RecursiveAttribute>{}), nullptr},
    };
    for (const Case& c : outOfRange) {
        SCOPED_TRACE(c.what);
        TriggerMap map;
        // Key 150 is in none of the incoming columns, so an overwritten or added entry makes the
        // map differ from its copy.
        map[id(150)] = 42;
        const TriggerMap before = map;
        try {
            C::Unpack(c.tree, map);
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
        EXPECT_EQ(map, before);
    }

    TriggerMap map;
    map[id(150)] = 42;
    const TriggerMap before = map;
    EXPECT_THROW(C::Unpack(RecursiveAttribute(ids(2)), map), std::bad_cast);
    EXPECT_THROW(C::Unpack(wireMap(ids(1), {}), map), std::out_of_range);
    // The lengths match and 100 would fit an int, but a key column of type long long is still
    // refused.
    EXPECT_THROW(C::Unpack(RecursiveAttribute(std::vector<RecursiveAttribute>{
                               RecursiveAttribute(std::vector<long long>{100}), RecursiveAttribute(std::vector<long long>{1})}),
                           map),
                 std::bad_cast);
    EXPECT_EQ(map, before);
}

TEST(StaticMap, UnpackReplacesTheEntriesAndAcceptsExactlyCapacity)
{
    TriggerMap map;
    map[id(150)] = 42;
    // Sixteen incoming entries fit only because the old entry for 150 is dropped, not merged; key
    // 115 below is the last of them.
    C::Unpack(wireMap(ids(16), std::vector<long long>(16, 3)), map);
    EXPECT_EQ(map.size(), 16u);
    EXPECT_FALSE(map.contains(id(150)));
    EXPECT_EQ(*map.find(id(115)), 3);

    // Two empty columns are a valid empty map, whereas an outer list without columns is refused in
    // the test above.
    C::Unpack(wireMap({}, {}), map);
    EXPECT_TRUE(map.empty());
}
