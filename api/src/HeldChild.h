#pragma once

#include <stdexcept>

#include "ChildObject.h"

namespace API {
namespace Detail {

/// The child the holder holds, or null for an empty holder. Does not block; throws only
/// std::bad_alloc.
template <class T>
T* HeldChild(const ChildObject<T>& holder)
{
    try {
        return holder.Get();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

/// Releases the held child, once the release (a call on its parent) is admitted; an empty holder
/// is left alone. Blocks while the child's Finalize() runs; throws ReentrantCall when the release
/// is refused (the child stays then) and std::bad_alloc.
template <class T>
void ReleaseHeldChild(ChildObject<T>& holder)
{
    if (holder.Empty())
        return;
    AdmitRelease(*holder.Get());
    holder = ChildObject<T>();
}

/// Empties the held result locally (its Clear(), which sends nothing); an empty holder is left
/// alone. Does not block; throws only std::bad_alloc.
template <class T>
void ClearHeld(const ChildObject<T>& holder)
{
    if (T* held = HeldChild(holder))
        held->Clear();
}

} // namespace Detail
} // namespace API
