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

} // namespace Detail
} // namespace API
