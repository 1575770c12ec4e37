#include "LiveObjects.h"

#include <new>

namespace PythonBinding {

std::uint64_t LiveObjects::sDeaths = 0; // under the interpreter lock

LiveObjects& LiveObjects::Instance() noexcept
{
    // Built in static storage and never destroyed: library objects may die during process exit,
    // after every static.
    alignas(LiveObjects) static unsigned char storage[sizeof(LiveObjects)];
    static LiveObjects* const instance = new (storage) LiveObjects();
    return *instance;
}

LiveObjects::Identity LiveObjects::Follow(const API::WithBackReference* object) noexcept
{
    if (object == nullptr)
        return NoIdentity;
    auto* target = const_cast<API::WithBackReference*>(object);
    if (target->HasBackReference()) {
        // Followed already (its entry lives as long as it does), or another party's object.
        if (target->GetAbstractBackReference() != this)
            return NoIdentity;
        const auto entry = mAlive.find(object);
        return entry != mAlive.end() ? entry->second : NoIdentity;
    }
    try {
        const Identity identity = mLastIdentity + 1;
        mAlive[object] = identity;
        try {
            target->SetBackReference(this);
        } catch (...) {
            mAlive.erase(object);
            throw;
        }
        mLastIdentity = identity;
        return identity;
    } catch (...) {
        // Out of memory: the object stays unfollowed, and handles to it are refused.
        return NoIdentity;
    }
}

LiveObjects::Identity LiveObjects::IdentityOf(const API::WithBackReference* object) const noexcept
{
    const auto entry = mAlive.find(object);
    return entry != mAlive.end() ? entry->second : NoIdentity;
}

void LiveObjects::OnObjectDestroyed(API::WithBackReference* object)
{
    if (mAlive.erase(object) != 0)
        ++sDeaths;
}

} // namespace PythonBinding
