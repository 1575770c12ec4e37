#ifndef KORVANTA_COMMUNICATION_HTTPRECORDS_H
#define KORVANTA_COMMUNICATION_HTTPRECORDS_H

// The counter records of a traffic server's single-session HTTP service: the counters of one HTTP
// session ("HTTP.SessionInfo.GetCumulativeSnapshot") and its sampled history
// ("HTTP.SessionInfo.GetCombinedSnapshotHistory"; a batch of either is the "/Batch" form of the
// command), with the two requests that fetch them. Packing and unpacking never block.

#include <ostream>
#include <tuple>
#include <vector>

#include "FastMap.h"
#include "Pack.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace HTTP {
namespace SessionInfo {

/// The counters of one HTTP session. Times are ns on the server's clock, byte counts bytes,
/// latencies and jitter ns.
enum class CounterId {
    TimeFirstSnapshotCreated = 100,
    IntervalDuration = 110,
    TimeSnapshotCreated = 120,
    TimeSnapshotRequested = 130,
    TimeFirstReceived = 140,
    TimeFirstSent = 150,
    TimeLastReceived = 160,
    TimeLastSent = 170,
    RxHeaderBytes = 180,
    RxPayloadBytes = 190,
    TxHeaderBytes = 200,
    TxPayloadBytes = 210,
    AverageLatency = 220,
    MinimumLatency = 230,
    MaximumLatency = 240,
    Jitter = 250,
    LatencySamples = 260,
    SessionsStarted = 1000,
    SessionsFinished = 1010,
    SessionsErrored = 1020,
};

/// Writes the counter's name, or "CounterId(<number>)" for a number without one. Throws
/// std::bad_alloc only.
inline std::ostream& operator<<(std::ostream& out, CounterId id)
{
    switch (id) {
    case CounterId::TimeFirstSnapshotCreated:
        return out << "TimeFirstSnapshotCreated";
    case CounterId::IntervalDuration:
        return out << "IntervalDuration";
    case CounterId::TimeSnapshotCreated:
        return out << "TimeSnapshotCreated";
    case CounterId::TimeSnapshotRequested:
        return out << "TimeSnapshotRequested";
    case CounterId::TimeFirstReceived:
        return out << "TimeFirstReceived";
    case CounterId::TimeFirstSent:
        return out << "TimeFirstSent";
    case CounterId::TimeLastReceived:
        return out << "TimeLastReceived";
    case CounterId::TimeLastSent:
        return out << "TimeLastSent";
    case CounterId::RxHeaderBytes:
        return out << "RxHeaderBytes";
    case CounterId::RxPayloadBytes:
        return out << "RxPayloadBytes";
    case CounterId::TxHeaderBytes:
        return out << "TxHeaderBytes";
    case CounterId::TxPayloadBytes:
        return out << "TxPayloadBytes";
    case CounterId::AverageLatency:
        return out << "AverageLatency";
    case CounterId::MinimumLatency:
        return out << "MinimumLatency";
    case CounterId::MaximumLatency:
        return out << "MaximumLatency";
    case CounterId::Jitter:
        return out << "Jitter";
    case CounterId::LatencySamples:
        return out << "LatencySamples";
    case CounterId::SessionsStarted:
        return out << "SessionsStarted";
    case CounterId::SessionsFinished:
        return out << "SessionsFinished";
    case CounterId::SessionsErrored:
        return out << "SessionsErrored";
    }
    return out << "CounterId(" << static_cast<int>(id) << ")";
}

/// The counters of one session or sample, in the order the server sent them.
using Counters = FastMap<CounterId, long long>;

/// The reply of "HTTP.SessionInfo.GetCumulativeSnapshot": the server time of the reply (ns) and
/// the session's cumulative counters.
using Snapshot = std::tuple<long long, Counters>;

/// The reply of "HTTP.SessionInfo.GetCombinedSnapshotHistory": the server time of the reply (ns),
/// the interval samples and the cumulative samples of the server's buffer, oldest first. Read
/// strictly: exactly these three members.
struct History {
    long long timestamp = 0;
    std::vector<Counters> intervalSamples;
    std::vector<Counters> cumulativeSamples;
};
KORVANTA_RECORD_STRICT(History, timestamp, intervalSamples, cumulativeSamples)

/// The session's cumulative counters.
struct GetCumulativeSnapshot : ObjectRequest<Snapshot()> {};
/// The session's buffer of sampled counters.
struct GetCombinedSnapshotHistory : ObjectRequest<History()> {};

} // namespace SessionInfo
} // namespace HTTP
} // namespace Communication
} // namespace Korvanta

#endif
