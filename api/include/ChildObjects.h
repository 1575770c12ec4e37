#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ChildObject.h"
#include "Exception.h"
#include "ReentrantCall.h"

namespace API {

/// Owns an ordered list of children of one type. Each element is a ChildObject<T>: adding runs
/// the child's Initialize(), removing finalises and deletes it. The list is released from the
/// last element to the first, so the child added last is finalised first. Removing a child in
/// any order takes a step: from the first removal on, the list keeps the place of each child by
/// its address; the place is freed, and the list is closed up once half of it is free or when it
/// is read by position.
template <class T>
class ChildObjects
{
public:
    /// An empty list. Does not block; does not throw.
    ChildObjects() = default;
    ChildObjects(const ChildObjects&) = delete;
    ChildObjects& operator=(const ChildObjects&) = delete;

    /// Takes the elements; the source is left empty. Does not block; does not throw.
    ChildObjects(ChildObjects&& other) noexcept
        : mChildren(std::move(other.mChildren)),
          mRemoved(std::exchange(other.mRemoved, 0)),
          mPlaces(std::move(other.mPlaces))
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
            mRemoved = std::exchange(other.mRemoved, 0);
            mPlaces = std::move(other.mPlaces);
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
        return Append(ChildObject<T>(child), child);
    }

    /// As Add(), for a child whose set-up counts once its request went out (one that no request
    /// removes, a VLAN tag): when a wait check cuts its Initialize() short (the objects above it
    /// living, see ChildObject's constructor that takes `cutShort`), the child is appended all the
    /// same and the interruption then goes on. Should the late reply of that set-up come as an
    /// error, the server holds no such child: DropRefused() lets go of it then. Blocks while
    /// Initialize() does; throws what Add() throws, and the interruption.
    T* AddKeepingSetUp(T* child)
    {
        std::exception_ptr cutShort;
        ChildObject<T> holder(child, cutShort);
        Append(std::move(holder), child);
        if (cutShort) {
            std::rethrow_exception(cutShort);
        }
        return child;
    }

    /// Removes, as Remove() does, each child that `refused(child)` names: one kept by
    /// AddKeepingSetUp whose set-up the server refused once its late reply came. `refused` must
    /// not wait (it runs during the walk over the list, where no script code may run): it tells
    /// from a reply that is there already. A child whose release is refused (AdmitRelease: a
    /// waiting call uses it) stays until a later call. Blocks while the Finalize() calls run;
    /// throws std::bad_alloc and what `refused` throws.
    template <class Refused>
    void DropRefused(Refused refused)
    {
        std::vector<T*> dropped;
        for (const ChildObject<T>& held : mChildren) {
            if (!held.Empty() && refused(*held.Get())) {
                dropped.push_back(held.Get());
            }
        }
        for (T* child : dropped) {
            try {
                Remove(*child);
            } catch (const ReentrantCall&) {
                // Dropped by a later call, once no waiting call uses it.
            }
        }
    }

    /// Removes the element holding this object and releases it (finalising and deleting the
    /// child unless a copy of its holder lives elsewhere); the others keep their order. No
    /// effect for an object that is not in the list; the object is found by its address alone,
    /// so one that is gone already may be named. Blocks while Finalize() runs; throws
    /// ReentrantCall when the release is refused (AdmitRelease; nothing is removed then).
    void Remove(T& child)
    {
        const std::size_t place = PlaceOf(&child);
        if (place == kNowhere) {
            return;
        }
        Detail::AdmitRelease(*mChildren[place].Get());
        // Take the element out first, so that the list is consistent while the child is being
        // finalised.
        ChildObject<T> released = std::move(mChildren[place]);
        if (mPlaces != nullptr) {
            mPlaces->erase(&child);
        }
        ++mRemoved;
        DropTrailingFreedPlaces();
        if (2 * mRemoved > mChildren.size()) {
            CloseUp();
        }
    }

    /// Clear() for a caller's removal of every child, once the release of each is admitted
    /// (AdmitRelease). Blocks while the Finalize() calls run; throws ReentrantCall when a release
    /// is refused (nothing is removed then).
    void RemoveAll()
    {
        for (const ChildObject<T>& held : mChildren) {
            if (!held.Empty()) {
                Detail::AdmitRelease(*held.Get());
            }
        }
        Clear();
    }

