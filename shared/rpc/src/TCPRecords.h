#ifndef KORVANTA_COMMUNICATION_TCPRECORDS_H
#define KORVANTA_COMMUNICATION_TCPRECORDS_H

// The requests and counter records of a traffic server's TCP session information: the view of
// the TCP connection under one HTTP session ("TCP.SessionInfo.Create" takes the HTTP session
// information's identifier, the others the TCP session information's own). The counters of one
// snapshot ("TCP.SessionInfo.GetCumulativeSnapshot") and the sampled history
// ("TCP.SessionInfo.GetCombinedSnapshotHistory"; a batch of either is the "/Batch" form of the
// command). Packing and unpacking never block.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "CounterId.h"
#include "Pack.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace TCP {
namespace SessionInfo {

/// The counters of one connection or sample, exactly those the server sent (no fixed capacity).
using Counters = std::map<CounterId, long long>;

/// The reply of "TCP.SessionInfo.GetCumulativeSnapshot": the server time of the reply (ns) and the
/// connection's cumulative counters.
using Snapshot = std::tuple<long long, Counters>;

/// The reply of "TCP.SessionInfo.GetCombinedSnapshotHistory": the server time of the reply (ns),
/// the interval samples and the cumulative samples of the server's buffer, oldest first. Read
/// strictly: exactly these three members.
struct History {
    long long timestamp = 0;
    std::vector<Counters> intervalSamples;
    std::vector<Counters> cumulativeSamples;
};
KORVANTA_RECORD_STRICT(History, timestamp, intervalSamples, cumulativeSamples)

/// A new TCP session information for the HTTP session information the request is bound to.
struct Create : ObjectRequest<RPC::RemoteId()> {};
/// The connection state as the server numbers it (1 CLOSED ... 11 TIME_WAIT).
struct GetConnectionState : ObjectRequest<int()> {};
/// The algorithm's text.
struct GetCongestionAvoidanceAlgorithm : ObjectRequest<std::string()> {};
struct GetMaximumSegmentSize : ObjectRequest<int()> {};
struct IsPragueEnabled : ObjectRequest<bool()> {};
/// The connection's cumulative counters.
struct GetCumulativeSnapshot : ObjectRequest<Snapshot()> {};
/// The connection's buffer of sampled counters.
struct GetCombinedSnapshotHistory : ObjectRequest<History()> {};
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct GetBufferLength : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};

} // namespace SessionInfo
} // namespace TCP
} // namespace Communication
} // namespace Korvanta

#endif
