#ifndef KORVANTA_COMMUNICATION_PORTRECORDS_H
#define KORVANTA_COMMUNICATION_PORTRECORDS_H

// The receive counters of a test port as the traffic server reports them, and the two requests
// that fetch them ("Port.GetCounters", "Port.GetHistoryCounters"; a batch of either is the
// "/Batch" form of the command).
//
// Every record travels as a LIST of its members in the order declared here and is read
// tolerantly: a member the list lacks, or whose reading raises std::out_of_range (a counter map
// of more than 16 entries, or with unequal key and value lists, among them), keeps its default;
// the other members are still read. Other errors propagate: std::bad_cast for a node of another
// kind, std::runtime_error for a tree without node. Packing and unpacking never block.

#include <vector>

#include "CounterId.h"
#include "Pack.h"
#include "RemoteId.h"
#include "Request.h"
#include "StaticMap.h"

namespace Korvanta {
namespace Communication {
namespace Port {

/// One counter set of a port: at most 16 counters, in the order the server sent them.
using CounterSample = StaticMap<Trigger::CounterId, long long, 16>;

/// One reading of a port's receive counters: the counters of the unicast frames and those of the
/// broadcast frames.
struct Snapshot {
    CounterSample unicast;
    CounterSample broadcast;
};
KORVANTA_RECORD_TOLERANT(Snapshot, unicast, broadcast)

/// The reply of "Port.GetCounters": the server time of the reply (ns since the epoch) and the
/// cumulative counters.
struct Result {
    long long timestamp = 0;
    Snapshot counters;
};
KORVANTA_RECORD_TOLERANT(Result, timestamp, counters)

/// The reply of "Port.GetHistoryCounters": the server time of the reply (ns since the epoch), the
/// interval samples and the cumulative samples of the server's buffer, oldest first.
struct History {
    long long timestamp = 0;
    std::vector<Snapshot> intervalSamples;
    std::vector<Snapshot> cumulativeSamples;
};
KORVANTA_RECORD_TOLERANT(History, timestamp, intervalSamples, cumulativeSamples)

/// The port's cumulative receive counters.
struct GetCounters : ObjectRequest<Result()> {};
/// The port's buffer of sampled receive counters.
struct GetHistoryCounters : ObjectRequest<History()> {};

} // namespace Port
} // namespace Communication
} // namespace Korvanta

#endif
