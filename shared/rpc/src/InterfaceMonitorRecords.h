#ifndef KORVANTA_COMMUNICATION_INTERFACEMONITORRECORDS_H
#define KORVANTA_COMMUNICATION_INTERFACEMONITORRECORDS_H

// The result requests of an interface monitor, whose types the public result classes name.

#include "Request.h"
#include "ResultRecords.h"

namespace Korvanta {
namespace Communication {
namespace InterfaceMonitor {

/// The current counters: [timestamp, counter map].
struct GetCounters : ObjectRequest<InterfaceMonitorResult()> {};
/// The buffered samples: [timestamp, interval maps, cumulative maps].
struct GetHistoryCounters : ObjectRequest<History()> {};

} // namespace InterfaceMonitor
} // namespace Communication
} // namespace Korvanta

#endif
