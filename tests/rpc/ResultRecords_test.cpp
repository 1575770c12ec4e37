/*
 * Builds wire messages by hand as trees of RecursiveAttribute, unpacks them into result records
 * and checks what survives short, malformed or surplus input. In these trees a record is a list of
 * members in fixed order: first the timestamp, then counter maps, lists of samples or further
 * maps. The tolerance tests go from the tree helpers through read() to the assertions. The
 * round-trip test also covers the way out, passing records through Pack, Serialize, Deserialize
 * and Unpack and comparing both ends.
 */
#include "ResultRecords.h"

#include "Pack.h"
#include "RecursiveAttribute.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace C = Korvanta::Communication;
using Korvanta::RPC::RecursiveAttribute;

namespace {

using List = std::vector<RecursiveAttribute>;

// The vector is taken by value and moved into the node, so callers can write the elements as a
// braced list in place.
RecursiveAttribute list(List elements)
{
    return RecursiveAttribute(std::move(elements));
}

// A single number travels as a vector of one element, so 123 becomes a node holding {123}. The
// element type counts: a vector of int in this place raises std::bad_cast, as OtherErrorsPropagate
// shows.
RecursiveAttribute i64(long long v)
{
    return RecursiveAttribute(std::vector<long long>{v});
}

// A map travels as two parallel lists, where keys[i] belongs to values[i]. The lengths are not
// compared here, so a test can build a mismatched map such as {100, 110} with {1}.
RecursiveAttribute wireMap(std::vector<int> keys, std::vector<long long> values)
{
    return list({RecursiveAttribute(std::move(keys)), RecursiveAttribute(std::move(values))});
}

// Returns distinct ids in steps of ten: ids(3) gives 100, 110, 120 and ids(17) ends at 260. They
// must not repeat, or a map filled from them would hold fewer entries than the count asked for.
std::vector<int> ids(int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(100 + 10 * i);
    }
    return out;
}

// Unpacks into a default record, so a member that the tree does not deliver shows its default
// value afterwards. Exceptions from Unpack pass through to the test.
template <typename Record>
Record read(const RecursiveAttribute& tree)
{
    Record record;
    Unpack(tree, record);
    return record;
}

// Goes through the real byte encoding instead of handing the tree straight back, so a loss in
// packing, serializing or unpacking shows up as a difference from the input record.
template <typename Record>
Record throughBytes(const Record& record)
{
    return read<Record>(Korvanta::RPC::Deserialize(Korvanta::RPC::Serialize(Pack(record))));
}

// Fills any map type that has key_type and operator[], casting the plain integer ids to its key
// type. The argument is a std::map, so entries are inserted in ascending id order however the
// caller lists them.
template <typename Map>
Map sample(std::map<int, long long> entries)
{
    Map map;
    for (const auto& entry : entries) {
        map[static_cast<typename Map::key_type>(entry.first)] = entry.second;
    }
    return map;
}

} // namespace

TEST(ResultRecords, DefaultRecordsAreZeroAndEmpty)
{
    // The defaults matter because unpacking leaves members alone that a message lacks: what a
    // fresh record holds is what a reader of a short message sees.
    const C::Frame::History history;
    EXPECT_EQ(history.timestamp, 0);
    EXPECT_TRUE(history.intervalSamples.empty());
    EXPECT_TRUE(history.cumulativeSamples.empty());
    const C::Latency::Tracker::ResultHistory tracker;
    EXPECT_EQ(tracker.timestamp, 0);
    EXPECT_TRUE(tracker.intervalBucketCounts.empty());
    EXPECT_TRUE(C::HTTP::MultiClient::History().cumulativeSamples.empty());
}

TEST(ResultRecords, ConstructorsTakeAllMembersInWireOrder)
{
    using Sample = C::Trigger::CounterSample;
    const C::Trigger::Result result(7, sample<Sample>({{100, 1}}));
    EXPECT_EQ(result.timestamp, 7);
    // Unlike a std::map iterator, the iterator that find() returns yields the value itself and not
    // a key/value pair. The cast id 100 is the one named PacketCount.
    EXPECT_EQ(*result.counters.find(C::Trigger::CounterId::PacketCount), 1);

    // One interval sample against two cumulative ones, so that mixing up the two vector parameters
    // would change the sizes checked below.
    std::vector<Sample> interval{sample<Sample>({{100, 1}})};
    std::vector<Sample> cumulative{sample<Sample>({{100, 2}}), sample<Sample>({{100, 3}})};
    const C::Trigger::History history(9, std::move(interval), std::move(cumulative));
    EXPECT_EQ(history.timestamp, 9);
    EXPECT_EQ(history.intervalSamples.size(), 1u);
    EXPECT_EQ(history.cumulativeSamples.size(), 2u);
}

