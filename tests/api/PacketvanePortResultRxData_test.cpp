/*
 * Tests how the unicast and broadcast counters of a port are merged into the all-frames set, and
 * how the getters of a counter set read them. The merge is called directly with hand-built maps,
 * and a table of cases lists the merged text together with the warnings logged on the way. The
 * getter tests go through a fake server's reply instead, so the counters pass through a snapshot
 * before they are read. Counters appear in the tables by number, such as 100 for the packet count
 * and 170 for the interval duration.
 */
#include "PacketvanePortResultRxData.h"

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "DataSize.h"
#include "Duration.h"
#include "Exception.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultSnapshot.h"
#include "PacketvaneServer.h"
#include "PortCounterText.h"
#include "TrafficServerSetup.h"

namespace {

using API::PacketvanePortResultRxData;
using CounterMap = PacketvanePortResultRxData::CounterMap;
using Korvanta::Communication::Trigger::CounterId;
using Korvanta::Logging::WARNING;
using pvtest::Counters;

CounterMap MapOf(const Counters& counters)
{
    CounterMap map;
    for (const auto& counter : counters) {
        // Appended as received, repeated identifiers included.
        std::vector<CounterId> ids(map.keys().begin(), map.keys().end());
        std::vector<long long> values(map.values().begin(), map.values().end());
        ids.push_back(static_cast<CounterId>(counter.first));
        values.push_back(counter.second);
        // The map takes two parallel lists, so identifier i belongs to value i. Handing over the
        // old entries first keeps the order of the input.
        map.assign(ids, values);
    }
    return map;
}

// Writes the entries in stored order, as in 100=7,110=0, so the expected texts of the merge also
// fix the order of its counters.
std::string TextOf(const CounterMap& map)
{
    std::string text;
    for (std::size_t i = 0; i < map.size(); ++i)
        text += (i ? "," : "") + std::to_string(static_cast<int>(map.keys()[i])) + "=" + std::to_string(map.values()[i]);
    return text;
}

const char* const kOld = "An old server version is detected! Please update your server!";
// Differs from kOld just by a second space after the first sentence. The warnings are compared as
// whole texts, so both constants are needed.
const char* const kOldTimestamp = "An old server version is detected!  Please update your server!";
// Expected when both sets carry a timestamp other than 0 and the two differ: 5 and 6 give the
// unicast 5. If one side is 0 or missing, the other side is taken and kOldTimestamp is logged.
const char* const kBadTimestamp =
    "Invalid unicast/broadcast timestamp received, selecting unicast timestamp. Please update your server!";
// Expected for two different intervals, where 5 and 6 give 5, and for 0 on both sides, which stays
// 0. A single missing or zero side is filled from the other without a warning.
const char* const kBadInterval = "Invalid unicast/broadcast interval duration received, selecting unicast interval "
                                 "duration. Please update your server!";
// Logged by the interval source in the test itself, so the list of warnings also shows whether the
// source was called, and after which warnings.
const char* const kAsked = "(sampling interval asked)";

TEST(PacketvanePortResultRxDataMergeTest, MergesEachCounterByItsRuleWithItsWarnings)
{
    // Both sets carry the counts, the timestamp and the interval, unless a case says otherwise.
    const Counters base = {{100, 1}, {110, 64}, {120, 9}, {170, 1000}};
    // Overwrites a counter of the base in place or appends a new one. Appended counters land
    // behind 170, yet the merged text has them before it, so the merge sets its own order.
    auto with = [&base](Counters changes) {
        Counters counters = base;
        for (const auto& change : changes) {
            bool replaced = false;
            for (auto& counter : counters) {
                if (counter.first == change.first) {
                    counter.second = change.second;
                    replaced = true;
                }
            }
            if (!replaced)
                counters.push_back(change);
        }
        return counters;
    };
    auto without = [](Counters counters, int id) {
        Counters kept;
        for (const auto& counter : counters) {
            if (counter.first != id)
                kept.push_back(counter);
        }
        return kept;
    };
    // Adding 1 to this value has to give the smallest one. Signed overflow is undefined in C++, so
    // the merge cannot rely on a plain signed addition.
    const long long max = std::numeric_limits<long long>::max();
    const struct {
        const char* what;
        Counters unicast;
        Counters broadcast;
        // A count or timestamp missing on both sides becomes 0 and logs kOld. With nothing at all
        // that happens for 100, 110 and 120, so three times; with 7 unicast frames alone it
        // happens twice. Counters 130 and 150 take the smaller side, 140 and 160 the larger, so 64
        // and 60 give 60 for 150. These four are left out if both sides lack them.
        std::string all;
        std::vector<std::string> warnings;
    } cases[] = {
        {"only unicast frames", {{100, 7}}, {}, "100=7,110=0,120=0,170=555", {kOld, kOld, kAsked}},
        {"nothing at all", {}, {}, "100=0,110=0,120=0,170=555", {kOld, kOld, kOld, kAsked}},
        {"counts add", with({{100, 3}}), with({{100, 4}}), "100=7,110=128,120=9,170=1000", {}},
        {"counts wrap instead of overflowing", with({{110, max}}), with({{110, 1}}),
         "100=2,110=" + std::to_string(std::numeric_limits<long long>::min()) + ",120=9,170=1000", {}},
        {"broadcast timestamp 0", with({{120, 5}}), with({{120, 0}}), "100=2,110=128,120=5,170=1000", {kOldTimestamp}},
        {"broadcast timestamp missing", with({{120, 5}}), without(base, 120), "100=2,110=128,120=5,170=1000",
         {kOldTimestamp}},
        {"unicast timestamp 0", with({{120, 0}}), with({{120, 6}}), "100=2,110=128,120=6,170=1000", {kOldTimestamp}},
        {"timestamps differ", with({{120, 5}}), with({{120, 6}}), "100=2,110=128,120=5,170=1000", {kBadTimestamp}},
        {"intervals both 0", with({{170, 0}}), with({{170, 0}}), "100=2,110=128,120=9,170=0", {kBadInterval}},
        {"intervals differ", with({{170, 5}}), with({{170, 6}}), "100=2,110=128,120=9,170=5", {kBadInterval}},
        {"unicast interval missing", without(base, 170), with({{170, 1000000000}}), "100=2,110=128,120=9,170=1000000000",
         {}},
        {"broadcast interval 0", with({}), with({{170, 0}}), "100=2,110=128,120=9,170=1000", {}},
        {"minimum, maximum, first and last", with({{130, 20}, {140, 80}, {150, 64}, {160, 1518}}),
         with({{130, 10}, {140, 90}, {150, 60}, {160, 64}}),
         "100=2,110=128,120=9,130=10,140=90,150=60,160=1518,170=1000", {}},
        {"only broadcast sizes", with({}), with({{150, 60}, {160, 70}}), "100=2,110=128,120=9,150=60,160=70,170=1000", {}},
        {"only unicast sizes", with({{150, 64}, {160, 65}}), with({}), "100=2,110=128,120=9,150=64,160=65,170=1000", {}},
        {"the first of a repeated counter", [&base] {
             // Built by hand because the helper above would overwrite the first 150 with the
             // second. The merge has to read 64, the first entry, and not 10.
             Counters counters = base;
             counters.insert(counters.end(), {{150, 64}, {150, 10}});
             return counters;
         }(),
         with({}),
         "100=2,110=128,120=9,150=64,170=1000", {}},
        {"unknown counters are not merged", with({{999, 1}}), with({{999, 2}}), "100=2,110=128,120=9,170=1000", {}},
    };
    for (const auto& c : cases) {
        pvtest::CapturedLog log(WARNING);
        // The source is a last resort for when neither set has an interval; calling it in other
        // cases would put kAsked into their warnings.
        const CounterMap all = API::Detail::MergeRxAllCounters(MapOf(c.unicast), MapOf(c.broadcast), [] {
            KORVANTA_LOG(WARNING) << kAsked;
            return int64_t(555);
        });
        EXPECT_EQ(c.all, TextOf(all)) << c.what;
        std::vector<std::string> warnings;
        for (const auto& line : log.lines())
            warnings.push_back(line.second);
        EXPECT_EQ(c.warnings, warnings) << c.what;
    }
}

TEST(PacketvanePortResultRxDataMergeTest, AFailingIntervalSourcePassesItsError)
{
    // Both maps are empty so that the source is needed at all; its error has to reach the caller.
    EXPECT_THROW(API::Detail::MergeRxAllCounters(CounterMap(), CounterMap(),
                                                 []() -> int64_t { throw API::TechnicalError("lost"); }),
                 API::TechnicalError);
}

TEST(PacketvanePortResultRxDataTypeTest, CounterTypeTexts)
{
    EXPECT_EQ("RxBroadcast", API::ConvertCounterType(PacketvanePortResultRxData::RxBroadcast));
    EXPECT_EQ("RxUnicast", API::ConvertCounterType(PacketvanePortResultRxData::RxUnicast));
    EXPECT_EQ("RxAll", API::ConvertCounterType(PacketvanePortResultRxData::RxAll));
    // Numbers without an enumerator, 3 here and -1 below, must give a fixed text; an unchecked
    // table lookup would read outside its bounds.
    EXPECT_EQ("UNKNOWN", API::ConvertCounterType(static_cast<PacketvanePortResultRxData::CounterType>(3)));
    std::ostringstream out;
    out << PacketvanePortResultRxData::RxAll << static_cast<PacketvanePortResultRxData::CounterType>(-1);
    EXPECT_EQ("RxAllUNKNOWN", out.str());
}

/// The snapshot of a port whose server reports these counters.
class PacketvanePortResultRxDataTest : public ::testing::Test {
protected:
    PacketvanePortResultRxDataTest() : connected(pvtest::TwoTrunksAndNonTrunk()) {}

