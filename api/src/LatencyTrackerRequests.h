#pragma once

// The requests of a traffic server's or a hub's latency tracker service (Latency.Tracker), the
// server side of a latency distribution. Latency.Tracker.Create applies to the port or the
// wireless endpoint the tracker is made on; every other request applies to the tracker itself
// (its result objects, which have no server object of their own, send theirs for it). The result
// requests are in LatencyTrackerRecords.h.

#include <utility>

#include "AnalyserRequests.h"
#include "LatencyTrackerRecords.h"
#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace Latency {
namespace Tracker {

struct Destroy;
/// A new latency tracker on the port.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
/// Removes the tracker from the server.
struct Destroy : ObjectRequest<void()> {};
/// The histogram's range in nanoseconds: minimum (included), then maximum (excluded); a reply of
/// fewer than two values does not decode (std::out_of_range).
struct GetRange : ObjectRequest<std::pair<long long, long long>()> {};
struct SetRange : ObjectRequest<void(long long, long long)> {};
/// The width of one bucket (ns) and the number of buckets, both chosen by the server.
struct GetBucketWidth : ObjectRequest<long long()> {};
struct GetBucketCount : ObjectRequest<int()> {};
/// The BPF filter text of the frames the tracker counts (compiled by the server).
struct SetFilter : ObjectRequest<void(std::string)> {};
/// Sets the tracker's counters and buckets back to zero.
struct Reset : ObjectRequest<void()> {};
/// The time-stamp tag the tracker expects (format, metrics, position).
PV_TAG_REQUESTS()
/// The sampling interval of the counter history, in nanoseconds.
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
/// The number of samples the server keeps for the counter history.
struct GetIntervalBufferLength : ObjectRequest<long long()> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};

/// A tracker on a wireless endpoint is made by Create bound to the endpoint; it listens for the
/// packets of one source address and two UDP ports during a duration.
PV_ENDPOINT_RX_REQUESTS()

} // namespace Tracker
} // namespace Latency
} // namespace Communication
} // namespace Korvanta
