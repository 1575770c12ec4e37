#pragma once

#include <cstddef>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "MetaData.h"
#include "WithBackReference.h"

namespace PythonBinding {

/// Knows which library objects that scripts may still hold have been destroyed. The library
/// tree decides the life of its objects, and a script's handle carries no notice of it; so an
/// object is followed through its back reference from the moment a wrapper hands it to a script
/// or first receives it from one. When a followed object dies, its address counts as destroyed
/// until a living object at that address is followed again.
/// Used on the interpreter thread only (the interpreter lock serialises every call).
class LiveObjects final : public API::WithBackReference::AbstractBackReference
{
public:
    /// The process-wide instance; it is never destroyed, so objects that die during process exit
    /// still find it. Does not block; does not throw.
    static LiveObjects& Instance() noexcept;

    /// Starts following the object (null: nothing). An object already followed is left as it
    /// is; an object whose back reference belongs to another party is not followed, but counts
    /// as alive (so does an object that cannot be followed for want of memory). Does not block;
    /// does not throw.
    void Follow(const API::WithBackReference* object) noexcept;

    /// True when a followed object at this address has died and no living object at the
    /// address has been followed since. Does not block; does not throw.
    bool IsDestroyed(const API::WithBackReference* object) const noexcept;

    /// Remembers the address as destroyed. Called by the dying object. Does not block; does not
    /// throw (when memory is exhausted the address is not remembered).
    void OnObjectDestroyed(API::WithBackReference* object) override;

private:
    LiveObjects() = default;

    std::unordered_set<const API::WithBackReference*> mDestroyed;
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

/// Follows a usable object, refuses a destroyed one. Does not block; does not throw.
inline bool Admit(const API::WithBackReference* object) noexcept
{
    LiveObjects& objects = LiveObjects::Instance();
    if (objects.IsDestroyed(object))
        return false;
    objects.Follow(object);
    return true;
}

} // namespace Detail

/// Whether an argument converted from a script's value may be passed to the library: an object
/// must not have been destroyed. An object that passes is followed from now on. Arguments of
/// other types, and a null pointer, always pass (the conversion has already refused a null where
/// it is not allowed). Does not block; does not throw.
template <class T>
ArgumentCheck CheckArgument(T* argument) noexcept
{
    if constexpr (Detail::IsLibraryObject<T>) {
        if (argument != nullptr && !Detail::Admit(argument))
            return {ArgumentState::Destroyed, 0};
    }
    return {ArgumentState::Usable, 0};
}

/// Whether a vector of objects may be passed to the library: each element must hold an object
/// that has not been destroyed. The objects are followed from now on. Does not block; does not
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
            if (!Detail::Admit(element))
                return {ArgumentState::DestroyedElement, i};
        }
    }
    return {ArgumentState::Usable, 0};
}

/// Whether a delete_ function may destroy an object that a script's handle owns: not when the
/// object has been destroyed already or when it has a parent in the object tree (the tree owns
/// it then). Objects of other types may always be destroyed. Does not block; does not throw.
template <class T>
bool MayDestroy(const T* object) noexcept
{
    if constexpr (Detail::IsLibraryObject<T>) {
        if (object == nullptr)
            return true;
        if (LiveObjects::Instance().IsDestroyed(object))
            return false;
        if constexpr (std::is_base_of<API::MetaData, std::remove_cv_t<T>>::value)
            return object->GetMetaDataParent() == nullptr;
    }
    return true;
}

/// Follows an object that the library hands to a script. Results of other types are ignored.
/// Does not block; does not throw.
template <class T>
void FollowResult(T* result) noexcept
{
    if constexpr (Detail::IsLibraryObject<T>)
        LiveObjects::Instance().Follow(result);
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

} // namespace PythonBinding