// A server that sends only the timestamp: the counters stay empty, so every
// counter reads as absent (which the result classes turn into CounterUnavailable).
TEST(ResultRecords, TimestampOnlyResultHasNoCounters)
{
    const auto result = read<C::Frame::Result>(list({i64(123)}));
    EXPECT_EQ(result.timestamp, 123);
    EXPECT_TRUE(result.counters.empty());
    EXPECT_EQ(result.counters.find(C::Frame::CounterId::PacketCount), result.counters.end());
}

// Each refused counter map keeps the record's counters as they were while the
// timestamp and the members after it are still read.
TEST(ResultRecords, RefusedCounterMapLeavesTheMemberAndReadsTheRest)
{
    const RecursiveAttribute refused[] = {
        wireMap(ids(17), std::vector<long long>(17, 1)), // beyond capacity 16
        wireMap(ids(3), {1}),                            // more keys than values
        wireMap(ids(1), {1, 2}),                         // more values than keys
        list({RecursiveAttribute(ids(2))}),              // values missing
    };
    for (const RecursiveAttribute& counters : refused) {
        const auto result = read<C::Trigger::Result>(list({i64(55), counters}));
        EXPECT_EQ(result.timestamp, 55);
        EXPECT_TRUE(result.counters.empty());

        // The counter map sits in the middle here, so finding {64: 9} behind it proves that
        // reading went on. The 17-entry map is accepted by this record, whose counters are not
        // bound to 16, hence no check that they are empty.
        const auto sizes = read<C::SizeDistribution::SizeDistributionCounters>(
            list({i64(5), counters, list({RecursiveAttribute(std::vector<int>{64}), i64(9)})}));
        EXPECT_EQ(sizes.packetsPerFrameSize, (std::map<int, long long>{{64, 9}}));
    }
    // Seventeen entries fit a size distribution's map.
    const auto sizes = read<C::SizeDistribution::SizeDistributionCounters>(
        list({i64(1), wireMap(ids(17), std::vector<long long>(17, 4))}));
    EXPECT_EQ(sizes.counters.size(), 17u);
}

TEST(ResultRecords, SamplesBeforeAFailingSampleStay)
{
    // Reading a list of samples stops at the first bad one: {good, good, bad, good} leaves two
    // samples, and the good one after the bad one is not picked up. The next member is still read,
    // which gives the single cumulative sample.
    const RecursiveAttribute good = wireMap({100}, {1});
    const RecursiveAttribute bad = wireMap({100, 110}, {1});
    const auto history =
        read<C::OutOfSequence::History>(list({i64(3), list({good, good, bad, good}), list({good})}));
    EXPECT_EQ(history.timestamp, 3);
    EXPECT_EQ(history.intervalSamples.size(), 2u);
    ASSERT_EQ(history.cumulativeSamples.size(), 1u);

    const auto monitor = read<C::InterfaceMonitor::History>(list({i64(3), list({good, bad}), list({bad})}));
    EXPECT_EQ(monitor.intervalSamples.size(), 1u);
    EXPECT_TRUE(monitor.cumulativeSamples.empty());
    // A kept sample must be whole. One that took over its keys but not its values would show
    // different lengths here.
    for (const auto& kept : monitor.intervalSamples) {
        EXPECT_EQ(kept.keys().size(), kept.values().size());
    }
}

TEST(ResultRecords, MembersAMessageLacksKeepTheirPreviousValues)
{
    C::Latency::Tracker::Result result;
    // Start values that differ from the message and from the defaults, to tell a kept member from
    // an overwritten or reset one: the timestamp goes from -1 to 10 while {7, 8} stays.
    result.timestamp = -1;
    result.bucketCounts = {7, 8};
    Unpack(list({i64(10)}), result);
    EXPECT_EQ(result.timestamp, 10);
    EXPECT_EQ(result.bucketCounts, (std::vector<long long>{7, 8}));

    // Extra trailing members are ignored.
    const auto longer = read<C::Stream::StreamResult>(list({i64(4), wireMap({100}, {2}), i64(99)}));
    EXPECT_EQ(*longer.counters.find(C::Stream::CounterId::PacketCount), 2);
}

