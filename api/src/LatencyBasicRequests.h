#pragma once

// The requests of a traffic server's or a hub's basic latency service (Latency.Basic).
// Latency.Basic.Create applies to the port or the wireless endpoint the analyser is made on;
// every other request applies to the analyser itself (its result objects, which have no server
// object of their own, send theirs for it). The result requests are in LatencyBasicRecords.h.

#include "RangedValue.h"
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

// An analyser on a wireless endpoint is made by Create bound to the endpoint; it has no BPF filter
// but listens for the packets of one source address and two UDP ports during a duration. Ports
// and durations below 1 are refused on both roads (InvalidConfig carrying the value).

/// A UDP port of the endpoint analyser's filter: 1 or more.
using PortNumber = RangedValue<int, 1, 2147483647>;
/// How long the endpoint analyser listens, in nanoseconds: 1 or more.
using ListeningDuration = RangedValue<long long, 1, 9223372036854775807>;
/// The source address of the packets the endpoint analyser counts (text, unchecked).
struct GetFilterSourceAddress : ObjectRequest<std::string()> {};
struct SetFilterSourceAddress : ObjectRequest<void(std::string)> {};
/// The UDP source and destination ports of those packets.
struct GetFilterSourceUdpPort : ObjectRequest<PortNumber()> {};
struct SetFilterSourceUdpPort : ObjectRequest<void(PortNumber)> {};
struct GetFilterDestinationUdpPort : ObjectRequest<PortNumber()> {};
struct SetFilterDestinationUdpPort : ObjectRequest<void(PortNumber)> {};
/// The time for which the endpoint analyser listens.
struct GetDuration : ObjectRequest<ListeningDuration()> {};
struct SetDuration : ObjectRequest<void(ListeningDuration)> {};

} // namespace Basic
} // namespace Latency
} // namespace Communication
} // namespace Korvanta
