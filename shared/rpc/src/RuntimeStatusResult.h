#ifndef KORVANTA_COMMUNICATION_RUNTIMESTATUSRESULT_H
#define KORVANTA_COMMUNICATION_RUNTIMESTATUSRESULT_H

#include <cstdint>
#include <map>

#include "RecursiveAttribute.h"

namespace Korvanta {
namespace Communication {
namespace Stream {

/// Keys of a stream's runtime status.
enum class RuntimeStatusId : std::int32_t {
    /// 1 inactive, 2 active.
    TransmitStatus = 1,
    /// A TransmitErrorStatus value.
    TransmitErrorStatus = 100,
    /// A TransmitErrorSource value.
    TransmitErrorSource = 101,
};

/// Why a stream stopped transmitting.
enum class TransmitErrorStatus : std::int32_t {
    None = 0,
    OutOfResources = 1,
};

/// Where a transmit error came from.
enum class TransmitErrorSource : std::int32_t {
    None = 0,
    Interface = 1,
    SchedulingConflict = 2,
    TxUser = 3,
};

/// A stream's runtime status: a timestamp and the status entries by key.
/// Travels as LIST [timestamp, LIST [keys, values]] and is read tolerantly:
/// a member the list lacks keeps its value, and each received entry is written
/// over the entry of its key, so keys the server leaves out keep their defaults.
struct RuntimeStatusResult {
    /// Stamped with the wall-clock time (microseconds since 1970); the status is
    /// inactive without error: {1: 1, 100: 0, 101: 0}. Throws std::bad_alloc only.
    RuntimeStatusResult();

    /// Stores 1 + active under TransmitStatus. Throws std::bad_alloc only.
    void setActive(bool active);
    /// Stores the status under TransmitErrorStatus and the source under
    /// TransmitErrorSource. Throws std::bad_alloc only.
    void setError(TransmitErrorStatus status, TransmitErrorSource source);

    long long timestamp;
    std::map<RuntimeStatusId, std::int32_t> values;
};

/// LIST [INT64 timestamp, LIST [INT32 keys, INT32 values]]. Never blocks; throws std::bad_alloc only.
RPC::RecursiveAttribute Pack(const RuntimeStatusResult& record);
/// Tolerant reading as described at the record. Never blocks. Throws
/// std::bad_cast for nodes of other kinds, std::runtime_error for a tree
/// without node or a status map whose key and value lists differ in length.
void Unpack(const RPC::RecursiveAttribute& tree, RuntimeStatusResult& record);

} // namespace Stream
} // namespace Communication
} // namespace Korvanta

#endif
