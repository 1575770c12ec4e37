#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "ChildObject.h"
#include "Exception.h"

namespace API {

/// Owns an ordered list of children of one type. Each element is a ChildObject<T>: adding runs
/// the child's Initialize(), removing finalises and deletes it. The list is released from the
/// last element to the first, so the child added last is finalised first.
template <class T>
class ChildObjects
{
public:
    /// An empty list. Does not block; does not throw.
    ChildObjects() = default;
    ChildObjects(const ChildObjects&) = delete;
    ChildObjects& operator=(const ChildObjects&) = delete;

    /// Takes the elements; the source is left empty. Does not block; does not throw.
    ChildObjects(ChildObjects&& other) noexcept : mChildren(std::move(other.mChildren))
    {
        other.mChildren.clear();
    }

    /// Releases the current elements (last first), then takes the source's. Blocks while the
    /// Finalize() calls run; does not throw.
    ChildObjects& operator=(ChildObjects&& other) noexcept
    {
        if (this != &other) {
            Clear();
            mChildren = std::move(other.mChildren);
            other.mChildren.clear();
        }
        return *this;
    }

    /// Releases every element, last first. Blocks while the Finalize() calls run; does not
    /// throw.
    ~ChildObjects() { Clear(); }

    /// Adopts the child (running its Initialize()) and appends it; returns the child. If
    /// Initialize() throws, the child is already finalised and deleted, nothing is appended and
    /// the exception propagates. Blocks while Initialize() does; also throws what the
    /// ChildObject constructor throws.
    T* Add(T* child)
    {
        ChildObject<T> holder(child);
        mChildren.push_back(std::move(holder));
        return child;
    }

    /// Removes the first element holding this object and releases it (finalising and deleting
    /// the child unless a copy of its holder lives elsewhere); the others keep their order. No
    /// effect for an object that is not in the list. Blocks while Finalize() runs; does not
    /// throw.
    void Remove(T& child) noexcept
    {
        for (std::size_t i = 0; i < mChildren.size(); ++i) {
            if (mChildren[i].Get() == &child) {
                // Take the element out first, so that the list is consistent while the child
                // is being finalised.
                ChildObject<T> released = std::move(mChildren[i]);
                mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    /// Releases every element, last first. Blocks while the Finalize() calls run; does not
    /// throw.
    void Clear() noexcept
    {
        while (!mChildren.empty()) {
            ChildObject<T> released = std::move(mChildren.back());
            mChildren.pop_back();
        }
    }

    /// The children in order of addition (the list keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    std::vector<T*> Get() const
    {
        std::vector<T*> children;
        children.reserve(mChildren.size());
        for (const ChildObject<T>& holder : mChildren) {
            children.push_back(holder.Get());
        }
        return children;
    }

    /// The number of elements. Does not block; does not throw.
    std::size_t Size() const noexcept { return mChildren.size(); }

    /// The child added last. Does not block; throws PrivateExceptions::OutOfRange on an empty
    /// list.
    T* Back() const
    {
        if (mChildren.empty()) {
            throw PrivateExceptions::OutOfRange();
        }
        return mChildren.back().Get();
    }

private:
    std::vector<ChildObject<T>> mChildren;
};

}  // namespace API
