#ifndef KORVANTA_COMMUNICATION_RESULTRECORDS_H
#define KORVANTA_COMMUNICATION_RESULTRECORDS_H

// The result and history records in which servers report the counters of
// frames, streams, triggers, size distributions, out-of-sequence detectors,
// latency analysers, interface monitors and multi-session HTTP objects.
//
// Every record travels as a LIST of its members in the order declared here and
// is read tolerantly: a member the list lacks, or whose reading raises
// std::out_of_range (an over-long or inconsistent counter map among them),
// keeps its previous value; the other members are still read, and the samples
// read before a failing one stay in their list. Other errors propagate:
// std::bad_cast for a node of another kind, std::runtime_error for a tree
// without node or an ordered map with unequal key and value lists.
// Packing and unpacking never block.

#include <map>
#include <utility>
#include <vector>

#include "CounterId.h"
#include "FastMap.h"
#include "OrderedMapPack.h"
#include "Pack.h"
#include "RecursiveAttribute.h"
#include "StaticMap.h"

namespace Korvanta {
namespace Communication {

/// A timestamp (ns) and one counter map.
template <typename Map>
struct CounterResult {
    long long timestamp = 0;
    Map counters;

    CounterResult() = default;
    /// All members in wire order. Never throws.
    CounterResult(long long timestamp, Map counters) : timestamp(timestamp), counters(std::move(counters)) {}
};

/// A timestamp (ns), the interval samples and the cumulative samples, oldest first.
template <typename Map>
struct CounterHistory {
    long long timestamp = 0;
    std::vector<Map> intervalSamples;
    std::vector<Map> cumulativeSamples;

