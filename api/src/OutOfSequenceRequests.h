#pragma once

// The requests of a traffic server's out-of-sequence service (OutOfSequence).
// OutOfSequence.Create applies to the port the detector is made on; every other request applies
// to the detector itself (its result objects, which have no server object of their own, send
// theirs for it). The result requests are in OutOfSequenceRecords.h.

#include "AnalyserRequests.h"
#include "OutOfSequenceRecords.h"
#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace OutOfSequence {

struct Destroy;
/// A new out-of-sequence detector on the port.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
/// Removes the detector from the server.
struct Destroy : ObjectRequest<void()> {};
/// The BPF filter text of the frames the detector checks (compiled by the server).
struct SetFilter : ObjectRequest<void(std::string)> {};
/// Sets the detector's counters back to zero.
struct ClearCounters : ObjectRequest<void()> {};
/// The sequence-number tag the detector expects (format, metrics, position).
PV_TAG_REQUESTS()
/// The sampling interval of the counter history, in nanoseconds.
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
/// The number of samples the server keeps for the counter history.
struct GetIntervalBufferLength : ObjectRequest<long long()> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};

} // namespace OutOfSequence
} // namespace Communication
} // namespace Korvanta
