#pragma once

// The requests of a traffic server's Port service (Port.Create, Port.Destroy, ...). All but
// Port.Create apply to the port itself; Port.Create applies to the slot the port is made on. The
// counter requests and their records are in PortRecords.h.

#include <string>

#include "CapabilityRecords.h"
#include "PortRecords.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace Port {

struct Destroy;
/// A new port on the slot, for the given user identity ("login@host").
struct Create : ObjectRequest<RPC::RemoteId(std::string)>, UndoneBy<Destroy> {};
/// Removes the port from the server.
struct Destroy : ObjectRequest<void()> {};
/// The largest frame the port sends, in bytes (header included, CRC excluded).
struct GetMDL : ObjectRequest<int()> {};
/// The largest MDL the port's interface allows.
struct GetMaximumMDL : ObjectRequest<int()> {};
/// Sets the MDL; the server refuses a value above its maximum.
struct SetMDL : ObjectRequest<void(int)> {};
/// Sets the port's MAC address from its text, sent as the caller wrote it.
struct SetMAC : ObjectRequest<void(std::string)> {};
/// Starts (stops) every transmit stream and schedulable object of the port.
struct Start : ObjectRequest<void()> {};
struct Stop : ObjectRequest<void()> {};
/// Sets the port's receive counters and sample buffer back to zero.
struct ResetCounters : ObjectRequest<void()> {};
/// The capabilities the server reports for the port.
struct CapabilitiesGet : ObjectRequest<CapabilityList()> {};
/// The sampling interval of the port's counter history, in nanoseconds.
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
/// The number of samples the server keeps for the port's counter history.
struct GetIntervalCount : ObjectRequest<long long()> {};
struct SetIntervalCount : ObjectRequest<void(long long)> {};

} // namespace Port
} // namespace Communication
} // namespace Korvanta