    /// Releases every element, last first. Blocks while the Finalize() calls run; does not
    /// throw.
    void Clear() noexcept
    {
        while (!mChildren.empty()) {
            // The last element is a child. Take it out, and the freed places before it too, so
            // that the list is consistent while the child is being finalised: its Finalize() may
            // ask for Back(), and what runs during its waits may add children, which go next.
            ChildObject<T> released = std::move(mChildren.back());
            mChildren.pop_back();
            if (released.Empty()) {
                --mRemoved;
            } else if (mPlaces != nullptr) {
                mPlaces->erase(released.Get());
            }
            DropTrailingFreedPlaces();
        }
    }

    /// The children in order of addition (the list keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    std::vector<T*> Get() const
    {
        std::vector<T*> children;
        children.reserve(Size());
        for (const ChildObject<T>& holder : mChildren) {
            if (!holder.Empty()) {
                children.push_back(holder.Get());
            }
        }
        return children;
    }

    /// The child at `index` in order of addition, read in place. Does not block; throws
    /// PrivateExceptions::OutOfRange past the end.
    T* At(std::size_t index) const
    {
        if (mRemoved != 0) {
            CloseUp();
        }
        if (index >= mChildren.size()) {
            throw PrivateExceptions::OutOfRange();
        }
        return mChildren[index].Get();
    }

    /// The number of elements. Does not block; does not throw.
    std::size_t Size() const noexcept { return mChildren.size() - mRemoved; }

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
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

    /// Appends the adopted child; returns it. Does not block; throws std::bad_alloc (the child
    /// released then, as one that failed its initialisation).
    T* Append(ChildObject<T>&& holder, T* child)
    {
        mChildren.push_back(std::move(holder));
        if (mPlaces != nullptr) {
            try {
                mPlaces->emplace(child, mChildren.size() - 1);
            } catch (...) {
                // Released like a child that failed its initialisation.
                ChildObject<T> released = std::move(mChildren.back());
                mChildren.pop_back();
                throw;
            }
        }
        return child;
    }

    /// Where the list holds the child, kNowhere if it does not. The places are made on the
    /// first call; should that fail, this call searches the list instead. Does not block; does
    /// not throw.
    std::size_t PlaceOf(const T* child) noexcept
    {
        if (mPlaces == nullptr) {
            try {
                auto places = std::make_unique<std::unordered_map<const T*, std::size_t>>();
                places->reserve(mChildren.size());
                for (std::size_t i = 0; i < mChildren.size(); ++i) {
                    if (!mChildren[i].Empty()) {
                        places->emplace(mChildren[i].Get(), i);
                    }
                }
                mPlaces = std::move(places);
            } catch (...) {
                for (std::size_t i = 0; i < mChildren.size(); ++i) {
                    if (!mChildren[i].Empty() && mChildren[i].Get() == child) {
                        return i;
                    }
                }
                return kNowhere;
            }
        }
        const auto found = mPlaces->find(child);
        return found != mPlaces->end() ? found->second : kNowhere;
    }

    /// Drops the freed places at the end, so that the last element is always a child. Does not
    /// block; does not throw.
    void DropTrailingFreedPlaces() noexcept
    {
        while (!mChildren.empty() && mChildren.back().Empty()) {
            mChildren.pop_back();
            --mRemoved;
        }
    }

    /// Drops the freed places, keeping the order, and updates the places of the children that
    /// moved. Moving a holder releases nothing. Does not block; does not throw.
    void CloseUp() const noexcept
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < mChildren.size(); ++i) {
            if (mChildren[i].Empty()) {
                continue;
            }
            if (kept != i) {
                mChildren[kept] = std::move(mChildren[i]);
                if (mPlaces != nullptr) {
                    mPlaces->find(mChildren[kept].Get())->second = kept;
                }
            }
            ++kept;
        }
        mChildren.resize(kept);
        mRemoved = 0;
    }

    /// Children and freed places (empty holders); the last element is never a freed place.
    mutable std::vector<ChildObject<T>> mChildren;
    /// The number of freed places in mChildren.
    mutable std::size_t mRemoved = 0;
    /// The place of each child by its address; made on the first removal.
    mutable std::unique_ptr<std::unordered_map<const T*, std::size_t>> mPlaces;
};

}  // namespace API
