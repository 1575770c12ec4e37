/*
 * Checks how Port::Result and Port::History become attribute trees through Pack and are read back
 * by Unpack, with the trees written as compact text. Members travel by position: the timestamp
 * first, the counters as a list of maps, and each map as a list of keys beside a list of values.
 * Reading accepts short lists and leaves a map empty when its columns cannot be used.
 */
#include "PortRecords.h"

#include <gtest/gtest.h>

#include "Pack.h"
#include "RecursiveAttribute.h"
#include "ValueText.h"

namespace {

using namespace Korvanta::Communication;

std::string Text(const Korvanta::RPC::RecursiveAttribute& tree)
{
    return pvtest::ValueText(tree);
}

TEST(PortRecordsTest, RecordsTravelAsListsOfTheirMembers)
{
    Port::Result result;
    result.timestamp = 5;
    result.counters.unicast[Trigger::CounterId::PacketCount] = 7;
    result.counters.broadcast[Trigger::CounterId::Timestamp] = 9;
    using Korvanta::RPC::Pack;
    EXPECT_EQ("L[I64[5],L[L[I32[100],I64[7]],L[I32[120],I64[9]]]]", Text(Pack(result)));

    Port::History history;
    history.timestamp = 1;
    history.cumulativeSamples.push_back(result.counters);
    // The empty L[] holds the place of a member the test leaves unset, so cumulativeSamples still
    // stands third.
    EXPECT_EQ("L[I64[1],L[],L[L[L[I32[100],I64[7]],L[I32[120],I64[9]]]]]", Text(Pack(history)));
}

TEST(PortRecordsTest, MissingOrOversizedMembersKeepTheirDefaults)
{
    const struct {
        const char* wire;
        long long timestamp;
        std::size_t unicast;
        std::size_t broadcast;
    } cases[] = {
        {"L[I64[3],L[L[I32[100],I64[1]]]]", 3, 1, 0}, // an older server: no broadcast map
        {"L[I64[3]]", 3, 0, 0},                        // no counters at all
        {"L[I64[3],L[L[I32[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17],"
         "I64[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]],L[I32[100],I64[1]]]]",
         3, 0, 1}, // 17 counters do not fit
        {"L[I64[3],L[L[I32[100,110],I64[1]],L[I32[100],I64[1]]]]", 3, 0, 1}, // unequal lists
    };
    for (const auto& c : cases) {
        // A fresh record for each row, so a size of 0 shows the default.
        Port::Result result;
        Unpack(pvtest::ParseValueText(c.wire), result);
        EXPECT_EQ(c.timestamp, result.timestamp) << c.wire;
        EXPECT_EQ(c.unicast, result.counters.unicast.size()) << c.wire;
        EXPECT_EQ(c.broadcast, result.counters.broadcast.size()) << c.wire;
    }
}

} // namespace
