#pragma once

#include <iterator>
#include <map>

#include "ChildObject.h"
#include "ChildObjects.h"

namespace API {
namespace Detail {

/// Whether the holder holds nothing. Do not block; do not throw.
template <class T>
bool HoldsNothing(const ChildObject<T>& holder) noexcept
{
    return holder.Empty();
}
template <class T>
bool HoldsNothing(const ChildObjects<T>& list) noexcept
{
    return list.Size() == 0;
}
template <class Key, class T, class Compare, class Allocator>
bool HoldsNothing(const std::map<Key, ChildObject<T>, Compare, Allocator>& keyed) noexcept
{
    return keyed.empty();
}

/// Releases what the holder holds: a slot is emptied, a list cleared from its last child to its
/// first, a map of slots by key from its last key to its first, each slot taken out of the map
/// before its child is finalised (so that the map is whole meanwhile). Block while the Finalize()
/// calls run; do not throw.
template <class T>
void ReleaseHeldChildren(ChildObject<T>& holder) noexcept
{
    holder = ChildObject<T>();
}
template <class T>
void ReleaseHeldChildren(ChildObjects<T>& list) noexcept
{
    list.Clear();
}
template <class Key, class T, class Compare, class Allocator>
void ReleaseHeldChildren(std::map<Key, ChildObject<T>, Compare, Allocator>& keyed) noexcept
{
    while (!keyed.empty()) {
        const auto last = std::prev(keyed.end());
        const ChildObject<T> released = std::move(last->second);
        keyed.erase(last);
    }
}

/// Releases the children of the holders (ChildObject slots, ChildObjects lists, maps of slots) in
/// the order given, as an owner's teardown does, while the owner's state still reaches them: what
/// runs during the children's waits (a script's signal handler) may add children to the owner,
/// and those are released the same way, until every holder is empty. Blocks while the Finalize()
/// calls run; does not throw.
template <class... Holders>
void ReleaseInOrder(Holders&... holders) noexcept
{
    do {
        (ReleaseHeldChildren(holders), ...);
    } while (!(HoldsNothing(holders) && ...));
}

} // namespace Detail
} // namespace API
