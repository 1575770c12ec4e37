#pragma once

// The requests of the Trigger service (basic triggers) of a traffic server or a hub.
// Trigger.CreateBasic applies to the port (or wireless endpoint) the trigger is made on; every
// other request applies to the trigger itself (its result objects, which have no server object
// of their own, send theirs for their trigger).
// The result requests are in TriggerRecords.h.

#include <string>

#include "AnalyserRequests.h"
#include "RemoteId.h"
#include "TriggerRecords.h"

namespace Korvanta {
namespace Communication {
namespace Trigger {

struct Destroy;
/// A new basic trigger on the port.
struct CreateBasic : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
/// Removes the trigger from the server.
struct Destroy : ObjectRequest<void()> {};
/// The filter text (compiled by the server) that received frames must match to be counted.
struct SetFilter : ObjectRequest<void(std::string)> {};
/// Sets the trigger's counters back to zero.
struct ClearCounters : ObjectRequest<void()> {};
/// The sampling interval of the trigger's counter history, in nanoseconds.
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
/// The number of samples the server keeps for the trigger's counter history.
struct GetIntervalBufferLength : ObjectRequest<long long()> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};

/// The filter fields and listening time of a trigger on a wireless endpoint.
PV_ENDPOINT_RX_REQUESTS()

} // namespace Trigger
} // namespace Communication
} // namespace Korvanta
