#include "Engagement.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ReentrantCall.h"
#include "RequestSender.h"
#include "SendGate.h"
#include "WaitInterruption.h"

namespace API {
namespace Detail {

namespace {

using Korvanta::RPC::WaitInterruption;

struct Entry {
    unsigned long long token;
    const MetaData* node; // null once the node died
    Engagement::Kind kind;
    std::thread::id thread;
    unsigned depth;
};

// Every engagement of the process. Few at a time: one per wait under way, plus the teardowns and
// refreshes that enclose them. Never destroyed: objects die during the process's exit too.
struct Registry {
    std::mutex lock;
    std::vector<Entry> entries;
    unsigned long long lastToken = 0;
};
Registry& TheRegistry()
{
    static Registry* const registry = new Registry;
    return *registry;
}

/// Whether `above` is `node` or one of its ancestors.
bool Covers(const MetaData* above, const MetaData* node) noexcept
{
    for (; node != nullptr; node = node->GetMetaDataParent())
        if (node == above)
            return true;
    return false;
}

/// Whether the entry belongs to a call that waits while this one runs: another thread's, or one
/// of this thread's made at a shallower level.
bool Outer(const Entry& entry) noexcept
{
    return entry.thread != std::this_thread::get_id() || entry.depth < WaitInterruption::Depth();
}

/// Whether the engagements rule out a call on `node` now. Under the registry's lock.
bool Refusing(const std::vector<Entry>& entries, const MetaData& node) noexcept
{
    for (const Entry& entry : entries)
        if (entry.kind == Engagement::Kind::Teardown && entry.node != nullptr && !Outer(entry) &&
            Covers(entry.node, &node))
            return false;
    for (const Entry& entry : entries)
        if (entry.node != nullptr && Outer(entry) && Covers(entry.node, &node))
            return true;
    return false;
}

[[noreturn]] void Refuse(const MetaData& node)
{
    throw ReentrantCall(node.GetMetaDataName());
}

// The request road: a request of an object that is an API node is admitted as a call on it, and
// its wait engages it.
unsigned long long EnterRequest(const Korvanta::RPC::RequestSender& sender, bool waits)
{
    if (WaitInterruption::Installed() == nullptr)
        return 0;
    const auto* node = dynamic_cast<const MetaData*>(&sender);
    if (node == nullptr)
        return 0;
    Engagement::Admit(*node);
    return waits ? Engagement::Enter(*node, Engagement::Kind::Use) : 0;
}

void LeaveRequest(unsigned long long token) noexcept
{
    Engagement::Leave(token);
}

const bool gHooksInstalled = (Korvanta::RPC::SendGate::Install(&EnterRequest, &LeaveRequest), true);

} // namespace

Engagement::Engagement(const MetaData& node, Kind kind) : mToken(0)
{
    if (kind == Kind::Use)
        Admit(node);
    mToken = Enter(node, kind);
}

Engagement::~Engagement()
{
    Leave(mToken);
}

Engagement::Engagement(Engagement&& other) noexcept : mToken(other.mToken)
{
    other.mToken = 0;
}

void Engagement::Admit(const MetaData& node)
{
    if (WaitInterruption::Installed() == nullptr)
        return;
    bool refused = false;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.lock);
        if (registry.entries.empty())
            return;
        refused = Refusing(registry.entries, node);
    }
    if (refused)
        Refuse(node);
}

void Engagement::AdmitRelease(const MetaData& child)
{
    if (WaitInterruption::Installed() == nullptr)
        return;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.lock);
        if (registry.entries.empty())
            return;
        // A waiting teardown at or below the child would lose the objects it still works on.
        const bool tornBelow =
            std::any_of(registry.entries.begin(), registry.entries.end(), [&child](const Entry& entry) {
                return entry.kind == Kind::Teardown && entry.node != nullptr && Outer(entry) &&
                       Covers(&child, entry.node);
            });
        if (!tornBelow) {
            const MetaData* parent = child.GetMetaDataParent();
            if (parent == nullptr || !Refusing(registry.entries, *parent))
                return;
        }
    }
    Refuse(child.GetMetaDataParent() != nullptr ? *child.GetMetaDataParent() : child);
}

void Engagement::Forget(const MetaData& node) noexcept
{
    // Every object's death passes here: without a wait check nothing was recorded.
    if (WaitInterruption::Installed() == nullptr)
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.lock);
    for (Entry& entry : registry.entries)
        if (entry.node == &node)
            entry.node = nullptr;
}

unsigned long long Engagement::Enter(const MetaData& node, Kind kind)
{
    if (WaitInterruption::Installed() == nullptr)
        return 0;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.lock);
    registry.entries.push_back(
        Entry{++registry.lastToken, &node, kind, std::this_thread::get_id(), WaitInterruption::Depth()});
    return registry.lastToken;
}

void Engagement::Leave(unsigned long long token) noexcept
{
    if (token == 0)
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.lock);
    // Engagements end in the reverse order of their start on each thread: the entry is nearly
    // always the last one.
    for (auto entry = registry.entries.rbegin(); entry != registry.entries.rend(); ++entry) {
        if (entry->token == token) {
            registry.entries.erase(std::next(entry).base());
            return;
        }
    }
}

} // namespace Detail
} // namespace API
