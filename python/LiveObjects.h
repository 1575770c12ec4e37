#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "MetaData.h"
#include "WithBackReference.h"

namespace API {
class AbstractObject;
}

namespace PythonBinding {

/// Knows which library objects that scripts may hold are still alive, and gives each of them an
/// identity that no other object of the process ever gets. The library tree decides the life of
/// its objects and may put a new object at the address of one it destroyed; a script's handle
/// carries the identity of the object it was made for, so that it never passes for the new one.
/// An object is followed through its back reference from the moment a wrapper hands it to a
/// script; its identity is forgotten when it dies.
///
/// It also holds the objects that a script builds itself under a parent that does not own them (a
/// frame made by its constructor), for the handle the script got: nothing in the library deletes
/// such an object. It goes with its parent, its keeper (the objects it holds in turn with it), or
/// once that handle lets go of it (Release), whichever comes first.
/// Used on the interpreter thread only (the interpreter lock serialises every call).
class LiveObjects final : public API::WithBackReference::AbstractBackReference
{
public:
    /// The identity of a followed object: a serial number, counted from 1, never used twice in
    /// the process.
    using Identity = std::uint64_t;
    /// No identity: an object that is not followed, or a handle that records none.
    static constexpr Identity NoIdentity = 0;
    /// Recorded in a handle made for an object that was gone already: no object has it.
    static constexpr Identity GoneIdentity = UINT64_MAX;

    /// The process-wide instance; it is never destroyed, so objects that die during process exit
    /// still find it. Does not block; does not throw.
    static LiveObjects& Instance() noexcept;

    /// Starts following the object unless it is followed already and returns its identity
    /// (NoIdentity for null, and for an object that cannot be followed: one whose back reference
    /// belongs to another party, or when memory is exhausted). Does not block; does not throw.
    Identity Follow(const API::WithBackReference* object) noexcept;

    /// The identity of the followed object alive at this address; NoIdentity when none is.
    /// Does not block; does not throw.
    Identity IdentityOf(const API::WithBackReference* object) const noexcept;

    /// Forgets the object's identity. A held object leaves its keeper; a keeper deletes the
    /// objects it holds. Called by the dying object. Does not block; does not throw.
    void OnObjectDestroyed(API::WithBackReference* object) override;

    /// Holds `built`, an object just built under `keeper` that nothing in the library owns, until
    /// the keeper dies or the script's handle lets go of it. Both must be followed. False, holding
    /// nothing, when one is not, or when memory is exhausted. Does not block; does not throw.
    bool Keep(API::AbstractObject& built, const API::WithBackReference& keeper) noexcept;

    /// The handle made for a held object lets go of it: `object` is the address the handle holds,
    /// `recorded` the identity it recorded. Deletes the object when it is still the held object
    /// alive there and its release is admitted (a release of a child: refused while a waiting call
    /// uses its parent or an object above it); a refused one is deleted once a call that waited
    /// ends and admits it then (ReleaseDropped), or with its keeper. Anything else is left alone:
    /// a stale handle never reaches an object built at its address since. Does not block; does
    /// not throw.
    void Release(const API::WithBackReference* object, Identity recorded) noexcept;

    /// Deletes the held objects let go of whose release was refused, where it is admitted now.
    /// Called where a call that waited ends. Does not block; does not throw.
    void ReleaseDropped() noexcept;

    /// How many followed objects have died so far in the process: a call whose count is the same
    /// as when it converted an argument knows that argument's object is still alive without a
    /// lookup. Read on the interpreter thread; does not block; does not throw.
    static std::uint64_t Deaths() noexcept { return sDeaths; }

private:
    LiveObjects() = default;

    static std::uint64_t sDeaths; // read by every call that takes a library object: inline

    /// A held object: its AbstractObject part, its keeper, and whether its handle let go of it.
    struct Held
    {
        API::AbstractObject* object;
        const API::WithBackReference* keeper;
        bool dropped;
    };

    /// Drops the dying object from the held ones and deletes what it kept. Does not throw.
    void Unhold(const API::WithBackReference* object) noexcept;
    /// Deletes a held object when its release is admitted; true when it did. Does not throw.
    bool DeleteIfAdmitted(API::AbstractObject& object) noexcept;

