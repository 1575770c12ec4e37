#ifndef KORVANTA_COMMUNICATION_LATENCYBASICRECORDS_H
#define KORVANTA_COMMUNICATION_LATENCYBASICRECORDS_H

// The requests that fetch the results of a basic latency analyser ("Latency.Basic.GetCounters",
// "Latency.Basic.GetHistoryCounters"; a batch of either is the "/Batch" form of the command).
// Their records are in ResultRecords.h.

#include "Request.h"
#include "ResultRecords.h"

namespace Korvanta {
namespace Communication {
namespace Latency {
namespace Basic {

/// The analyser's current counters.
struct GetCounters : ObjectRequest<Result()> {};
/// The analyser's buffered counter samples, interval and cumulative.
struct GetHistoryCounters : ObjectRequest<History()> {};

} // namespace Basic
} // namespace Latency
} // namespace Communication
} // namespace Korvanta

#endif
