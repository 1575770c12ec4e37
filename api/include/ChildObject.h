#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "AbstractObject.h"
#include "Exception.h"
#include "StringUtils.h"

namespace API {

namespace Detail {

/// Runs Finalize() of a released child. A failure is logged (with the holder type name that
/// holderTypeName returns) and swallowed; a TRACE line "Finalizing <holder type>" precedes the
/// call. Does not delete the child. Blocks while Finalize() does; does not throw.
void FinalizeReleasedChild(AbstractObject& child, std::string (*holderTypeName)()) noexcept;

/// Refuses the release of a child (a call on its parent) while a waiting call rules it out (see
/// AbstractObject). Does not block; throws ReentrantCall.
void AdmitRelease(const AbstractObject& child);

}  // namespace Detail

/// Owns one child of the object tree, shared among its copies: adoption runs the child's
/// Initialize(); when the last copy goes, the child's Finalize() runs (failures are logged,
/// never thrown) and the child is deleted. T derives from AbstractObject.
template <class T>
class ChildObject
{
public:
    /// An empty holder. Does not block; does not throw.
    ChildObject() noexcept = default;

    /// Takes ownership of a newly built child and calls its Initialize() (result ignored). If
    /// Initialize() throws, the child is finalised and deleted and the exception propagates.
    /// Blocks while Initialize() does. Throws PrivateExceptions::NullPointerException for a
    /// null child, std::bad_alloc (the child is then released the same way).
    explicit ChildObject(T* child) : mChild(child)
    {
        if (child == nullptr) {
            throw PrivateExceptions::NullPointerException(TypeName());
        }
        // Should the control block fail to allocate, shared_ptr itself runs destroy(child).
        mOwnership = std::shared_ptr<T>(child, &ChildObject::destroy);
        // On failure the ownership member is released on the way out, which runs destroy().
        static_cast<AbstractObject*>(child)->Initialize();
    }

    /// Shares the child with other. Does not block; does not throw.
    ChildObject(const ChildObject&) = default;
    /// Shares other's child and lets go of the one held so far (finalising it if this was its
    /// last holder). Blocks while a Finalize() runs; does not throw.
    ChildObject& operator=(const ChildObject&) = default;

    /// The source is left empty. Does not block; does not throw.
    ChildObject(ChildObject&& other) noexcept
        : mChild(std::exchange(other.mChild, nullptr)), mOwnership(std::move(other.mOwnership))
    {
    }

    /// Releases the child held so far (finalising it if this was its last holder); the source
    /// is left empty. Blocks while a Finalize() runs; does not throw.
    ChildObject& operator=(ChildObject&& other) noexcept
    {
        if (this != &other) {
            mChild = std::exchange(other.mChild, nullptr);
            mOwnership = std::move(other.mOwnership);
        }
        return *this;
    }

    /// Releases the child if this is its last holder. Blocks while Finalize() runs; does not
    /// throw.
    ~ChildObject() = default;

    /// The child. Does not block; throws std::runtime_error
    /// "<holder type>: value not set." for an empty holder.
    T* Get() const
    {
        if (mChild == nullptr) {
            throw std::runtime_error(TypeName() + ": value not set.");
        }
        return mChild;
    }
    T* operator->() const { return Get(); }
    /// Whether the holder is empty. Does not block; does not throw.
    bool Empty() const noexcept { return mChild == nullptr; }
    T& operator*() const { return *Get(); }

    /// Deleter of the shared ownership: finalises the child (logging and swallowing failures)
    /// and deletes it; nothing for null. Blocks while Finalize() runs; does not throw.
    static void destroy(T* child) noexcept
    {
        if (child == nullptr) {
            return;
        }
        Detail::FinalizeReleasedChild(*child, &ChildObject::TypeName);
        delete child;
    }

    /// The readable name of this holder type, as its messages show it, for example
    /// "API::ChildObject<API::Stream>". Does not block; may throw std::bad_alloc.
    static std::string TypeName() { return Demangle(typeid(ChildObject).name()); }

private:
    T* mChild = nullptr;
    std::shared_ptr<T> mOwnership;
};

}  // namespace API
