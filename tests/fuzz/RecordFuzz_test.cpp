// Feeds random, mutated and truncated value trees and payload bytes to every
// record reader of the counter and result records. A reader may only fail with
// the errors it states (std::bad_cast, std::out_of_range, std::runtime_error);
// whatever it accepted must leave every counter map consistent: as many values
// as keys, within its capacity, and every key findable. Seeded, so a failure
// repeats; bounded, so it runs in well under a second.

#include "CaptureRecords.h"
#include "PhysicalInterfaceDescriptor.h"
#include "ResultRecords.h"
#include "RuntimeStatusResult.h"
#include "TagFormat.h"
#include "TagMetrics.h"

#include "Pack.h"
#include "RecursiveAttribute.h"
#include "RemoteId.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace C = Korvanta::Communication;
using Korvanta::RPC::RecursiveAttribute;

namespace {

using List = std::vector<RecursiveAttribute>;

// Makes all random input from one seeded engine, so the order of calls matters as much as the
// seed: an extra draw changes what every later call gets. The standard leaves the mapping of
// uniform_int_distribution to the library, so the same seed may give other trees with another
// standard library.
class TreeSource {
public:
    explicit TreeSource(std::uint64_t seed) : rng_(seed) {}

    // n must be at least 1, since 0 would wrap n - 1 to the largest size_t; callers that pass a
    // size add one to it or check for empty first.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

    /// A random tree of at most the given depth; element counts now and then
    /// above the largest counter-map capacity.
    RecursiveAttribute random(int depth)
    {
        const std::size_t count = chance(10) ? 15 + below(20) : below(5);
        // At depth 0 only the four flat kinds are drawn, which ends the recursion: random(3) nests
        // at most three lists above a flat node.
        switch (below(depth > 0 ? 5 : 4)) {
        case 0:
            return RecursiveAttribute(fill<int>(count, [this] { return static_cast<int>(number()); }));
        case 1:
            return RecursiveAttribute(fill<long long>(count, [this] { return number(); }));
        case 2:
            return RecursiveAttribute(fill<double>(count, [this] { return static_cast<double>(number()); }));
        case 3:
            return RecursiveAttribute(fill<std::string>(count, [this] { return std::string(below(4), '\0'); }));
        default:
            return RecursiveAttribute(fill<RecursiveAttribute>(count, [this, depth] { return random(depth - 1); }));
        }
    }

    /// The tree with some nodes replaced, lists truncated or extended and flat
    /// nodes cut short.
    RecursiveAttribute mutate(const RecursiveAttribute& tree, int depth)
    {
        // The draw comes before the children are visited, so a replaced node takes its whole
        // subtree with it and the new tree is returned without further mutation.
        if (chance(8)) {
            return random(depth);
        }
        try {
            // Asking a flat node for RecursiveAttribute elements raises std::bad_cast, which is
            // how lists and flat nodes are told apart; flat nodes go on to cutShort() below.
            List elements = tree.elements<RecursiveAttribute>();
            if (!elements.empty() && chance(25)) {
                elements.resize(below(elements.size()));
            } else if (chance(10)) {
                elements.push_back(random(depth));
            }
            for (RecursiveAttribute& element : elements) {
                // depth is handed down unchanged, as it limits only the trees random() puts in;
                // the recursion ends at the flat nodes and empty lists of the tree itself.
                element = mutate(element, depth);
            }
            return RecursiveAttribute(std::move(elements));
        } catch (const std::bad_cast&) {
        }
        RecursiveAttribute cut;
        // At most one call matches the node's type, and || stops there, so cut is written once. A
        // node of doubles matches none and is returned as it was.
        if (cutShort<int>(tree, cut) || cutShort<long long>(tree, cut) || cutShort<std::string>(tree, cut)) {
            return cut;
        }
        return tree;
    }

    /// The payload bytes cut, flipped or extended.
    std::string damage(std::string bytes)
    {
        switch (below(3)) {
        case 0:
            bytes.resize(below(bytes.size() + 1));
            break;
        case 1:
            for (int i = 0; i < 3 && !bytes.empty(); ++i) {
                bytes[below(bytes.size())] ^= static_cast<char>(1u << below(8));
            }
            break;
        default:
            bytes.insert(below(bytes.size() + 1), 1, static_cast<char>(below(256)));
            break;
        }
        return bytes;
    }

private:
    long long number()
    {
        // Seven numbers in ten come from this table, so lists often repeat a value. 100, 110, 170
        // and 290 are also keys that filled() can make, and the last two entries are the ends of a
        // 32-bit int. The other draws use all 64 bits and are narrowed by the caller for int
        // nodes.
        static const long long interesting[] = {0, 1, 2, -1, 100, 110, 170, 290, 700, 2147483647, -2147483647 - 1};
        return chance(70) ? interesting[below(sizeof interesting / sizeof interesting[0])]
                          : static_cast<long long>(rng_());
    }

    template <typename T, typename F>
    std::vector<T> fill(std::size_t count, F make)
    {
        std::vector<T> out;
        for (std::size_t i = 0; i < count; ++i) {
            out.push_back(make());
        }
        return out;
    }

