#ifndef KORVANTA_COMMUNICATION_STATICMAP_H
#define KORVANTA_COMMUNICATION_STATICMAP_H

#include <cstddef>
#include <map>

#include "CounterMap.h"
#include "StaticVector.h"

namespace Korvanta {
namespace Communication {

/// A counter map of at most N entries held in place (no allocation): the keys
/// and the values in two StaticVectors of capacity N. Used for the small,
/// fixed counter sets of frame-level results, whose histories hold many samples.
template <typename K, typename V, std::size_t N>
class StaticMap : public CounterMap<K, V, StaticVector<K, N>, StaticVector<V, N>> {
public:
    /// Empty. Never throws.
    StaticMap() = default;

    /// The entries of an ordered map, in ascending key order. Throws
    /// std::runtime_error "StaticVector Capacity exceeded." for more than N entries.
    explicit StaticMap(const std::map<K, V>& entries)
    {
        for (const auto& entry : entries) {
            (*this)[entry.first] = entry.second;
        }
    }

    /// N. Never throws.
    static constexpr std::size_t capacity() noexcept { return N; }
};

/// LIST [INT32 node of the keys, node of the values]. Never blocks; throws std::bad_alloc only.
template <typename K, typename V, std::size_t N>
RPC::RecursiveAttribute Pack(const StaticMap<K, V, N>& map)
{
    return Detail::PackCounterMap(map);
}

/// Reads LIST [keys, values]; the map changes only when both lists were read,
/// are equally long and hold at most N entries. Never blocks. Throws
/// std::out_of_range ("StaticVector::assign: given range exceeds capacity." for
/// more than N entries; also for unequal lists or fewer than two elements),
/// std::bad_cast, std::runtime_error for a tree without node.
template <typename K, typename V, std::size_t N>
void Unpack(const RPC::RecursiveAttribute& tree, StaticMap<K, V, N>& map)
{
    Detail::UnpackCounterMap(tree, map);
}

} // namespace Communication
} // namespace Korvanta

#endif
