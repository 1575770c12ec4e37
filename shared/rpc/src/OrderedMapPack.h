#ifndef KORVANTA_COMMUNICATION_ORDEREDMAPPACK_H
#define KORVANTA_COMMUNICATION_ORDEREDMAPPACK_H

#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "Pack.h"
#include "RecursiveAttribute.h"

namespace Korvanta {
namespace Communication {
namespace Detail {

/// An ordered map in the form in which replies carry it: LIST [keys, values],
/// each column one flat node (enumeration keys as INT32), in ascending key
/// order. Never blocks; throws std::bad_alloc only.
template <typename K, typename V>
RPC::RecursiveAttribute PackOrderedMap(const std::map<K, V>& entries)
{
    using KeyColumn = std::conditional_t<std::is_enum_v<K>, int, K>;
    std::vector<KeyColumn> keys;
    std::vector<V> values;
    keys.reserve(entries.size());
    values.reserve(entries.size());
    for (const auto& entry : entries) {
        keys.push_back(static_cast<KeyColumn>(entry.first));
        values.push_back(entry.second);
    }
    std::vector<RPC::RecursiveAttribute> columns;
    columns.reserve(2);
    columns.push_back(RPC::Pack(std::move(keys)));
    columns.push_back(RPC::Pack(std::move(values)));
    return RPC::RecursiveAttribute(std::move(columns));
}

} // namespace Detail
} // namespace Communication
} // namespace Korvanta

#endif