// Only std::out_of_range is tolerated; other errors reach the caller.
TEST(ResultRecords, OtherErrorsPropagate)
{
    C::Frame::Result result;
    // The outer node must be a list of nodes, and the timestamp inside it a vector of long long. A
    // vector of int is not widened, so both calls end in std::bad_cast.
    EXPECT_THROW(Unpack(RecursiveAttribute(std::vector<long long>{1}), result), std::bad_cast);
    EXPECT_THROW(Unpack(list({RecursiveAttribute(std::vector<int>{1})}), result), std::bad_cast);
    // A node that has been moved from can no longer be unpacked. The variable taken exists just to
    // carry out the move.
    RecursiveAttribute moved = list({});
    RecursiveAttribute taken = std::move(moved);
    EXPECT_THROW(Unpack(moved, result), std::runtime_error);

    C::Frame::FrameSizeModifierResult sizes;
    // The message is compared as well as the type, which EXPECT_THROW cannot do. Two keys against
    // one value are an error in this std::map member, whereas the same mismatch in a counter map
    // is passed over.
    try {
        Unpack(list({i64(1), wireMap({}, {}), wireMap({64, 128}, {1})}), sizes);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Deserialization failed for std::map: number of keys != number of values.");
    }
}

TEST(ResultRecords, EveryRecordRoundTripsThroughBytes)
{
    using namespace C;
    // The negative value checks that the sign survives the encoding.
    const auto frame = sample<Frame::CounterSample>({{100, 5}, {170, -6}});
    EXPECT_EQ(throughBytes(Frame::Result(1, frame)).counters, frame);
    const auto frameHistory = throughBytes(Frame::History(2, {frame, frame}, {frame}));
    EXPECT_EQ(frameHistory.intervalSamples, (std::vector<Frame::CounterSample>{frame, frame}));
    EXPECT_EQ(frameHistory.cumulativeSamples.size(), 1u);

    Frame::FrameSizeModifierResult sizes;
    sizes.timestamp = 3;
    sizes.counters = frame;
    // The value 1LL << 40 does not fit into 32 bits, so a narrowing anywhere on the way would
    // change it.
    sizes.packetsPerFrameSize = {{64, 10}, {1518, 1LL << 40}};
    const auto sizesBack = throughBytes(sizes);
    EXPECT_EQ(sizesBack.counters, frame);
    EXPECT_EQ(sizesBack.packetsPerFrameSize, sizes.packetsPerFrameSize);

    const auto stream = sample<Stream::CounterSample>({{110, 1}});
    EXPECT_EQ(throughBytes(Stream::StreamResult(4, stream)).timestamp, 4);
    // The empty interval list must still take up its place in the message, otherwise the
    // cumulative samples would be read as interval samples.
    EXPECT_EQ(throughBytes(Stream::History(5, {}, {stream})).cumulativeSamples.at(0), stream);

    const auto basic = sample<Latency::Basic::CounterSample>({{200, 7}, {220, 8}});
    EXPECT_EQ(throughBytes(Latency::Basic::History(6, {basic}, {})).intervalSamples.at(0), basic);

    Latency::Tracker::ResultHistory tracker;
    tracker.timestamp = 7;
    tracker.intervalSamples = {sample<Latency::Tracker::CounterSample>({{290, 1}})};
    tracker.intervalBucketCounts = {{1, 2, 3}};
    // The empty inner list has to survive as an element of its own. If it were dropped, {4} would
    // move from index 1 to index 0.
    tracker.cumulativeBucketCounts = {{}, {4}};
    const auto trackerBack = throughBytes(tracker);
    EXPECT_EQ(trackerBack.intervalSamples, tracker.intervalSamples);
    EXPECT_EQ(trackerBack.intervalBucketCounts, tracker.intervalBucketCounts);
    EXPECT_EQ(trackerBack.cumulativeBucketCounts, tracker.cumulativeBucketCounts);

    const auto monitor = sample<InterfaceMonitor::CounterSample>({{350, 1}, {100, 2}});
    EXPECT_EQ(throughBytes(InterfaceMonitor::InterfaceMonitorResult(8, monitor)).counters, monitor);
    const auto http = sample<HTTP::MultiClient::CounterSample>({{700, 3}});
    EXPECT_EQ(throughBytes(HTTP::MultiClient::History(9, {http}, {http})).cumulativeSamples.at(0), http);
}
