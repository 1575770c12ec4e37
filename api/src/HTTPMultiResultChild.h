#pragma once

#include "ChildObject.h"
#include "HeldChild.h"

namespace API {
namespace Detail {

/// The result child of a multi-session client or server, made on first use with
/// T::Create(owner) and adopted by the holder (which runs its Initialize()); later calls return
/// that same child. Blocks while making. Throws what Create() and Initialize() throw (the holder
/// stays empty then, so the next call tries again) and std::bad_alloc.
template <class T, class Owner>
T* HTTPMultiResultChild(ChildObject<T>& holder, Owner& owner)
{
    if (T* held = HeldChild(holder))
        return held;
    holder = ChildObject<T>(T::Create(owner));
    return holder.Get();
}

} // namespace Detail
} // namespace API
