#ifndef KORVANTA_COMMUNICATION_MULTICASTRECORDS_H
#define KORVANTA_COMMUNICATION_MULTICASTRECORDS_H

// The versions and filter modes of the IGMP and MLD services, and the message counters of the
// IGMP and MLD engines of a traffic server port, protocol-wide and
// per member (listener) session, and the requests that read them, each bound to the counters
// object: "<Service>.ProtocolInfo.GetCumulativeSnapshot" and
// "<Service>.SessionInfo.GetCumulativeSnapshot" (their "/Batch" forms read many at once).
//
// A reading travels as LIST [timestamp, LIST [counter identifiers (INT32), values (INT64)]]; the
// pair i is identifier i with value i, and of an identifier sent twice the later value wins. It
// is read tolerantly: a member the list lacks keeps its default (timestamp 0, no counters).
// Identifier and value lists of unequal length raise std::runtime_error "Deserialization failed
// for std::map: number of keys != number of values."; a node of another kind std::bad_cast.
// Packing and unpacking never block.

#include <cstdint>
#include <map>

#include "Pack.h"
#include "RemoteId.h"
#include "Request.h"
#include "ResultRecords.h"

namespace Korvanta {
namespace Communication {

/// One reading of counters identified by the enumeration Id: its timestamp and every counter it
/// holds, read as every CounterResult is (ResultRecords.h).
template <class Id>
using CounterReading = CounterResult<std::map<Id, long long>>;

namespace IGMP {

/// The IGMP version of a member session.
enum class Version : std::uint8_t { IGMPv1 = 1, IGMPv2 = 2, IGMPv3 = 3 };
/// The source filter mode: listen to all sources but the listed ones, or to the listed ones.
enum class FilterMode : std::uint8_t { Exclude = 0, Include = 1 };

namespace ProtocolInfo {

/// The protocol-wide counters: messages received (1xx) and sent (2xx).
enum class CounterId : int {
    Rx = 100,
    RxQueries = 101,
    RxReports = 102,
    RxVersion1Queries = 103,
    RxVersion1Reports = 104,
    RxVersion2Queries = 105,
    RxVersion2Reports = 106,
    RxVersion2Leaves = 107,
    RxVersion3Queries = 108,
    RxVersion3Reports = 109,
    Tx = 200,
    TxReports = 201,
    TxVersion1Reports = 202,
    TxVersion2Reports = 203,
    TxVersion2Leaves = 204,
    TxVersion3Reports = 205,
};
using Result = CounterReading<CounterId>;
struct GetCumulativeSnapshot : ObjectRequest<Result()> {};

} // namespace ProtocolInfo

namespace SessionInfo {

/// The counters of one member session (numbered on their own).
enum class CounterId : int {
    Rx = 100,
    RxQueries = 101,
    RxVersion1Reports = 102,
    RxVersion2Reports = 103,
    Tx = 200,
    TxVersion1Reports = 201,
    TxVersion2Reports = 202,
    TxVersion2Leaves = 203,
    TxVersion3Reports = 204,
};
using Result = CounterReading<CounterId>;
struct GetCumulativeSnapshot : ObjectRequest<Result()> {};

} // namespace SessionInfo
} // namespace IGMP

namespace MLD {

/// The MLD version of a listener session.
enum class Version : std::uint8_t { MLDv1 = 1, MLDv2 = 2 };
/// The source filter mode: listen to all sources but the listed ones, or to the listed ones.
enum class FilterMode : std::uint8_t { Exclude = 0, Include = 1 };

namespace ProtocolInfo {

/// The protocol-wide counters: messages received (1xx) and sent (2xx).
enum class CounterId : int {
    Rx = 100,
    RxListenerQueries = 101,
    RxListenerReports = 102,
    RxVersion1ListenerQueries = 103,
    RxVersion1ListenerReports = 104,
    RxVersion1ListenerDones = 105,
    RxVersion2ListenerQueries = 106,
    RxVersion2ListenerReports = 107,
    Tx = 200,
    TxListenerReports = 201,
    TxVersion1ListenerReports = 202,
    TxVersion1ListenerDones = 203,
    TxVersion2ListenerReports = 204,
};
using Result = CounterReading<CounterId>;
struct GetCumulativeSnapshot : ObjectRequest<Result()> {};

} // namespace ProtocolInfo

namespace SessionInfo {

/// The counters of one listener session (numbered on their own).
enum class CounterId : int {
    Rx = 100,
    RxListenerQueries = 101,
    RxVersion1ListenerReports = 102,
    Tx = 200,
    TxVersion1ListenerReports = 201,
    TxVersion1ListenerDones = 202,
    TxVersion2ListenerReports = 203,
};
using Result = CounterReading<CounterId>;
struct GetCumulativeSnapshot : ObjectRequest<Result()> {};

} // namespace SessionInfo
} // namespace MLD
} // namespace Communication
} // namespace Korvanta

#endif
