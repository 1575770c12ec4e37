/*
 * Holds the status entries of a stream in a map by key, with defaults set at construction, and
 * converts the record to and from its two-element wire list.
 */
#include "RuntimeStatusResult.h"

#include <chrono>
#include <tuple>

#include "OrderedMapPack.h"
#include "Pack.h"

namespace Korvanta {
namespace Communication {
namespace Stream {

RuntimeStatusResult::RuntimeStatusResult()
    : timestamp(std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count()),
      values{{RuntimeStatusId::TransmitStatus, 1},
             {RuntimeStatusId::TransmitErrorStatus, 0},
             {RuntimeStatusId::TransmitErrorSource, 0}}
{
}

void RuntimeStatusResult::setActive(bool active)
{
    values[RuntimeStatusId::TransmitStatus] = 1 + (active ? 1 : 0);
}

void RuntimeStatusResult::setError(TransmitErrorStatus status, TransmitErrorSource source)
{
    values[RuntimeStatusId::TransmitErrorStatus] = static_cast<std::int32_t>(status);
    values[RuntimeStatusId::TransmitErrorSource] = static_cast<std::int32_t>(source);
}

RPC::RecursiveAttribute Pack(const RuntimeStatusResult& record)
{
    // PackOrderedMap splits the map into keys and values in ascending key order: a new record
    // gives [[1, 100, 101], [1, 0, 0]].
    return RPC::Detail::PackStruct(record.timestamp, Detail::PackOrderedMap(record.values));
}

void Unpack(const RPC::RecursiveAttribute& tree, RuntimeStatusResult& record)
{
    // std::tie passes references, so reading writes straight into the record; the order must match
    // Pack.
    RPC::Detail::UnpackStructTolerant(tree, std::tie(record.timestamp, record.values));
}

} // namespace Stream
} // namespace Communication
} // namespace Korvanta
