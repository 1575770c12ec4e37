#pragma once

#include <utility>

#include "ChildObject.h"
#include "HeldChild.h"

namespace API {
namespace Detail {

/// The child the holder holds, built on first use: for an empty holder a new T is built from
/// `args` (a result object's constructor fetches its first reply) and adopted by the holder,
/// which runs its Initialize(); later calls return that same child and build nothing. The holder
/// keeps ownership. Blocks while building. Throws what T's constructor and Initialize() throw
/// (the holder stays empty then, so the next call tries again) and std::bad_alloc.
template <class T, class... Args>
T* LazyChild(ChildObject<T>& holder, Args&&... args)
{
    if (T* held = HeldChild(holder))
        return held;
    ChildObject<T> built(new T(std::forward<Args>(args)...));
    // What ran while the new child waited for the server (a script's signal handler) may have
    // filled the holder: the child held is kept, and the new one goes.
    if (T* held = HeldChild(holder))
        return held;
    holder = std::move(built);
    return holder.Get();
}

} // namespace Detail
} // namespace API
