#pragma once

#include <exception>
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
/// builds the new child (allocated with new; its constructor makes the reads and checks its set-up
/// needs, or the server object it stands for, but sets nothing up) and the holder adopts it,
/// running its Initialize(), which sends the child's set-up to the server; only then does the
/// holder release the child it held before, so during a replacement the new child is complete
/// before the old one is finalised. The call uses the owner from the build to the old child's end
/// (Engagement, admitted first): what runs during those waits (a script's signal handler) may
/// neither release the new child nor put another into the slot, and the owner's destruction during
/// a wait of the build ends the call with objects gone (its release during the old child's teardown
/// is refused, as that of everything above a teardown). A refused call sends nothing and builds
/// nothing.
///
/// A wait of the child's Initialize() that the installed check cuts short
/// (WaitInterruption::Interrupted) comes after its request went out: the server took the new
/// child's set-up, or its first part, so the slot holds the new child then too, the old one is
/// released as in a replacement that went through, and the interruption goes on. Nothing more of
/// the set-up is sent: the call ends at once, and the child keeps what it was built with. When the
/// owner, or an object above it, died meanwhile, nothing of them is touched: the child is
/// discarded (see ChildObject) and the slot, gone with its owner, is left alone. A build cut short
/// leaves the slot its child: it set nothing up, and a server object it was making has no
/// identifier the library could hold.
///
/// Returns the new child. Blocks while building, while the child is set up and while the old child
/// is finalised. Throws ReentrantCall (nothing changed then), what `build()` throws (the slot
/// keeping its child), what the child's Initialize() throws (the new child is finalised and
/// deleted then, the slot keeping its old child; for Interrupted, see above) and std::bad_alloc.
template <class T, class Build>
auto PlaceChild(const AbstractObject& owner, ChildObject<T>& holder, Build build) -> decltype(build())
{
    if (T* held = HeldChild(holder))
        AdmitReplacement(*held);
    const Engagement placing(owner);
    const auto child = build();
    std::exception_ptr cutShort;
    ChildObject<T> adopted(child, cutShort);
    holder = std::move(adopted);
    if (cutShort)
        std::rethrow_exception(cutShort);
    return child;
}

} // namespace Detail
} // namespace API
