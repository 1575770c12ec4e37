#ifndef KORVANTA_COMMUNICATION_FASTMAP_H
#define KORVANTA_COMMUNICATION_FASTMAP_H

#include <vector>

#include "CounterMap.h"

namespace Korvanta {
namespace Communication {

/// A counter map without capacity limit: the keys and the values in two
/// growable vectors. Used for the larger counter sets (interface monitors,
/// multi-session HTTP, capture status).
template <typename K, typename V>
class FastMap : public CounterMap<K, V, std::vector<K>, std::vector<V>> {
public:
    /// Empty. Never throws.
    FastMap() = default;
};

/// LIST [INT32 node of the keys, node of the values]. Never blocks; throws std::bad_alloc only.
template <typename K, typename V>
RPC::RecursiveAttribute Pack(const FastMap<K, V>& map)
{
    return Detail::PackCounterMap(map);
}

/// Reads LIST [keys, values]; the map changes only when both lists were read
/// and are equally long. Never blocks. Throws std::out_of_range (unequal lists,
/// fewer than two elements), std::bad_cast, std::runtime_error for a tree without node.
template <typename K, typename V>
void Unpack(const RPC::RecursiveAttribute& tree, FastMap<K, V>& map)
{
    Detail::UnpackCounterMap(tree, map);
}

} // namespace Communication
} // namespace Korvanta

#endif