    CounterHistory() = default;
    /// All members in wire order, the sample lists moved in. Never throws.
    CounterHistory(long long timestamp, std::vector<Map>&& intervalSamples, std::vector<Map>&& cumulativeSamples)
        : timestamp(timestamp), intervalSamples(std::move(intervalSamples)),
          cumulativeSamples(std::move(cumulativeSamples))
    {
    }
};

/// LIST [timestamp, counters]. Never blocks; throws std::bad_alloc only.
template <typename Map>
RPC::RecursiveAttribute Pack(const CounterResult<Map>& record)
{
    return RPC::Detail::PackStruct(record.timestamp, record.counters);
}
/// Tolerant reading (see the top of this header).
template <typename Map>
void Unpack(const RPC::RecursiveAttribute& tree, CounterResult<Map>& record)
{
    RPC::Detail::UnpackStructTolerant(tree, std::tie(record.timestamp, record.counters));
}

/// LIST [timestamp, LIST of interval samples, LIST of cumulative samples]. Never blocks; throws
/// std::bad_alloc only.
template <typename Map>
RPC::RecursiveAttribute Pack(const CounterHistory<Map>& record)
{
    return RPC::Detail::PackStruct(record.timestamp, record.intervalSamples, record.cumulativeSamples);
}
/// Tolerant reading (see the top of this header); samples are appended to the lists.
template <typename Map>
void Unpack(const RPC::RecursiveAttribute& tree, CounterHistory<Map>& record)
{
    RPC::Detail::UnpackStructTolerant(tree, std::tie(record.timestamp, record.intervalSamples, record.cumulativeSamples));
}

/// A timestamp (ns), one counter map and the packets counted per frame size (bytes).
template <typename Map>
struct FrameSizeCounters {
    long long timestamp = 0;
    Map counters;
    std::map<int, long long> packetsPerFrameSize;
};

/// LIST [timestamp, counters, LIST [sizes, counts]]. Never blocks; throws std::bad_alloc only.
template <typename Map>
RPC::RecursiveAttribute Pack(const FrameSizeCounters<Map>& record)
{
    return RPC::Detail::PackStruct(record.timestamp, record.counters, Detail::PackOrderedMap(record.packetsPerFrameSize));
}
/// Tolerant reading (see the top of this header); received sizes are written over the map's entries.
template <typename Map>
void Unpack(const RPC::RecursiveAttribute& tree, FrameSizeCounters<Map>& record)
{
    RPC::Detail::UnpackStructTolerant(tree, std::tie(record.timestamp, record.counters, record.packetsPerFrameSize));
}

// The records below that derive from CounterResult, CounterHistory or FrameSizeCounters use the
// functions above (found through their base class).

namespace Frame {

using CounterSample = StaticMap<CounterId, long long, 16>;

struct Result : CounterResult<CounterSample> {
    using CounterResult::CounterResult;
};

struct History : CounterHistory<CounterSample> {
    using CounterHistory::CounterHistory;
};

/// The counters of a frame with a size modifier, and its packets per frame size.
struct FrameSizeModifierResult : FrameSizeCounters<CounterSample> {};

} // namespace Frame

namespace Stream {

using CounterSample = StaticMap<CounterId, long long, 16>;

struct StreamResult : CounterResult<CounterSample> {
    using CounterResult::CounterResult;
};

struct History : CounterHistory<CounterSample> {
    using CounterHistory::CounterHistory;
};

} // namespace Stream

namespace Trigger {

using CounterSample = StaticMap<CounterId, long long, 16>;

struct Result : CounterResult<CounterSample> {
    using CounterResult::CounterResult;
};

struct History : CounterHistory<CounterSample> {
    using CounterHistory::CounterHistory;
};

} // namespace Trigger

namespace SizeDistribution {

using CounterSample = StaticMap<CounterId, long long, 17>;

/// The counters of a size distribution and its packets per frame size.
struct SizeDistributionCounters : FrameSizeCounters<CounterSample> {};

} // namespace SizeDistribution

namespace OutOfSequence {

using CounterSample = StaticMap<CounterId, long long, 20>;

struct Result : CounterResult<CounterSample> {
    using CounterResult::CounterResult;
};

struct History : CounterHistory<CounterSample> {
    using CounterHistory::CounterHistory;
};

} // namespace OutOfSequence

namespace Latency {
namespace Basic {

using CounterSample = StaticMap<CounterId, long long, 21>;

struct Result : CounterResult<CounterSample> {
    using CounterResult::CounterResult;
};

struct History : CounterHistory<CounterSample> {
    using CounterHistory::CounterHistory;
};

} // namespace Basic

namespace Tracker {

using CounterSample = StaticMap<CounterId, long long, 28>;

/// The counters of a latency tracker and its histogram bucket counts.
struct Result {
    long long timestamp = 0;
    CounterSample counters;
    std::vector<long long> bucketCounts;
};
KORVANTA_RECORD_TOLERANT(Result, timestamp, counters, bucketCounts)

/// Samples as in every history; bucket list i belongs to sample i of the same kind.
struct ResultHistory {
    long long timestamp = 0;
    std::vector<CounterSample> intervalSamples;
    std::vector<CounterSample> cumulativeSamples;
    std::vector<std::vector<long long>> intervalBucketCounts;
    std::vector<std::vector<long long>> cumulativeBucketCounts;
};
KORVANTA_RECORD_TOLERANT(ResultHistory, timestamp, intervalSamples, cumulativeSamples, intervalBucketCounts,
                         cumulativeBucketCounts)

} // namespace Tracker
} // namespace Latency

namespace InterfaceMonitor {

using CounterSample = FastMap<CounterId, long long>;

struct InterfaceMonitorResult : CounterResult<CounterSample> {
    using CounterResult::CounterResult;
};

struct History : CounterHistory<CounterSample> {
    using CounterHistory::CounterHistory;
};

} // namespace InterfaceMonitor

namespace HTTP {
namespace MultiClient {

using CounterSample = FastMap<CounterId, long long>;

struct History : CounterHistory<CounterSample> {
    using CounterHistory::CounterHistory;
};

} // namespace MultiClient
} // namespace HTTP

} // namespace Communication
} // namespace Korvanta

#endif
