#pragma once

#include <utility>

#include "ChildObject.h"
#include "Engagement.h"
#include "HeldChild.h"

namespace API {
namespace Detail {

/// Admits a call that replaces `held`, the child a one-object slot holds, by a new one: the
/// replacement ends the child and everything below it, so it is refused while a waiting call
/// uses or tears down the child, an object above it or one below it (Engagement::AdmitSubtree),
/// and wherever its release is refused (Engagement::AdmitRelease). A waiting call that uses the
/// child (a batched refresh of a snapshot, say) thus keeps it. Does not block; throws
/// ReentrantCall, std::bad_alloc.
inline void AdmitReplacement(const AbstractObject& held)
{
    Engagement::AdmitSubtree(held);
    Engagement::AdmitRelease(held);
}

/// Puts a new child into a one-object slot: the replacement of the child held, if any, is
/// admitted first (AdmitReplacement), then `build()` builds the new child (allocated with new;
/// its constructor may send requests) and the holder adopts it (running its Initialize()), and
/// only then releases the child it held before, so during a replacement the new child is
/// complete before the old one is finalised. A refused call sends nothing and builds nothing.
/// Returns the new child. Blocks while building and while the old child is finalised. Throws
/// ReentrantCall (nothing changed then), what `build()` throws (the slot keeping its child), what
/// the child's Initialize() throws (the new child is finalised and deleted then, the slot
/// keeping its old child) and std::bad_alloc.
template <class T, class Build>
auto PlaceChild(ChildObject<T>& holder, Build build) -> decltype(build())
{
    if (T* held = HeldChild(holder))
        AdmitReplacement(*held);
    const auto child = build();
    ChildObject<T> adopted(child);
    holder = std::move(adopted);
    return child;
}

} // namespace Detail
} // namespace API