    API::PacketvanePortResultSnapshot* snapshotOf(const Counters& unicast, const Counters& broadcast = {})
    {
        // The reply must be set before ResultGet fetches it. A test may call this twice and then
        // relies on getting a snapshot of the second reply.
        connected.fake.reply("Port.GetCounters", pvtest::ResultText(1, pvtest::SnapshotText(unicast, broadcast)));
        return connected.server->PortCreate("trunk-1-1")->ResultGet();
    }

    pvtest::ConnectedServer connected;
};

TEST_F(PacketvanePortResultRxDataTest, GettersReadTheirCounters)
{
    PacketvanePortResultRxData* unicast =
        snapshotOf({{100, 10}, {110, 1000}, {120, 7}, {130, 3}, {140, 6}, {150, 64}, {160, 4294968814LL},
                    {170, 5000000000LL}})
            ->RxUnicastGet();
    EXPECT_EQ(10, unicast->PacketCountGet());
    EXPECT_EQ(1000, unicast->ByteCountGet());
    // Each frame adds 4 bytes of CRC: 1000 + 10 x 4 = 1040.
    EXPECT_EQ(1040, unicast->ByteCountWithCRCGet());
    EXPECT_EQ(7, unicast->TimestampGet());
    EXPECT_EQ(3, unicast->TimestampFirstGet());
    EXPECT_EQ(6, unicast->TimestampLastGet());
    EXPECT_EQ(64, unicast->FramesizeMinimumGet());
    EXPECT_EQ(1518, unicast->FramesizeMaximumGet()); // the low 32 bits of 2^32 + 1518
    // More than 32 bits can hold, so unlike the frame sizes a duration must not be narrowed.
    EXPECT_EQ(5000000000LL, unicast->IntervalDurationGet());

    const auto& attributes = unicast->GetAttributeGetters();
    EXPECT_EQ("RxUnicast", attributes.at("Counter.Type")());
    EXPECT_EQ("10", attributes.at("PacketCount")());
    EXPECT_EQ(API::Detail::ToInfoText(API::DataSize(1040)), attributes.at("ByteCount.WithCRC")());
    EXPECT_EQ(API::Detail::ToInfoText(API::Duration(5000000000LL)), attributes.at("Interval.Duration")());
    EXPECT_EQ(API::Detail::ToInfoText(API::DataSize(1518)), attributes.at("Framesize.Maximum")());
}

TEST_F(PacketvanePortResultRxDataTest, MissingCountersAreUnavailableByName)
{
    // The broadcast set of this reply is empty.
    PacketvanePortResultRxData* broadcast = snapshotOf({{100, 1}, {120, 1}, {170, 1}})->RxBroadcastGet();
    using Getter = int64_t (*)(const PacketvanePortResultRxData&);
    // ByteCountWithCRCGet is listed under ByteCount because, with both of its counters missing,
    // that is the one it reports. The common int64_t return type lets one function pointer type
    // serve all the getters.
    const struct {
        const char* counter;
        Getter get;
    } getters[] = {
        {"PacketCount", [](const PacketvanePortResultRxData& d) -> int64_t { return d.PacketCountGet(); }},
        {"ByteCount", [](const PacketvanePortResultRxData& d) -> int64_t { return d.ByteCountGet(); }},
        {"ByteCount", [](const PacketvanePortResultRxData& d) -> int64_t { return d.ByteCountWithCRCGet(); }},
        {"Timestamp", [](const PacketvanePortResultRxData& d) -> int64_t { return d.TimestampGet(); }},
        {"TimestampFirst", [](const PacketvanePortResultRxData& d) -> int64_t { return d.TimestampFirstGet(); }},
        {"TimestampLast", [](const PacketvanePortResultRxData& d) -> int64_t { return d.TimestampLastGet(); }},
        {"FramesizeMinimum", [](const PacketvanePortResultRxData& d) -> int64_t { return d.FramesizeMinimumGet(); }},
        {"FramesizeMaximum", [](const PacketvanePortResultRxData& d) -> int64_t { return d.FramesizeMaximumGet(); }},
        {"IntervalDuration", [](const PacketvanePortResultRxData& d) -> int64_t { return d.IntervalDurationGet(); }},
    };
    for (const auto& getter : getters) {
        try {
            getter.get(*broadcast);
            ADD_FAILURE() << getter.counter;
        } catch (const API::PrivateExceptions::CounterUnavailable& error) {
            EXPECT_EQ(getter.counter, error.getInfo());
            EXPECT_EQ("The counter " + std::string(getter.counter) + " is unavailable", std::string(error.what()));
            EXPECT_EQ("DomainError", error.getPublicName());
        }
    }
    // Fetching the getters works on an empty set; the error comes when one of them is called.
    for (const auto& attribute : broadcast->GetAttributeGetters()) {
        if (attribute.first == "Counter.Type")
            EXPECT_EQ("RxBroadcast", attribute.second());
        else
            EXPECT_THROW(attribute.second(), API::PrivateExceptions::CounterUnavailable) << attribute.first;
    }

    // With the byte count alone, the packet count is the one missing.
    PacketvanePortResultRxData* bytesOnly = snapshotOf({{110, 1}})->RxUnicastGet();
    try {
        bytesOnly->ByteCountWithCRCGet();
        ADD_FAILURE();
    } catch (const API::PrivateExceptions::CounterUnavailable& error) {
        EXPECT_EQ("PacketCount", error.getInfo());
    }
}

} // namespace
