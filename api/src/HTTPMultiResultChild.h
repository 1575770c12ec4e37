#pragma once

#include "ChildObject.h"
#include "LazyChild.h"

namespace API {
namespace Detail {

/// The result child of a multi-session client or server, made on first use with
/// T::Create(owner) and adopted by the holder (which runs its Initialize()) while the call uses the
/// owner (HeldOrBuilt); later calls return that same child. Blocks while making. Throws
/// ReentrantCall (nothing sent or made then), what Create() and Initialize() throw (the holder
/// stays empty then, so the next call tries again) and std::bad_alloc.
template <class T, class Owner>
T* HTTPMultiResultChild(ChildObject<T>& holder, Owner& owner)
{
    return HeldOrBuilt(owner, holder, [&owner] { return T::Create(owner); });
}

} // namespace Detail
} // namespace API