    /// A flat node of element type T with its elements cut at a random point.
    template <typename T>
    bool cutShort(const RecursiveAttribute& tree, RecursiveAttribute& out)
    {
        // out is written only when T is the node's type; otherwise it stays as it was and the
        // caller can try the next type.
        try {
            std::vector<T> values = tree.elements<T>();
            values.resize(below(values.size() + 1));
            out = RecursiveAttribute(std::move(values));
            return true;
        } catch (const std::bad_cast&) {
            return false;
        }
    }

    std::mt19937_64 rng_;
};

template <typename Map>
void checkMap(const Map& map, std::size_t capacity)
{
    // A failing ASSERT returns from this helper only, so the caller runs on; the tests stop by
    // asking HasFailure() after each reader.
    ASSERT_EQ(map.keys().size(), map.values().size());
    ASSERT_LE(map.size(), capacity);
    for (const auto& key : map.keys()) {
        ASSERT_NE(map.find(key), map.end());
    }
}

template <typename Map>
void checkMaps(const std::vector<Map>& maps, std::size_t capacity)
{
    for (const Map& map : maps) {
        checkMap(map, capacity);
    }
}

// The largest size_t, so that the capacity check in checkMap() holds for a map of any size.
constexpr std::size_t unlimited = static_cast<std::size_t>(-1);

struct Reader {
    const char* name;
    RecursiveAttribute valid; // a well-formed tree to mutate
    std::function<void(const RecursiveAttribute&)> read;
};

// Record is deduced from the valid sample, which is packed once here. Every read fills a fresh
// record, so nothing carries over from an earlier tree, and check runs only if Unpack returned;
// exceptions pass through to feed().
template <typename Record, typename Check>
Reader reader(const char* name, const Record& valid, Check check)
{
    return {name, Pack(valid), [check](const RecursiveAttribute& tree) {
                Record record;
                Unpack(tree, record);
                check(record);
            }};
}

// Gives the keys 100, 110, 120 and so on the values 0, 1, 2 and so on: filled(8) ends with key 170
// and value 7. The cast lets key_type be an enumeration, which takes no int implicitly.
template <typename Map>
Map filled(int count)
{
    Map map;
    for (int i = 0; i < count; ++i) {
        map[static_cast<typename Map::key_type>(100 + 10 * i)] = i;
    }
    return map;
}

// history(3, 8) holds three equal interval maps and one cumulative map, each with the keys 100 to
// 170.
template <typename History, typename Map>
History history(int samples, int entries)
{
    return History(1, std::vector<Map>(samples, filled<Map>(entries)), std::vector<Map>(1, filled<Map>(entries)));
}

std::vector<Reader> readers()
{
    using namespace C;
    auto result = [](const auto& r) { checkMap(r.counters, decltype(r.counters)::capacity()); };
    auto samples = [](const auto& h) {
        using Map = typename std::decay_t<decltype(h.intervalSamples)>::value_type;
        checkMaps(h.intervalSamples, Map::capacity());
        checkMaps(h.cumulativeSamples, Map::capacity());
    };
    auto fastResult = [](const auto& r) { checkMap(r.counters, unlimited); };
    auto fastSamples = [](const auto& h) {
        checkMaps(h.intervalSamples, unlimited);
        checkMaps(h.cumulativeSamples, unlimited);
    };
    auto nothing = [](const auto&) {};

    // Where these records have further lists, the samples get entries in them too, because
    // mutate() can only cut nodes that hold something.
    Frame::FrameSizeModifierResult sizes;
    sizes.counters = filled<Frame::CounterSample>(8);
    sizes.packetsPerFrameSize = {{64, 1}, {128, 2}};
    SizeDistribution::SizeDistributionCounters distribution;
    distribution.counters = filled<SizeDistribution::CounterSample>(17);
    distribution.packetsPerFrameSize = {{64, 3}};
    Latency::Tracker::Result tracker;
    tracker.counters = filled<Latency::Tracker::CounterSample>(20);
    tracker.bucketCounts = {1, 2, 3};
    Latency::Tracker::ResultHistory trackerHistory;
    trackerHistory.intervalSamples = {filled<Latency::Tracker::CounterSample>(28)};
    trackerHistory.intervalBucketCounts = {{1, 2}, {3}};
    Capture::CaptureResult capture;
    capture.frames.resize(2);
    capture.frames[0].data = {0, 1, 2};
    Server::PhysicalInterfaceDescriptor descriptor;
    descriptor.setServerId(Korvanta::RPC::RemoteId(1));
    descriptor.setPhysicalInterfaceId(Korvanta::RPC::RemoteId(2));
    descriptor.setInterfaceIds({Korvanta::RPC::RemoteId(3)});
    packet::TagFormat tagFormat;
    tagFormat.type = packet::TagType::SequenceNumber;

    return {
        reader("Frame::Result", Frame::Result(1, filled<Frame::CounterSample>(8)), result),
        reader("Frame::History", history<Frame::History, Frame::CounterSample>(3, 8), samples),
        reader("Frame::FrameSizeModifierResult", sizes, result),
        reader("Stream::StreamResult", Stream::StreamResult(1, filled<Stream::CounterSample>(16)), result),
        reader("Stream::History", history<Stream::History, Stream::CounterSample>(2, 16), samples),
        reader("Trigger::Result", Trigger::Result(1, filled<Trigger::CounterSample>(8)), result),
        reader("Trigger::History", history<Trigger::History, Trigger::CounterSample>(2, 4), samples),
        reader("SizeDistribution::SizeDistributionCounters", distribution, result),
        reader("OutOfSequence::Result", OutOfSequence::Result(1, filled<OutOfSequence::CounterSample>(20)), result),
        reader("OutOfSequence::History", history<OutOfSequence::History, OutOfSequence::CounterSample>(2, 12), samples),
        reader("Latency::Basic::Result", Latency::Basic::Result(1, filled<Latency::Basic::CounterSample>(13)), result),
        reader("Latency::Basic::History", history<Latency::Basic::History, Latency::Basic::CounterSample>(2, 21),
               samples),
        reader("Latency::Tracker::Result", tracker, result),
        reader("Latency::Tracker::ResultHistory", trackerHistory, samples),
        reader("InterfaceMonitor::InterfaceMonitorResult",
               InterfaceMonitor::InterfaceMonitorResult(1, filled<InterfaceMonitor::CounterSample>(14)), fastResult),
        reader("InterfaceMonitor::History", history<InterfaceMonitor::History, InterfaceMonitor::CounterSample>(2, 14),
               fastSamples),
        reader("HTTP::MultiClient::History",
               history<HTTP::MultiClient::History, HTTP::MultiClient::CounterSample>(2, 30), fastSamples),
        reader("Stream::RuntimeStatusResult", Stream::RuntimeStatusResult(), nothing),
        reader("Capture::CaptureResult", capture, nothing),
        reader("packet::TagFormat", tagFormat, nothing),
        reader("packet::TagMetrics", packet::TagMetrics(), nothing),
        reader("Server::PhysicalInterfaceDescriptor", descriptor, nothing),
    };
}

// One tally is shared by all readers of a test, so a count shows that some reader reached that
// path, not that each did.
struct Outcomes {
    int accepted = 0;
    int badCast = 0;
    int outOfRange = 0;
    int runtimeError = 0;
};

/// Runs one reader on one tree; only the stated errors may come out.
void feed(const Reader& r, const RecursiveAttribute& tree, Outcomes& outcomes)
{
    // The handlers for the stated errors must come before std::exception, the base of them all,
    // which would otherwise take them and report a failure. Classes derived from a stated error
    // count as that error.
    try {
        r.read(tree);
        ++outcomes.accepted;
    } catch (const std::bad_cast&) {
        ++outcomes.badCast;
    } catch (const std::out_of_range&) {
        ++outcomes.outOfRange;
    } catch (const std::runtime_error&) {
        ++outcomes.runtimeError;
    } catch (const std::exception& e) {
        ADD_FAILURE() << r.name << ": unexpected " << typeid(e).name() << ": " << e.what();
    }
}

} // namespace

