#ifndef KORVANTA_COMMUNICATION_HTTPMULTIRECORDS_H
#define KORVANTA_COMMUNICATION_HTTPMULTIRECORDS_H

// The counter records of a traffic server's multi-session HTTP services: the aggregated counters
// of one multi-session client or server ("GetCumulativeSnapshot") and its sampled history
// ("GetHistory"), with the requests of both services that fetch them (a batch of either is the
// "/Batch" form of the command). The server side reports with the client's counter identifiers
// and history record. Packing and unpacking never block.

#include <ostream>
#include <vector>

#include "FastMap.h"
#include "Pack.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace HTTP {
namespace MultiClient {

/// The aggregated counters. Times are ns on the server's clock, durations ns, byte counts bytes.
enum class CounterId {
    Timestamp = 100,
    SnapshotInterval = 110,
    Finished = 120,
    RxBytes = 200,
    RxDuration = 210,
    RxTimeFirst = 220,
    RxTimeLast = 230,
    TxBytes = 250,
    TxDuration = 260,
    TxTimeFirst = 270,
    TxTimeLast = 280,
    RxBytesTCP = 300,
    RxSegmentsTCP = 310,
    RxDurationTCP = 320,
    RxTimeFirstTCP = 330,
    RxTimeLastTCP = 340,
    TxBytesTCP = 350,
    TxSegmentsTCP = 360,
    TxDurationTCP = 370,
    TxTimeFirstTCP = 380,
    TxTimeLastTCP = 390,
    AverageRoundTripTime = 400,
    MinimumRoundTripTime = 410,
    MaximumRoundTripTime = 420,
    Retransmissions = 430,
    ConnectionAttemptsStarted = 510,
    ConnectionAttemptsSucceeded = 520,
    ConnectionAttemptsAborted = 530,
    ConnectionAttemptsRefused = 540,
    SessionsActive = 550,
    SessionsFinished = 560,
    SessionsAborted = 570,
    SessionsResetByPeer = 580,
    State_Closed = 600,
    State_Listen = 601,
    State_SynReceived = 602,
    State_SynSent = 603,
    State_Established = 604,
    State_FinWait1 = 605,
    State_FinWait2 = 606,
    State_Closing = 607,
    State_CloseWait = 608,
    State_LastAck = 609,
    State_TimeWait = 610,
    ConnectionTableSize = 700,
};

/// Writes the counter's name, or "CounterId(<number>)" for a number without one. Throws
/// std::bad_alloc only.
inline std::ostream& operator<<(std::ostream& out, CounterId id)
{
#define KORVANTA_MULTI_COUNTER(name)                                                                                   \
    case CounterId::name:                                                                                              \
        return out << #name;
    switch (id) {
        KORVANTA_MULTI_COUNTER(Timestamp)
        KORVANTA_MULTI_COUNTER(SnapshotInterval)
        KORVANTA_MULTI_COUNTER(Finished)
        KORVANTA_MULTI_COUNTER(RxBytes)
        KORVANTA_MULTI_COUNTER(RxDuration)
        KORVANTA_MULTI_COUNTER(RxTimeFirst)
        KORVANTA_MULTI_COUNTER(RxTimeLast)
        KORVANTA_MULTI_COUNTER(TxBytes)
        KORVANTA_MULTI_COUNTER(TxDuration)
        KORVANTA_MULTI_COUNTER(TxTimeFirst)
        KORVANTA_MULTI_COUNTER(TxTimeLast)
        KORVANTA_MULTI_COUNTER(RxBytesTCP)
        KORVANTA_MULTI_COUNTER(RxSegmentsTCP)
        KORVANTA_MULTI_COUNTER(RxDurationTCP)
        KORVANTA_MULTI_COUNTER(RxTimeFirstTCP)
        KORVANTA_MULTI_COUNTER(RxTimeLastTCP)
        KORVANTA_MULTI_COUNTER(TxBytesTCP)
        KORVANTA_MULTI_COUNTER(TxSegmentsTCP)
        KORVANTA_MULTI_COUNTER(TxDurationTCP)
        KORVANTA_MULTI_COUNTER(TxTimeFirstTCP)
        KORVANTA_MULTI_COUNTER(TxTimeLastTCP)
        KORVANTA_MULTI_COUNTER(AverageRoundTripTime)
        KORVANTA_MULTI_COUNTER(MinimumRoundTripTime)
        KORVANTA_MULTI_COUNTER(MaximumRoundTripTime)
        KORVANTA_MULTI_COUNTER(Retransmissions)
        KORVANTA_MULTI_COUNTER(ConnectionAttemptsStarted)
        KORVANTA_MULTI_COUNTER(ConnectionAttemptsSucceeded)
        KORVANTA_MULTI_COUNTER(ConnectionAttemptsAborted)
        KORVANTA_MULTI_COUNTER(ConnectionAttemptsRefused)
        KORVANTA_MULTI_COUNTER(SessionsActive)
        KORVANTA_MULTI_COUNTER(SessionsFinished)
        KORVANTA_MULTI_COUNTER(SessionsAborted)
        KORVANTA_MULTI_COUNTER(SessionsResetByPeer)
        KORVANTA_MULTI_COUNTER(State_Closed)
        KORVANTA_MULTI_COUNTER(State_Listen)
        KORVANTA_MULTI_COUNTER(State_SynReceived)
        KORVANTA_MULTI_COUNTER(State_SynSent)
        KORVANTA_MULTI_COUNTER(State_Established)
        KORVANTA_MULTI_COUNTER(State_FinWait1)
        KORVANTA_MULTI_COUNTER(State_FinWait2)
        KORVANTA_MULTI_COUNTER(State_Closing)
        KORVANTA_MULTI_COUNTER(State_CloseWait)
        KORVANTA_MULTI_COUNTER(State_LastAck)
        KORVANTA_MULTI_COUNTER(State_TimeWait)
        KORVANTA_MULTI_COUNTER(ConnectionTableSize)
    }
#undef KORVANTA_MULTI_COUNTER
    return out << "CounterId(" << static_cast<int>(id) << ")";
}

/// The counters of one snapshot or sample, in the order the server sent them.
using Counters = FastMap<CounterId, long long>;

/// The reply of "GetHistory" of either service: the server time of the reply (ns), the interval
/// samples and the cumulative samples, oldest first. Read strictly: exactly these three members.
struct History {
    long long timestamp = 0;
    std::vector<Counters> intervalSamples;
    std::vector<Counters> cumulativeSamples;
};
KORVANTA_RECORD_STRICT(History, timestamp, intervalSamples, cumulativeSamples)

/// The client's cumulative counters.
struct GetCumulativeSnapshot : ObjectRequest<Counters()> {};
/// The client's buffer of sampled counters.
struct GetHistory : ObjectRequest<History()> {};

} // namespace MultiClient

namespace MultiServer {

/// The server's cumulative counters, with the client's identifiers.
struct GetCumulativeSnapshot : ObjectRequest<MultiClient::Counters()> {};
/// The server's buffer of sampled counters, in the client's record.
struct GetHistory : ObjectRequest<MultiClient::History()> {};

} // namespace MultiServer
} // namespace HTTP
} // namespace Communication
} // namespace Korvanta

#endif
