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

/// Puts a new child into a one-object slot of `owner`, the object whose call this is: the
/// replacement of the child held, if any, is admitted first (AdmitReplacement), then `build()`
/// builds the new child (allocated with new; its constructor may send requests) and the holder
/// adopts it (running its Initialize()), and only then releases the child it held before, so during
/// a replacement the new child is complete before the old one is finalised. The call uses the owner
/// from the build to the old child's end (Engagement, admitted first): what runs during those waits
/// (a script's signal handler) may neither release the new child nor put another into the slot, and
/// the owner's destruction during a wait of the build ends the call with objects gone (its release
/// during the old child's teardown is refused, as that of everything above a teardown). A refused
/// call sends nothing and builds nothing. Returns the new child. Blocks while building and while the
/// old child is finalised. Throws ReentrantCall (nothing changed then), what `build()` throws (the
/// slot keeping its child), what the child's Initialize() throws (the new child is finalised and
/// deleted then, the slot keeping its old child) and std::bad_alloc.
template <class T, class Build>
auto PlaceChild(const AbstractObject& owner, ChildObject<T>& holder, Build build) -> decltype(build())
{
    if (T* held = HeldChild(holder))
        AdmitReplacement(*held);
    const Engagement placing(owner);
    const auto child = build();
    ChildObject<T> adopted(child);
    holder = std::move(adopted);
    return child;
}

} // namespace Detail
} // namespace API