TEST(RecordFuzz, RandomAndMutatedTreesGiveOnlyStatedErrors)
{
    TreeSource source(20240611);
    Outcomes outcomes;
    for (const Reader& r : readers()) {
        SCOPED_TRACE(r.name);
        // The intact tree goes first, then 300 random and 300 mutated ones, so a reader that
        // passes has seen 601 trees.
        feed(r, r.valid, outcomes);
        for (int i = 0; i < 300; ++i) {
            feed(r, source.random(3), outcomes);
            feed(r, source.mutate(r.valid, 2), outcomes);
        }
        ASSERT_FALSE(HasFailure());
    }
    // The inputs reach every path: accepted trees and each kind of refusal.
    EXPECT_GT(outcomes.accepted, 0);
    EXPECT_GT(outcomes.badCast, 0);
    EXPECT_GT(outcomes.outOfRange, 0);
}

TEST(RecordFuzz, DamagedPayloadBytesGiveOnlyStatedErrors)
{
    TreeSource source(77);
    Outcomes outcomes;
    int undecodable = 0;
    for (const Reader& r : readers()) {
        SCOPED_TRACE(r.name);
        // damage() takes its argument by value, so every round starts from the intact message and
        // the changes do not pile up.
        const std::string bytes = Korvanta::RPC::Serialize(r.valid);
        for (int i = 0; i < 300; ++i) {
            RecursiveAttribute tree;
            // Bytes that no longer decode are counted and skipped, so feed() gets only trees that
            // Deserialize accepted, and decoding errors stay out of outcomes. std::logic_error
            // also covers std::out_of_range and std::length_error.
            try {
                Korvanta::RPC::Deserialize(source.damage(bytes), tree);
            } catch (const std::runtime_error&) {
                ++undecodable;
                continue;
            } catch (const std::logic_error&) {
                ++undecodable;
                continue;
            }
            feed(r, tree, outcomes);
        }
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_GT(undecodable, 0);
    EXPECT_GT(outcomes.accepted, 0);
}
