#pragma once

#include <utility>

#include "ChildObject.h"
#include "Engagement.h"
#include "HeldChild.h"

namespace API {
namespace Detail {

/// The child the holder holds, built on first use by `build()` (which returns the new child,
/// allocated with new) and adopted by the holder, which runs its Initialize(); later calls return
/// that same child and build nothing. The holder keeps ownership. Blocks while building. Throws
/// what `build()` and Initialize() throw (the holder stays empty then, so the next call tries
/// again) and std::bad_alloc.
template <class T, class Build>
T* HeldOrBuilt(ChildObject<T>& holder, Build build)
{
    if (T* held = HeldChild(holder))
        return held;
    ChildObject<T> built(build());
    // What ran while the new child waited for the server (a script's signal handler) may have
    // filled the holder: the child held is kept, and the new one goes.
    if (T* held = HeldChild(holder))
        return held;
    holder = std::move(built);
    return holder.Get();
}

/// The child the holder holds, built on first use: for an empty holder a new T is built from
/// `args` (a result object's constructor fetches its first reply) and adopted (HeldOrBuilt).
/// Blocks while building. Throws what T's constructor and Initialize() throw (the holder stays
/// empty then, so the next call tries again) and std::bad_alloc.
template <class T, class... Args>
T* LazyChild(ChildObject<T>& holder, Args&&... args)
{
    return HeldOrBuilt(holder, [&] { return new T(std::forward<Args>(args)...); });
}

/// What `build()` returns, once a call on `owner` is admitted (Engagement::Admit): for a child of
/// `owner` whose first request goes out before its constructor admits the owner, such as its
/// server object made on another object (the port) or a value it is built from asked first. A
/// refused call sends nothing and builds nothing. Blocks while `build()` does. Throws
/// ReentrantCall (before `build()` runs) and what `build()` throws.
template <class Build>
auto BuiltUnder(const AbstractObject& owner, Build build) -> decltype(build())
{
    Engagement::Admit(owner);
    return build();
}

/// LazyChild for such a child: for an empty holder the call on `owner` (the child's parent) is
/// admitted first, then `build()` sends what comes first and returns the new child (allocated
/// with new), which the holder adopts; later calls return that same child, admitting and
/// building nothing. Blocks while building. Throws ReentrantCall (nothing sent or built then),
/// what `build()` and the child's Initialize() throw (the holder stays empty then, so the next
/// call tries again) and std::bad_alloc.
template <class T, class Build>
T* LazyChildBuiltUnder(ChildObject<T>& holder, const AbstractObject& owner, Build build)
{
    return HeldOrBuilt(holder, [&] { return BuiltUnder(owner, build); });
}

} // namespace Detail
} // namespace API
