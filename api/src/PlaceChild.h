#pragma once

#include <utility>

#include "ChildObject.h"

namespace API {
namespace Detail {

/// Puts a newly built child into a one-object slot: the holder adopts it (running its
/// Initialize()) and only then releases the child it held before, so during a replacement the new
/// child is complete before the old one is finalised. Returns the child. Throws what the child's
/// Initialize() throws (the new child is finalised and deleted then, the slot keeping its old
/// child) and std::bad_alloc.
template <class T, class C>
C* PlaceChild(ChildObject<T>& holder, C* child)
{
    ChildObject<T> held(child);
    holder = std::move(held);
    return child;
}

} // namespace Detail
} // namespace API
