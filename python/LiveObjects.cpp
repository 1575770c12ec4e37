#include "LiveObjects.h"

#include <new>

namespace PythonBinding {

LiveObjects& LiveObjects::Instance() noexcept
{
    // Built in static storage and never destroyed: library objects may die during process exit,
    // after every static.
    alignas(LiveObjects) static unsigned char storage[sizeof(LiveObjects)];
    static LiveObjects* const instance = new (storage) LiveObjects();
    return *instance;
}

void LiveObjects::Follow(const API::WithBackReference* object) noexcept
{
    if (object == nullptr)
        return;
    // The object lives, whatever died at its address before.
    mDestroyed.erase(object);
    auto* target = const_cast<API::WithBackReference*>(object);
    if (target->HasBackReference())
        return;
    try {
        target->SetBackReference(this);
    } catch (...) {
        // Out of memory: the object stays usable, only unfollowed.
    }
}

bool LiveObjects::IsDestroyed(const API::WithBackReference* object) const noexcept
{
    return mDestroyed.count(object) != 0;
}

void LiveObjects::OnObjectDestroyed(API::WithBackReference* object)
{
    try {
        mDestroyed.insert(object);
    } catch (...) {
        // Out of memory inside a destructor: nothing better can be done.
    }
}

} // namespace PythonBinding
