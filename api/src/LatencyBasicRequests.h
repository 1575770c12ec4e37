#pragma once

// The requests of a traffic server's or a hub's basic latency service (Latency.Basic).
// Latency.Basic.Create applies to the port or the wireless endpoint the analyser is made on;
// every other request applies to the analyser itself (its result objects, which have no server
// object of their own, send theirs for it). The result requests are in LatencyBasicRecords.h.

#include "AnalyserRequests.h"
#include "RemoteId.h"
#include "LatencyBasicRecords.h"

namespace Korvanta {
namespace Communication {
namespace Latency {
namespace Basic {

struct Destroy;
/// A new basic latency analyser on the port.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
/// Removes the analyser from the server.
struct Destroy : ObjectRequest<void()> {};
/// The BPF filter text of the frames the analyser counts (compiled by the server).
struct SetFilter : ObjectRequest<void(std::string)> {};
/// Sets the analyser's counters back to zero.
struct ClearCounters : ObjectRequest<void()> {};
/// The time-stamp tag the analyser expects (format, metrics, position).
PV_TAG_REQUESTS()
/// The sampling interval of the counter history, in nanoseconds.
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
/// The number of samples the server keeps for the counter history.
struct GetIntervalBufferLength : ObjectRequest<long long()> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};

/// An analyser on a wireless endpoint is made by Create bound to the endpoint; it listens for the
/// packets of one source address and two UDP ports during a duration.
PV_ENDPOINT_RX_REQUESTS()

} // namespace Basic
} // namespace Latency
} // namespace Communication
} // namespace Korvanta
