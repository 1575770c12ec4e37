#pragma once

// The requests of a traffic server's interface monitors: the monitor made on a port-hosting slot,
// its switches, filters and sampling settings (its counter requests are in InterfaceMonitorRecords.h).

#include <string>

#include "InterfaceMonitorRecords.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace InterfaceMonitor {

/// A new monitor on the slot (the slot's identifier goes first); the reply is its identifier.
struct Create : ObjectRequest<RPC::RemoteId()> {};
/// Starts and stops counting.
struct Start : ObjectRequest<void()> {};
struct Stop : ObjectRequest<void()> {};
/// BPF filters for both directions, for received and for transmitted traffic.
struct SetFilter : ObjectRequest<void(std::string)> {};
struct SetRxFilter : ObjectRequest<void(std::string)> {};
struct SetTxFilter : ObjectRequest<void(std::string)> {};
/// Switches counting of one direction on or off (INT32 1 or 0).
struct SetRxEnabled : ObjectRequest<void(bool)> {};
struct SetTxEnabled : ObjectRequest<void(bool)> {};
/// The length of one sampling interval, in nanoseconds.
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
/// The number of samples the server keeps.
struct GetIntervalBufferLength : ObjectRequest<long long()> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};
/// Clears the server's counters and samples.
struct ClearCounters : ObjectRequest<void()> {};

} // namespace InterfaceMonitor
} // namespace Communication
} // namespace Korvanta
