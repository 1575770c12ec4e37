#pragma once

// The requests of a traffic server's SizeDistribution service (frame-size distributions).
// SizeDistribution.Create applies to the port; every other request to the distribution itself.
// The result request is in TriggerRecords.h.

#include <string>

#include "RemoteId.h"
#include "Request.h"
#include "TriggerRecords.h"

namespace Korvanta {
namespace Communication {
namespace SizeDistribution {

struct Destroy;
/// A new frame-size distribution on the port.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
/// Removes the distribution from the server.
struct Destroy : ObjectRequest<void()> {};
/// The filter text (compiled by the server) that received frames must match to be counted.
struct SetFilter : ObjectRequest<void(std::string)> {};
/// Sets the distribution's counters back to zero.
struct ClearCounters : ObjectRequest<void()> {};

} // namespace SizeDistribution
} // namespace Communication
} // namespace Korvanta
