#pragma once

// The requests of a traffic server's basic latency service (Latency.Basic). Latency.Basic.Create
// applies to the port the analyser is made on; every other request applies to the analyser
// itself (its result objects, which have no server object of their own, send theirs for it). The
// result requests are in LatencyBasicRecords.h.

#include "RemoteId.h"
#include "Request.h"
#include "LatencyBasicRecords.h"
#include "TagFormat.h"
#include "TagMetrics.h"

namespace Korvanta {
namespace Communication {
namespace Latency {
namespace Basic {

/// A new basic latency analyser on the port.
struct Create : ObjectRequest<RPC::RemoteId()> {};
/// Removes the analyser from the server.
struct Destroy : ObjectRequest<void()> {};
/// The BPF filter text of the frames the analyser counts (compiled by the server).
struct SetFilter : ObjectRequest<void(std::string)> {};
/// Sets the analyser's counters back to zero.
struct ClearCounters : ObjectRequest<void()> {};
/// The time-stamp tag the analyser expects: format, metrics and position (bytes back from the
/// end of the frame), each also settable back to the server's default.
struct SetTagFormat : ObjectRequest<void(packet::TagFormat)> {};
struct SetTagMetrics : ObjectRequest<void(packet::TagMetrics)> {};
struct SetTagPosition : ObjectRequest<void(int)> {};
struct SetDefaultTagFormat : ObjectRequest<void()> {};
struct SetDefaultTagMetrics : ObjectRequest<void()> {};
struct SetDefaultTagPosition : ObjectRequest<void()> {};
struct GetTagFormat : ObjectRequest<packet::TagFormat()> {};
struct GetTagMetrics : ObjectRequest<packet::TagMetrics()> {};
struct GetTagPosition : ObjectRequest<int()> {};
/// The sampling interval of the counter history, in nanoseconds.
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
/// The number of samples the server keeps for the counter history.
struct GetIntervalBufferLength : ObjectRequest<long long()> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};

} // namespace Basic
} // namespace Latency
} // namespace Communication
} // namespace Korvanta
