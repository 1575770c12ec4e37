#ifndef KORVANTA_COMMUNICATION_TRIGGERRECORDS_H
#define KORVANTA_COMMUNICATION_TRIGGERRECORDS_H

// The requests that fetch the results of the receive triggers ("Trigger.GetCounters",
// "Trigger.GetHistoryCounters", "SizeDistribution.GetCounters"; a batch of any of them is the
// "/Batch" form of the command). Their records are in ResultRecords.h.

#include "Request.h"
#include "ResultRecords.h"

namespace Korvanta {
namespace Communication {
namespace Trigger {

/// The basic trigger's cumulative receive counters.
struct GetCounters : ObjectRequest<Result()> {};
/// The basic trigger's buffered counter samples, interval and cumulative.
struct GetHistoryCounters : ObjectRequest<History()> {};

} // namespace Trigger

namespace SizeDistribution {

/// The size distribution's counters and its packets per frame size.
struct GetCounters : ObjectRequest<SizeDistributionCounters()> {};

} // namespace SizeDistribution
} // namespace Communication
} // namespace Korvanta

#endif
