#ifndef KORVANTA_COMMUNICATION_LATENCYTRACKERRECORDS_H
#define KORVANTA_COMMUNICATION_LATENCYTRACKERRECORDS_H

// The requests that fetch the results of a latency tracker, the server object of a latency
// distribution ("Latency.Tracker.GetCounters", "Latency.Tracker.GetHistoryCounters"; a batch of
// either is the "/Batch" form of the command). Their records are in ResultRecords.h.

#include "Request.h"
#include "ResultRecords.h"

namespace Korvanta {
namespace Communication {
namespace Latency {
namespace Tracker {

/// The tracker's current counters and bucket counts.
struct GetCounters : ObjectRequest<Result()> {};
/// The tracker's buffered samples, interval and cumulative, each with its bucket counts.
struct GetHistoryCounters : ObjectRequest<ResultHistory()> {};

} // namespace Tracker
} // namespace Latency
} // namespace Communication
} // namespace Korvanta

#endif
