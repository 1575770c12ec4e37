#pragma once

// The requests of the Trigger service (basic triggers) of a traffic server or a hub.
// Trigger.CreateBasic applies to the port (or wireless endpoint) the trigger is made on; every
// other request applies to the trigger itself (its result objects, which have no server object
// of their own, send theirs for their trigger).
// The result requests are in TriggerRecords.h.

#include <string>

#include "RangedValue.h"
#include "RemoteId.h"
#include "Request.h"
#include "TriggerRecords.h"

namespace Korvanta {
namespace Communication {
namespace Trigger {

/// A new basic trigger on the port.
struct CreateBasic : ObjectRequest<RPC::RemoteId()> {};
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

// The filter fields and listening time of a trigger on a wireless endpoint.

/// A UDP port of the filter: 1 or more.
using UdpPort = RangedValue<int, 1, 2147483647>;
/// How long the trigger listens, in nanoseconds: 1 or more.
using ListenDuration = RangedValue<long long, 1, 9223372036854775807LL>;

/// The source address of the frames counted.
struct GetFilterSourceAddress : ObjectRequest<std::string()> {};
struct SetFilterSourceAddress : ObjectRequest<void(std::string)> {};
/// The UDP source port of the frames counted.
struct GetFilterSourceUdpPort : ObjectRequest<UdpPort()> {};
struct SetFilterSourceUdpPort : ObjectRequest<void(UdpPort)> {};
/// The UDP destination port of the frames counted.
struct GetFilterDestinationUdpPort : ObjectRequest<UdpPort()> {};
struct SetFilterDestinationUdpPort : ObjectRequest<void(UdpPort)> {};
/// How long the trigger listens during the endpoint's scenario.
struct GetDuration : ObjectRequest<ListenDuration()> {};
struct SetDuration : ObjectRequest<void(ListenDuration)> {};

} // namespace Trigger
} // namespace Communication
} // namespace Korvanta
