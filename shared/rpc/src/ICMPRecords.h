#ifndef KORVANTA_COMMUNICATION_ICMPRECORDS_H
#define KORVANTA_COMMUNICATION_ICMPRECORDS_H

// The echo counters of an ICMP (ICMPv4) or ICMPv6 echo session as the traffic server reports
// them, and the requests that read them, each bound to the echo session: the cumulative reading
// with its timestamp (its "/Batch" form reads many sessions at once) and the older reading
// without one.
//
// Every record travels as a LIST of its members in the order declared here and is read
// tolerantly: a member the list lacks keeps its value (0). Other errors propagate:
// std::bad_cast for a node of another kind. Packing and unpacking never block.

#include "Pack.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace ICMPv4 {

/// The echo requests and replies a session received and sent.
struct Snapshot {
    long long rxEchoRequests = 0;
    long long rxEchoReplies = 0;
    long long txEchoRequests = 0;
    long long txEchoReplies = 0;
};
KORVANTA_RECORD_TOLERANT(Snapshot, rxEchoRequests, rxEchoReplies, txEchoRequests, txEchoReplies)

/// The server time of the reading (ns) and the counters.
struct ICMPv4Result {
    long long timestamp = 0;
    Snapshot snapshot;
};
KORVANTA_RECORD_TOLERANT(ICMPv4Result, timestamp, snapshot)

/// The counters without a timestamp, as servers before the cumulative reading give them.
struct GetStats : ObjectRequest<Snapshot()> {};

namespace SessionInfo {
/// The counters of the session with the time of the reading.
struct GetCumulativeSnapshot : ObjectRequest<ICMPv4Result()> {};
} // namespace SessionInfo

} // namespace ICMPv4

namespace ICMPv6 {

/// The same counters and reading for an ICMPv6 echo session.
using Snapshot = ICMPv4::Snapshot;
using ICMPv6Result = ICMPv4::ICMPv4Result;

struct GetStats : ObjectRequest<Snapshot()> {};

namespace SessionInfo {
struct GetCumulativeSnapshot : ObjectRequest<ICMPv6Result()> {};
} // namespace SessionInfo

} // namespace ICMPv6
} // namespace Communication
} // namespace Korvanta

#endif
