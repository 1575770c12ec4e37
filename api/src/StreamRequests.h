#pragma once

// The requests of a traffic server's Stream service. Stream.Create applies to the port the stream
// is made on; every other request applies to the stream itself (the timing modifiers and the
// result objects, which have no server object of their own, send theirs for their stream). The
// result requests are in StreamRecords.h.

#include <string>

#include "RangedValue.h"
#include "RemoteId.h"
#include "Request.h"
#include "StreamRecords.h"

namespace Korvanta {
namespace Communication {
namespace Stream {

struct Destroy;
/// A new stream on the port.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
/// Removes the stream from the server.
struct Destroy : ObjectRequest<void()> {};
/// The number of frames to send; -1 sends until the stream is stopped.
struct SetNumberOfFrames : ObjectRequest<void(long long)> {};
/// The gap between two frames and the wait before the first one, in nanoseconds.
struct SetInterFrameGap : ObjectRequest<void(long long)> {};
struct SetInitialTimeToWait : ObjectRequest<void(long long)> {};
/// Starts the stream (which also sets its results and its frames' results back to zero), or stops
/// it.
struct Start : ObjectRequest<void()> {};
struct Stop : ObjectRequest<void()> {};
/// Sets the stream's transmit counters back to zero.
struct ClearCounters : ObjectRequest<void()> {};
/// The sampling interval of the stream's counter history, in nanoseconds.
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
/// The number of samples the server keeps for the stream's counter history.
struct GetIntervalBufferLength : ObjectRequest<long long()> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};
/// Sends the stream in bursts: the gap between bursts (ns) and the frames per burst.
struct SetMultipleBurstModifier : ObjectRequest<void(long long, long long)> {};
/// Spreads the stream's timing by a normal distribution of this variance.
struct SetNormalDistributionModifier : ObjectRequest<void(long long)> {};

// The addressing of a stream that a wireless endpoint sends: UDP ports (checked to be at least 1
// before they are sent), the destination address as text and the IP type-of-service field.

/// A UDP port number as the endpoint's stream takes it.
using PortNumber = RangedValue<int, 1, 2147483647>;
/// The UDP source port; 0 when the hub holds none.
struct SetLocalPort : ObjectRequest<void(PortNumber)> {};
struct GetLocalPort : ObjectRequest<int()> {};
/// The destination address (IPv4 or IPv6 text); empty when the hub holds none.
struct SetRemoteAddress : ObjectRequest<void(std::string)> {};
struct GetRemoteAddress : ObjectRequest<std::string()> {};
/// The UDP destination port; 0 when the hub holds none.
struct SetRemotePort : ObjectRequest<void(PortNumber)> {};
struct GetRemotePort : ObjectRequest<int()> {};
/// The IP type-of-service byte, sent unchecked.
struct SetTypeOfService : ObjectRequest<void(int)> {};

} // namespace Stream
} // namespace Communication
} // namespace Korvanta