    std::unordered_map<const API::WithBackReference*, Identity> mAlive;
    Identity mLastIdentity = NoIdentity;
    std::unordered_map<const API::WithBackReference*, Held> mHeld;
    /// The held objects of each keeper.
    std::unordered_map<const API::WithBackReference*, std::unordered_set<const API::WithBackReference*>> mKept;
    /// How many held objects were let go of and wait for their release.
    std::size_t mDropped = 0;
    /// Those objects, with the identity each had when let go of (an entry whose object died since,
    /// or was released, is skipped): ReleaseDropped walks these, not every held object.
    std::vector<std::pair<const API::WithBackReference*, Identity>> mDroppedList;
};

/// Why an argument cannot be passed to the library.
enum class ArgumentState {
    Usable,           ///< pass it on
    Destroyed,        ///< the object has been destroyed
    EmptyElement,     ///< a vector of objects holds no object at `element`
    DestroyedElement, ///< the object at `element` of a vector has been destroyed
};

struct ArgumentCheck
{
    ArgumentState state;
    std::size_t element;
    LiveObjects::Identity identity = LiveObjects::NoIdentity; ///< of a usable library object
};

namespace Detail {

template <class T>
constexpr bool IsLibraryObject = std::is_base_of<API::WithBackReference, std::remove_cv_t<T>>::value;

template <class T>
struct ObjectVector : std::false_type
{
};
template <class E, class A>
struct ObjectVector<std::vector<E*, A>> : std::bool_constant<IsLibraryObject<E>>
{
};

/// Whether the object a handle or an element designates, an object of class T at `object`, is the
/// one the handle was made for: a followed object must be alive where its back reference would
/// be, it must have the identity the handle recorded (a handle that recorded none takes the
/// object alive there), and it must be an object of class T at exactly that address. The library
/// may put an object of another class where a destroyed one was, with its back reference where
/// the old one had it: that object does not pass for the old one. Returns its identity when it
/// is, NoIdentity when not. Does not block; does not throw.
template <class T>
LiveObjects::Identity AliveIdentity(const T* object, LiveObjects::Identity recorded) noexcept
{
    const API::WithBackReference* base = object;
    const LiveObjects::Identity alive = LiveObjects::Instance().IdentityOf(base);
    if (alive == LiveObjects::NoIdentity || (recorded != LiveObjects::NoIdentity && recorded != alive))
        return LiveObjects::NoIdentity;
    // A followed object lives at `base`: its class may be asked.
    return dynamic_cast<const T*>(base) == object ? alive : LiveObjects::NoIdentity;
}

/// Whether it is (AliveIdentity names it). Does not block; does not throw.
template <class T>
bool IsAlive(const T* object, LiveObjects::Identity recorded) noexcept
{
    return AliveIdentity(object, recorded) != LiveObjects::NoIdentity;
}

} // namespace Detail

/// Whether an argument converted from a script's handle may be passed to the library: an
/// object must be the living object the handle was made for (`recorded`, the identity the
/// handle carries). Arguments of other types, and a null pointer, always pass (the conversion
/// has already refused a null where it is not allowed). Does not block; does not throw.
template <class T>
ArgumentCheck CheckArgument(T* argument, LiveObjects::Identity recorded) noexcept
{
    if constexpr (Detail::IsLibraryObject<T>) {
        if (argument != nullptr) {
            const LiveObjects::Identity identity = Detail::AliveIdentity(argument, recorded);
            if (identity == LiveObjects::NoIdentity)
                return {ArgumentState::Destroyed, 0};
            return {ArgumentState::Usable, 0, identity};
        }
    }
    return {ArgumentState::Usable, 0};
}

/// Whether a vector of objects may be passed to the library: each element must hold a living
/// object that a wrapper has handed out, of the element's class at exactly the element's address.
/// A vector holds addresses only, so an element stands for whatever followed object of its class
/// lives at its address (a successor of the same class at the address of a destroyed element
/// cannot be told from it; an object of another class is refused). Does not block; does not
/// throw.
template <class E, class A>
ArgumentCheck CheckElements(const std::vector<E*, A>* elements) noexcept
{
    static_assert(Detail::IsLibraryObject<E>, "a vector of library objects");
    if (elements != nullptr) {
        for (std::size_t i = 0; i < elements->size(); ++i) {
            const E* element = (*elements)[i];
            if (element == nullptr)
                return {ArgumentState::EmptyElement, i};
            if (!Detail::IsAlive(element, LiveObjects::NoIdentity))
                return {ArgumentState::DestroyedElement, i};
        }
    }
    return {ArgumentState::Usable, 0};
}

/// Whether a delete_ function may destroy an object that a script's handle owns: only the living
/// object the handle was made for (`recorded`), and only when it has no parent in the object
/// tree (the tree owns it then). Objects of other types may always be destroyed. Does not
/// block; does not throw.
template <class T>
bool MayDestroy(const T* object, LiveObjects::Identity recorded) noexcept
{
    if constexpr (Detail::IsLibraryObject<T>) {
        if (object == nullptr)
            return true;
        if (!Detail::IsAlive(object, recorded))
            return false;
        if constexpr (std::is_base_of<API::MetaData, std::remove_cv_t<T>>::value)
            return object->GetMetaDataParent() == nullptr;
    }
    return true;
}

/// Follows an object that the library hands to a script and returns the identity its handle
/// records; NoIdentity for results of other types. Does not block; does not throw.
template <class T>
LiveObjects::Identity FollowResult(T* result) noexcept
{
    if constexpr (Detail::IsLibraryObject<T>)
        return LiveObjects::Instance().Follow(result);
    return LiveObjects::NoIdentity;
}

/// Follows every object of a vector that the library returns; other results are ignored. (A
/// vector that a container class's own operation returns may hold destroyed objects and must
/// not be given here.) Does not block; does not throw.
template <class T>
void FollowElements(const T* result) noexcept
{
    if constexpr (Detail::ObjectVector<std::remove_cv_t<T>>::value) {
        for (const auto* element : *result)
            LiveObjects::Instance().Follow(element);
    }
}

/// The identity that the handle of an element read from a container records: that of the object
/// of the element's class alive at the element's address, GoneIdentity when none is (the
/// element's object has been destroyed, and no object, or one of another class, lives there).
/// NoIdentity for elements of other types and for null. Does not block; does not throw.
template <class T>
LiveObjects::Identity ElementIdentity(T* element) noexcept
{
    if constexpr (Detail::IsLibraryObject<T>) {
        if (element == nullptr)
            return LiveObjects::NoIdentity;
        if (!Detail::IsAlive(element, LiveObjects::NoIdentity))
            return LiveObjects::GoneIdentity;
        return LiveObjects::Instance().IdentityOf(element);
    }
    return LiveObjects::NoIdentity;
}

} // namespace PythonBinding
