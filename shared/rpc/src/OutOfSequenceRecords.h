#ifndef KORVANTA_COMMUNICATION_OUTOFSEQUENCERECORDS_H
#define KORVANTA_COMMUNICATION_OUTOFSEQUENCERECORDS_H

// The requests that fetch the results of an out-of-sequence detector ("OutOfSequence.GetCounters",
// "OutOfSequence.GetHistoryCounters"; a batch of either is the "/Batch" form of the command).
// Their records are in ResultRecords.h.

#include "Request.h"
#include "ResultRecords.h"

namespace Korvanta {
namespace Communication {
namespace OutOfSequence {

/// The detector's current counters.
struct GetCounters : ObjectRequest<Result()> {};
/// The detector's buffered counter samples, interval and cumulative.
struct GetHistoryCounters : ObjectRequest<History()> {};

} // namespace OutOfSequence
} // namespace Communication
} // namespace Korvanta

#endif
