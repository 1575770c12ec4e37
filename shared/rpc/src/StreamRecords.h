#ifndef KORVANTA_COMMUNICATION_STREAMRECORDS_H
#define KORVANTA_COMMUNICATION_STREAMRECORDS_H

// The requests that fetch the results of a transmit stream ("Stream.GetCounters",
// "Stream.GetHistoryCounters", "Stream.GetRuntimeStatus"; a batch of any of them is the "/Batch"
// form of the command). Their records are in ResultRecords.h and RuntimeStatusResult.h.

#include "Request.h"
#include "ResultRecords.h"
#include "RuntimeStatusResult.h"

namespace Korvanta {
namespace Communication {
namespace Stream {

/// The stream's cumulative transmit counters.
struct GetCounters : ObjectRequest<StreamResult()> {};
/// The stream's buffered counter samples, interval and cumulative.
struct GetHistoryCounters : ObjectRequest<History()> {};
/// Whether the stream transmits, and its error status and source.
struct GetRuntimeStatus : ObjectRequest<RuntimeStatusResult()> {};

} // namespace Stream
} // namespace Communication
} // namespace Korvanta

#endif
