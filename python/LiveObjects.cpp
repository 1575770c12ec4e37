#include "LiveObjects.h"

#include <new>
#include <utility>

#include "AbstractObject.h"
#include "Engagement.h"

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
    if (!mHeld.empty())
        Unhold(object);
}

bool LiveObjects::Keep(API::AbstractObject& built, const API::WithBackReference& keeper) noexcept
{
    const API::WithBackReference* const object = &built;
    if (IdentityOf(object) == NoIdentity || IdentityOf(&keeper) == NoIdentity || mHeld.count(object) != 0)
        return false;
    try {
        std::unordered_set<const API::WithBackReference*>& kept = mKept[&keeper];
        try {
            mHeld.emplace(object, Held{&built, &keeper, false});
            try {
                kept.insert(object);
            } catch (...) {
                mHeld.erase(object);
                throw;
            }
        } catch (...) {
            if (kept.empty())
                mKept.erase(&keeper);
            throw;
        }
        return true;
    } catch (...) {
        return false;
    }
}

void LiveObjects::Release(const API::WithBackReference* object, Identity recorded) noexcept
{
    if (recorded == NoIdentity || IdentityOf(object) != recorded)
        return;
    const auto held = mHeld.find(object);
    if (held == mHeld.end() || held->second.dropped)
        return;
    if (DeleteIfAdmitted(*held->second.object))
        return;
    try {
        mDroppedList.emplace_back(object, recorded);
    } catch (...) {
        return; // memory exhausted: it goes with its keeper
    }
    held->second.dropped = true;
    ++mDropped;
}

void LiveObjects::ReleaseDropped() noexcept
{
    if (mDroppedList.empty())
        return;
    // Deleting one deletes what it kept, which may be among them: each is looked up again, by the
    // identity it had. Those whose release is still refused stay listed.
    std::vector<std::pair<const API::WithBackReference*, Identity>> dropped;
    dropped.swap(mDroppedList);
    std::size_t kept = 0;
    for (std::size_t at = 0; at < dropped.size(); ++at) {
        const auto [object, identity] = dropped[at];
        const auto held = mHeld.find(object);
        if (held == mHeld.end() || !held->second.dropped || IdentityOf(object) != identity)
            continue;
        if (!DeleteIfAdmitted(*held->second.object))
            dropped[kept++] = dropped[at];
    }
    dropped.resize(kept);
    mDroppedList.swap(dropped);
}

bool LiveObjects::DeleteIfAdmitted(API::AbstractObject& object) noexcept
{
    try {
        // The release of a child, as a removal's: refused while a waiting call uses its parent,
        // an object above, or a teardown at or below it.
        API::Detail::Engagement::AdmitRelease(object);
    } catch (...) {
        return false;
    }
    delete &object; // its death comes back here (Unhold)
    return true;
}

void LiveObjects::Unhold(const API::WithBackReference* object) noexcept
{
    const auto held = mHeld.find(object);
    if (held != mHeld.end()) {
        const auto keeper = mKept.find(held->second.keeper);
        if (keeper != mKept.end()) {
            keeper->second.erase(object);
            if (keeper->second.empty())
                mKept.erase(keeper);
        }
        if (held->second.dropped)
            --mDropped;
        mHeld.erase(held);
    }
    // A keeper takes what it holds along. It dies with only its tree node left, which still lists
    // them: each leaves that list as it goes.
    const auto keeper = mKept.find(object);
    if (keeper == mKept.end())
        return;
    const std::unordered_set<const API::WithBackReference*> kept = std::move(keeper->second);
    mKept.erase(keeper);
    for (const API::WithBackReference* built : kept) {
        const auto entry = mHeld.find(built);
        if (entry != mHeld.end())
            delete entry->second.object;
    }
}

} // namespace PythonBinding
