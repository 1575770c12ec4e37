#pragma once

#include <utility>

#include "AbstractObject.h"
#include "ChildObject.h"
#include "Engagement.h"
#include "HeldChild.h"

namespace API {
namespace Detail {

/// The child the holder of `owner` holds, built on first use by `build()` (which returns the new
/// child, allocated with new) and adopted by the holder, which runs its Initialize(); later calls
/// return that same child and build nothing, and are never refused. A call that builds uses the
/// owner (its own object) for the whole build and adoption (Engagement): it is admitted first, a
/// refused call sends nothing and builds nothing, what runs during its waits (a script's signal
/// handler) may neither fill nor release the owner's children, and the owner's destruction during
/// a wait ends the call with objects gone. The holder keeps ownership. Blocks while building.
/// Throws ReentrantCall (nothing sent or built then), what `build()` and Initialize() throw (the
/// holder stays empty then, so the next call tries again) and std::bad_alloc.
template <class T, class Build>
T* HeldOrBuilt(const AbstractObject& owner, ChildObject<T>& holder, Build build)
{
    if (T* held = HeldChild(holder))
        return held;
    const Engagement building(owner);
    ChildObject<T> built(build());
    // Nothing that runs during the build's waits fills the holder, the owner being used: but
    // should it be filled anyway, the child held is kept and the new one goes, the owner still
    // used while it goes.
    if (T* held = HeldChild(holder))
        return held;
    holder = std::move(built);
    return holder.Get();
}

/// HeldOrBuilt for children kept one per key in `held` (a map of ChildObject holders): the child
/// held under `key`, or one built by `build()` and adopted under it while the call uses `owner`.
/// Blocks while building. Throws ReentrantCall (nothing sent or built then), what `build()` and
/// Initialize() throw (nothing is kept under the key then) and std::bad_alloc.
template <class Holders, class Key, class Build>
auto HeldOrBuiltUnderKey(const AbstractObject& owner, Holders& held, const Key& key, Build build)
    -> decltype(held.begin()->second.Get())
{
    const auto found = held.find(key);
    if (found != held.end())
        return found->second.Get();
    const Engagement building(owner);
    typename Holders::mapped_type built(build());
    // As in HeldOrBuilt: a child held under the key by now is kept, and the new one goes.
    return held.emplace(key, std::move(built)).first->second.Get();
}

/// The child the holder holds, built on first use: for an empty holder a new T is built from
/// `owner` and `args` (a result object's constructor fetches its first reply) and adopted
/// (HeldOrBuilt: the call on `owner`, the object whose call this is, uses it while it builds).
/// Blocks while building. Throws ReentrantCall (nothing sent or built then), what T's constructor
/// and Initialize() throw (the holder stays empty then, so the next call tries again) and
/// std::bad_alloc.
template <class T, class Owner, class... Args>
T* LazyChild(ChildObject<T>& holder, Owner& owner, Args&&... args)
{
    return HeldOrBuilt(owner, holder, [&] { return new T(owner, std::forward<Args>(args)...); });
}

/// What `build()` returns, built while the call on `owner` uses it (Engagement, admitted first):
/// for a child of `owner` whose first request goes out before its constructor admits the owner,
/// such as its server object made on another object (the port) or a value it is built from asked
/// first. A refused call sends nothing and builds nothing; the owner's destruction during a wait
/// of `build()` ends the call with objects gone. Blocks while `build()` does. Throws
/// ReentrantCall (before `build()` runs) and what `build()` throws.
template <class Build>
auto BuiltUnder(const AbstractObject& owner, Build build) -> decltype(build())
{
    const Engagement building(owner);
    return build();
}

} // namespace Detail
} // namespace API
