#ifndef KORVANTA_COMMUNICATION_HTTPMULTIRECORDS_H
#define KORVANTA_COMMUNICATION_HTTPMULTIRECORDS_H

// The counter records of a traffic server's multi-session HTTP services: the aggregated counters
// (identifiers in CounterId.h) of one multi-session client or server ("GetCumulativeSnapshot") and
// its sampled history ("GetHistory"), with the requests of both services that fetch them (a batch
// of either is the "/Batch" form of the command). The server side reports with the client's counter identifiers
// and history record. Packing and unpacking never block.

#include <vector>

#include "CounterId.h"
#include "FastMap.h"
#include "Pack.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace HTTP {
namespace MultiClient {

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
