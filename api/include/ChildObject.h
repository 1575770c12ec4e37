#pragma once

#include <exception>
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
/// call. A child that the calling thread discards (Engagement::Discarding: it, or an object above
/// it, was cut off from the objects above while it was set up) is not finalised: a TRACE line
/// "Discarding <holder type>" says so. Does not delete the child. Blocks while Finalize() does;
/// does not throw.
void FinalizeReleasedChild(AbstractObject& child, std::string (*holderTypeName)()) noexcept;

/// Refuses the release of a child (a call on its parent) while a waiting call rules it out (see
/// AbstractObject). Does not block; throws ReentrantCall.
void AdmitRelease(const AbstractObject& child);

/// The highest object above `child`, reached through its parents (the child itself when it has
/// none): what the child hangs from when its holder adopts it. Does not block; does not throw.
const MetaData* TopAbove(const AbstractObject& child) noexcept;

/// Lets go of `ownership`, the only holder of `child`, whose Initialize() failed; `top` is what
/// the child hung from before (TopAbove). The child is finalised and deleted as any released
/// child is, unless an object above it died meanwhile (its chain of parents now ends below
/// `top`): then it is deleted without its Finalize(), and so is every object below it, while
/// none of them may send a request (Engagement::Discarding). Blocks while a Finalize() runs; does
/// not throw.
void ReleaseUnadopted(const AbstractObject& child, const MetaData* top, std::shared_ptr<const void> ownership) noexcept;

/// Only inside a catch block, for the exception that ended the Initialize() of `child`: true when
/// it ended a wait early, by the installed check or by a deadline, while every object above the
/// child lives (its chain of parents still reaches `top`, as TopAbove gave it
/// before). The request of that wait went out, so the server took what the child set up. Does not
/// block; does not throw.
bool SetUpCutShort(const AbstractObject& child, const MetaData* top) noexcept;

}  // namespace Detail

/// Owns one child of the object tree, shared among its copies: adoption runs the child's
/// Initialize(); when the last copy goes, the child's Finalize() runs (failures are logged,
/// never thrown) and the child is deleted. T derives from AbstractObject.
///
/// A child whose Initialize() fails is released by its adoption, before the exception goes on (but
/// for a one-object slot's child whose Initialize() a wait check cut short after its request went
/// out, which the slot keeps; see the constructor that takes `cutShort`). If an object above it
/// died during the waits of its construction or Initialize() (a script's signal handler removed its
/// port, its server or the root, say, or another thread did), the child is cut off from the objects
/// it was built for, and perhaps from its connection: it is deleted without its Finalize(), it and
/// the objects below it send nothing (their destructors' cleanups are dropped), and it touches
/// nothing of its dead parent (the parent's death took it off the parent's list and cut its link).
/// No Destroy of it is sent, also to a server that still lives (when only its port went, say).
/// Every way a child is built ends in this adoption: a factory's Add or Create, a getter built on
/// first use (HeldOrBuilt), a child placed in a one-object slot (PlaceChild, a port's layer
/// setters).
template <class T>
class ChildObject
{
public:
    /// An empty holder. Does not block; does not throw.
    ChildObject() noexcept = default;

    /// Takes ownership of a newly built child and calls its Initialize() (result ignored). If
    /// Initialize() throws, the child is finalised and deleted and the exception propagates; a
    /// child cut off from the objects above it meanwhile is deleted without its Finalize() and
    /// sends nothing (see above). Blocks while Initialize() does. Throws
    /// PrivateExceptions::NullPointerException for a null child, std::bad_alloc (the child is
    /// then finalised and deleted).
    explicit ChildObject(T* child) : ChildObject(child, nullptr) {}

    /// As the constructor above, but for a slot that keeps a child whose set-up went out: when a
    /// wait check or a deadline cuts the child's Initialize() short (Detail::SetUpCutShort: the objects above
    /// it live), the child stays adopted and `cutShort` receives the interruption, for the caller
    /// to throw once it has put the child in its place. Any other failure of Initialize() releases
    /// the child and propagates, as above (`cutShort` left empty). Blocks while Initialize() does.
    ChildObject(T* child, std::exception_ptr& cutShort) : ChildObject(child, &cutShort) {}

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
    /// Adopts the child; a set-up cut short is kept (and noted in *cutShort) only when asked for.
    ChildObject(T* child, std::exception_ptr* cutShort) : mChild(child)
    {
        if (child == nullptr) {
            throw PrivateExceptions::NullPointerException(TypeName());
        }
        AbstractObject& adopted = *child;
        const MetaData* const top = Detail::TopAbove(adopted);
        // Should the control block fail to allocate, shared_ptr itself runs destroy(child).
        mOwnership = std::shared_ptr<T>(child, &ChildObject::destroy);
        try {
            adopted.Initialize();
        } catch (...) {
            if (cutShort != nullptr && Detail::SetUpCutShort(adopted, top)) {
                *cutShort = std::current_exception();
                return;
            }
            // Released here, where it is known what the child hung from before its waits.
            Detail::ReleaseUnadopted(adopted, top, std::move(mOwnership));
            throw;
        }
    }

    T* mChild = nullptr;
    std::shared_ptr<T> mOwnership;
};

}  // namespace API
