#include "Engagement.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "DelegateSender.h"
#include "Demangle.h"
#include "OffTreeSender.h"
#include "ReentrantCall.h"
#include "RequestSender.h"
#include "SendGate.h"
#include "WaitInterruption.h"
#include "WithBackReference.h"

namespace API {
namespace Detail {

namespace {

using Korvanta::RPC::WaitInterruption;

struct Entry {
    unsigned long long token;    // its slot and the age of the engagement, see Registry::Add
    unsigned long long sequence; // the engagements' order of start, the oldest lowest
    const MetaData* node;        // null once the node, or one above it, died: the entry is lost
    Engagement::Kind kind;
    std::thread::id thread;
    unsigned depth;
};

/// The entries of one depth of a thread, and how many of them are lost.
struct LevelCount {
    std::size_t entries = 0;
    std::size_t lost = 0;
};
/// The entry counts by depth of each thread that has entries.
using Levels = std::vector<std::pair<std::thread::id, std::vector<LevelCount>>>;

// Every engagement of the process: one per wait under way, plus the teardowns and refreshes that
// enclose them, plus one per object a list call is handed, so up to millions at a time. An entry
// is found from its token and ends in constant time, in whatever order entries end: the entries
// lie packed in a vector in no particular order (the last one takes the place of one that ends),
// and each token names a slot that holds its entry's place. Never destroyed: objects die during
// the process's exit too.
struct Registry {
    std::mutex lock;
    std::vector<Entry> entries;
    std::vector<std::uint32_t> places; // slot -> the index of its entry in entries
    std::vector<std::uint32_t> freeSlots;
    unsigned long long lastSequence = 0;
    // The number of entries, written under the lock: an object's death reads it without the
    // lock, and takes the lock only when some entry could name the object.
    std::atomic<std::size_t> count{0};
    // The number of entries, and of lost ones, of each thread at each depth, so that a call outside
    // every other call's wait (a batch engages many results, each admitted in turn) is admitted,
    // and a wait check learns what its waiting call lost, without a scan of the entries.
    Levels levels;
    // The teardowns among the entries: while there are none, every entry that refuses a call
    // refuses it for the same reason, and the first one found names it.
    std::size_t teardowns = 0;
    // The entries examined to find, end or count engagements, for the tests that hold the work
    // of a call to a constant per object it engages.
    std::uint64_t walked = 0;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    /// Makes room for `size` elements, doubling the capacity at least (a reserve of one more each
    /// time would copy the whole vector at every entry). May throw std::bad_alloc.
    template <class T>
    static void Room(std::vector<T>& vector, std::size_t size)
    {
        if (size > vector.capacity())
            vector.reserve(std::max(size, 2 * vector.capacity()));
    }

    /// The entry of `token`, or npos when it has ended. Under the lock.
    std::size_t Find(unsigned long long token) noexcept
    {
        const std::size_t slot = static_cast<std::size_t>(token & 0xffffffffu) - 1;
        if (slot >= places.size())
            return npos;
        const std::size_t place = places[slot];
        ++walked;
        return place < entries.size() && entries[place].token == token ? place : npos;
    }

    /// Adds the entry (its token and sequence given here); returns its place. Under the lock. May
    /// throw std::bad_alloc (nothing added then).
    std::size_t Add(Entry entry)
    {
        if (freeSlots.empty()) {
            if (places.size() >= 0xffffffffu)
                throw std::bad_alloc();
            // Room for the slot in freeSlots too, so that its end cannot fail.
            Room(places, places.size() + 1);
            Room(freeSlots, places.size() + 1);
            places.push_back(0);
            freeSlots.push_back(static_cast<std::uint32_t>(places.size() - 1));
        }
        Room(entries, entries.size() + 1);
        const std::uint32_t slot = freeSlots.back();
        // The token's high half tells this engagement from the earlier ones of its slot.
        entry.sequence = ++lastSequence;
        entry.token = (entry.sequence << 32) | (static_cast<unsigned long long>(slot) + 1);
        freeSlots.pop_back();
        places[slot] = static_cast<std::uint32_t>(entries.size());
        entries.push_back(entry);
        return entries.size() - 1;
    }

    /// Ends the entry at `place`: the last entry takes its place. Under the lock. Does not throw
    /// (the slot's room in freeSlots was made when it was added).
    void Remove(std::size_t place) noexcept
    {
        freeSlots.push_back(static_cast<std::uint32_t>((entries[place].token & 0xffffffffu) - 1));
        if (place + 1 != entries.size()) {
            entries[place] = entries.back();
            places[(entries[place].token & 0xffffffffu) - 1] = static_cast<std::uint32_t>(place);
        }
        entries.pop_back();
    }
};
Registry& TheRegistry()
{
    static Registry* const registry = new Registry;
    return *registry;
}

/// Whether no call waits anywhere: then nothing can refuse a call, and it is admitted without the
/// lock (a script's calls outside every wait, each admitted where it enters and on the road).
bool NothingEngaged() noexcept
{
    return TheRegistry().count.load(std::memory_order_acquire) == 0;
}

/// Whether `above` is `node` or one of its ancestors.
bool Covers(const MetaData* above, const MetaData* node) noexcept
{
    for (; node != nullptr; node = node->GetMetaDataParent())
        if (node == above)
            return true;
    return false;
}

/// The level of the call being admitted: its thread and its handler depth.
struct Level {
    std::thread::id thread = std::this_thread::get_id();
    unsigned depth = WaitInterruption::Depth();
};

/// Whether the entry belongs to a call that waits while the one at `level` runs: another
/// thread's, or one of the same thread's made at a shallower level.
bool Outer(const Entry& entry, const Level& level) noexcept
{
    return entry.thread != level.thread || entry.depth < level.depth;
}

/// The entry counts by depth of the thread, if it has entries.
Levels::iterator LevelsOf(Levels& levels, std::thread::id thread) noexcept
{
    return std::find_if(levels.begin(), levels.end(), [thread](const auto& own) { return own.first == thread; });
}

/// Counts the entry in its thread's levels. Under the registry's lock. May throw std::bad_alloc
/// (nothing counted then).
void CountIn(Registry& registry, const Entry& entry)
{
    auto own = LevelsOf(registry.levels, entry.thread);
    if (own == registry.levels.end())
        own = registry.levels.emplace(registry.levels.end(), entry.thread, std::vector<LevelCount>());
    if (own->second.size() <= entry.depth)
        own->second.resize(entry.depth + 1);
    ++own->second[entry.depth].entries;
}

/// The counts of the entry's depth of its thread, or null when they are not kept. Under the
/// registry's lock.
LevelCount* CountOf(Registry& registry, const Entry& entry) noexcept
{
    const auto own = LevelsOf(registry.levels, entry.thread);
    if (own == registry.levels.end() || own->second.size() <= entry.depth)
        return nullptr;
    return &own->second[entry.depth];
}

/// Counts the entry out of its thread's levels; a thread left without entries goes. Under the
/// registry's lock. Does not throw.
void CountOut(Registry& registry, const Entry& entry) noexcept
{
    const auto own = LevelsOf(registry.levels, entry.thread);
    if (own == registry.levels.end() || own->second.size() <= entry.depth || own->second[entry.depth].entries == 0)
        return;
    LevelCount& count = own->second[entry.depth];
    --count.entries;
    if (entry.node == nullptr && count.lost != 0)
        --count.lost;
    // A thread's deepest levels go as they empty, and the thread with its last entry.
    while (!own->second.empty() && own->second.back().entries == 0)
        own->second.pop_back();
    if (own->second.empty())
        registry.levels.erase(own);
}

/// Whether some entry belongs to a call that waits while the one at `level` runs. Under the
/// registry's lock.
bool AnyOuter(Registry& registry, const Level& level) noexcept
{
    std::size_t own = 0;
    const auto levels = LevelsOf(registry.levels, level.thread);
    if (levels != registry.levels.end())
        for (std::size_t depth = level.depth; depth < levels->second.size(); ++depth)
            own += levels->second[depth].entries;
    return own != registry.entries.size();
}

/// Whether the entry refuses calls: one of a live node that its call uses or tears down (a call
/// that only reads a node refuses nothing).
bool Refuses(const Entry& entry) noexcept
{
    return entry.node != nullptr && entry.kind != Engagement::Kind::Read;
}

/// Whether a teardown of the caller's own level covers `node`: that teardown finishes its own
/// subtree, whatever waits outside it.
bool OwnTeardownCovers(const Registry& registry, const MetaData& node, const Level& level) noexcept
{
    if (registry.teardowns == 0)
        return false;
    return std::any_of(registry.entries.begin(), registry.entries.end(), [&node, &level](const Entry& entry) {
        return entry.kind == Engagement::Kind::Teardown && entry.node != nullptr && !Outer(entry, level) &&
               Covers(entry.node, &node);
    });
}

/// The oldest entry that `matches`, if any: the one whose call began to wait first names the
/// reason of a refusal. While no teardown is engaged, every match names the same reason, and the
/// first one found is taken.
template <class Match>
const Entry* Oldest(const Registry& registry, Match matches) noexcept
{
    const Entry* oldest = nullptr;
    for (const Entry& entry : registry.entries) {
        if ((oldest == nullptr || entry.sequence < oldest->sequence) && matches(entry)) {
            oldest = &entry;
            if (registry.teardowns == 0)
                break;
        }
    }
    return oldest;
}

/// Why a waiting call (outside `level`) engages `node` or one above it, if one does. Under the
/// registry's lock.
std::optional<ReentrantCall::Reason> EngagedAbove(const Registry& registry, const MetaData& node,
                                                  const Level& level) noexcept
{
    const Entry* oldest = Oldest(registry, [&node, &level](const Entry& entry) {
        return Refuses(entry) && Outer(entry, level) && Covers(entry.node, &node);
    });
    if (oldest == nullptr)
        return std::nullopt;
    return oldest->kind == Engagement::Kind::Teardown ? ReentrantCall::Reason::TornDown : ReentrantCall::Reason::Used;
}

/// Why a waiting call (outside `level`) engages a node below `node`, if one does. Under the
/// registry's lock.
std::optional<ReentrantCall::Reason> EngagedBelow(const Registry& registry, const MetaData& node,
                                                  const Level& level) noexcept
{
    const Entry* oldest = Oldest(registry, [&node, &level](const Entry& entry) {
        return Refuses(entry) && Outer(entry, level) && Covers(&node, entry.node);
    });
    if (oldest == nullptr)
        return std::nullopt;
    return oldest->kind == Engagement::Kind::Teardown ? ReentrantCall::Reason::TornDownBelow
                                                      : ReentrantCall::Reason::UsedBelow;
}

/// Why the engagements rule out a call on `node` at `level` now, if they do: a waiting call
/// engages the node or one above it. Under the registry's lock.
std::optional<ReentrantCall::Reason> Refusing(const Registry& registry, const MetaData& node,
                                              const Level& level) noexcept
{
    if (OwnTeardownCovers(registry, node, level))
        return std::nullopt;
    return EngagedAbove(registry, node, level);
}

/// Why the engagements rule out a call on `node` at `level` that changes what lies below it:
/// Refusing, or a waiting call engages a node below it. Under the registry's lock.
std::optional<ReentrantCall::Reason> RefusingBelow(const Registry& registry, const MetaData& node,
                                                   const Level& level) noexcept
{
    if (OwnTeardownCovers(registry, node, level))
        return std::nullopt;
    if (const auto above = EngagedAbove(registry, node, level))
        return above;
    return EngagedBelow(registry, node, level);
}

[[noreturn]] void Refuse(const MetaData& node, ReentrantCall::Reason reason)
{
    throw ReentrantCall(node.GetMetaDataName(), reason);
}

/// Admits a call on `node` by `refusing` (Refusing or RefusingBelow).
template <class Rule>
void AdmitBy(const MetaData& node, Rule refusing)
{
    if (WaitInterruption::Installed() == nullptr || NothingEngaged())
        return;
    const Level level;
    std::optional<ReentrantCall::Reason> reason;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.lock);
        if (!AnyOuter(registry, level))
            return;
        registry.walked += registry.entries.size(); // at most
        reason = refusing(registry, node, level);
    }
    if (reason)
        Refuse(node, *reason);
}

/// The object of the tree that a request of `sender` is sent for: the sender itself, or the
/// object a helper sends for; none for the library's own threads. Throws std::logic_error for a
/// sender that is none of these: a request that would pass the road unseen.
const MetaData* NodeOf(const Korvanta::RPC::RequestSender& sender)
{
    if (const auto* node = dynamic_cast<const MetaData*>(&sender))
        return node;
    if (const auto* delegate = dynamic_cast<const DelegateSender*>(&sender))
        return &delegate->Node();
    if (dynamic_cast<const OffTreeSender*>(&sender) != nullptr)
        return nullptr;
    throw std::logic_error("a request of " + Korvanta::RPC::Demangle(typeid(sender).name()) +
                           ", which is no object of the tree and sends for none");
}

// The request road: a request of an object of the tree is admitted as a call on it, and its wait
// engages it. A request of an object being discarded goes nowhere: its connection may be gone.
unsigned long long EnterRequest(const Korvanta::RPC::RequestSender& sender, bool waits)
{
    if (Engagement::Discarding::UnderWay()) {
        const MetaData* node = NodeOf(sender);
        if (node != nullptr && Engagement::Discarding::Discards(*node))
            throw WaitInterruption::Interrupted(true);
    }
    if (WaitInterruption::Installed() == nullptr)
        return 0;
    const MetaData* node = NodeOf(sender);
    if (node == nullptr)
        return 0;
    Engagement::Admit(*node);
    return waits ? Engagement::Enter(*node, Engagement::Kind::Use) : 0;
}

void LeaveRequest(unsigned long long token) noexcept
{
    Engagement::Leave(token);
}

// The discards under way on this thread, the innermost first (each names the one it lies in).
thread_local const Engagement::Discarding* tInnermostDiscard = nullptr;

const bool gHooksInstalled = (Korvanta::RPC::SendGate::Install(&EnterRequest, &LeaveRequest), true);

} // namespace

Engagement::Discarding::Discarding(const MetaData& node) noexcept : mNode(&node), mOuter(tInnermostDiscard)
{
    tInnermostDiscard = this;
}

Engagement::Discarding::~Discarding()
{
    tInnermostDiscard = mOuter;
}

bool Engagement::Discarding::UnderWay() noexcept
{
    return tInnermostDiscard != nullptr;
}

bool Engagement::Discarding::Discards(const MetaData& node) noexcept
{
    for (const Discarding* discard = tInnermostDiscard; discard != nullptr; discard = discard->mOuter)
        if (Detail::Covers(discard->mNode, &node))
            return true;
    return false;
}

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
    AdmitBy(node, &Refusing);
}

void Engagement::AdmitSubtree(const MetaData& node)
{
    AdmitBy(node, &RefusingBelow);
}

void Engagement::AdmitChanging(const MetaData& node, std::initializer_list<const MetaData*> below)
{
    Admit(node);
    for (const MetaData* changed : below)
        if (changed != nullptr)
            AdmitSubtree(*changed);
}

void Engagement::AdmitRelease(const MetaData& child)
{
    if (WaitInterruption::Installed() == nullptr || NothingEngaged())
        return;
    const MetaData* parent = child.GetMetaDataParent();
    const Level level;
    std::optional<ReentrantCall::Reason> reason;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.lock);
        if (!AnyOuter(registry, level))
            return;
        registry.walked += registry.entries.size();
        // A waiting teardown at or below the child would lose the objects it still works on.
        const bool tornBelow =
            registry.teardowns != 0 &&
            std::any_of(registry.entries.begin(), registry.entries.end(), [&child, &level](const Entry& entry) {
                return entry.kind == Kind::Teardown && entry.node != nullptr && Outer(entry, level) &&
                       Covers(&child, entry.node);
            });
        if (tornBelow)
            reason = ReentrantCall::Reason::TornDownBelow;
        else if (parent != nullptr)
            reason = Refusing(registry, *parent, level);
    }
    if (reason)
        Refuse(parent != nullptr ? *parent : child, *reason);
}

bool Engagement::Lives() const noexcept
{
    if (mToken == 0)
        return true;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.lock);
    const std::size_t place = registry.Find(mToken);
    return place != Registry::npos && registry.entries[place].node != nullptr;
}

void Engagement::Forget(const MetaData& node) noexcept
{
    // Every object's death passes here: nearly always nothing is engaged at all. An entry made
    // while a wait check was installed is dropped here even when the check has gone since.
    // The node is still linked to its parent and to its children still alive: the nodes of
    // the entries that lie below it are found by walking up from them. Its own children held by
    // it died before it, each forgotten in turn; what is left below it is a node still being
    // built, whose construction must not go on into its dead parent.
    Registry& registry = TheRegistry();
    if (registry.count.load(std::memory_order_acquire) == 0)
        return;
    const std::lock_guard<std::mutex> lock(registry.lock);
    registry.walked += registry.entries.size();
    for (Entry& entry : registry.entries) {
        if (entry.node == nullptr || !Covers(&node, entry.node))
            continue;
        entry.node = nullptr;
        if (LevelCount* count = CountOf(registry, entry))
            ++count->lost;
    }
}

unsigned long long Engagement::Enter(const MetaData& node, Kind kind)
{
    return EnterAt(node, kind, WaitInterruption::Depth());
}

namespace {

/// EnterAt's work, under the registry's lock.
unsigned long long EnterLocked(Registry& registry, const MetaData& node, Engagement::Kind kind, unsigned depth)
{
    const std::size_t place =
        registry.Add(Entry{0, 0, &node, kind, std::this_thread::get_id(), std::min(depth, WaitInterruption::Depth())});
    const Entry& entry = registry.entries[place];
    try {
        CountIn(registry, entry);
    } catch (...) {
        registry.Remove(place);
        throw;
    }
    if (kind == Engagement::Kind::Teardown)
        ++registry.teardowns;
    registry.count.store(registry.entries.size(), std::memory_order_release);
    return entry.token;
}

/// Leave's work, under the registry's lock.
void LeaveLocked(Registry& registry, unsigned long long token) noexcept
{
    const std::size_t place = registry.Find(token);
    if (place == Registry::npos)
        return;
    CountOut(registry, registry.entries[place]);
    if (registry.entries[place].kind == Engagement::Kind::Teardown)
        --registry.teardowns;
    registry.Remove(place);
    registry.count.store(registry.entries.size(), std::memory_order_release);
}

} // namespace

unsigned long long Engagement::EnterAt(const MetaData& node, Kind kind, unsigned depth)
{
    if (WaitInterruption::Installed() == nullptr)
        return 0;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.lock);
    return EnterLocked(registry, node, kind, depth);
}

void Engagement::Leave(unsigned long long token) noexcept
{
    if (token == 0)
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.lock);
    LeaveLocked(registry, token);
}

Engagement::Many::Many() noexcept : mInstalled(WaitInterruption::Installed() != nullptr)
{
    TheRegistry().lock.lock();
}

Engagement::Many::~Many()
{
    TheRegistry().lock.unlock();
}

unsigned long long Engagement::Many::EnterAt(const MetaData& node, Kind kind, unsigned depth)
{
    return mInstalled ? EnterLocked(TheRegistry(), node, kind, depth) : 0;
}

void Engagement::Many::Leave(unsigned long long token) noexcept
{
    if (token != 0)
        LeaveLocked(TheRegistry(), token);
}

std::uint64_t Engagement::RecordsWalked() noexcept
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.lock);
    return registry.walked;
}

namespace {

/// The entries of the calling thread at `depth`, and how many of them are lost. Under no lock:
/// takes the registry's.
std::pair<std::size_t, std::size_t> EntriesAt(unsigned depth) noexcept
{
    Registry& registry = TheRegistry();
    if (registry.count.load(std::memory_order_acquire) == 0)
        return {0, 0};
    const std::lock_guard<std::mutex> lock(registry.lock);
    const auto own = LevelsOf(registry.levels, std::this_thread::get_id());
    if (own == registry.levels.end() || own->second.size() <= depth)
        return {0, 0};
    return {own->second[depth].entries, own->second[depth].lost};
}

} // namespace

Engagement::Watch::Watch() noexcept
    : mDepth(0), mLost(0), mEngagedOnly(false), mDestroyed(WithBackReference::DestroyedInProcess())
{
    // The check runs one level deeper than the call that waits. The waiting call's entries stay
    // as they are while the check runs, but for those that its code's destructions make lost.
    const unsigned depth = WaitInterruption::Depth();
    if (depth == 0)
        return;
    mDepth = depth - 1;
    const auto entries = EntriesAt(mDepth);
    mLost = entries.second;
    mEngagedOnly = entries.first != 0;
}

bool Engagement::Watch::ObjectsGone() const noexcept
{
    if (!mEngagedOnly)
        return WithBackReference::DestroyedInProcess() != mDestroyed;
    return EntriesAt(mDepth).second != mLost;
}

} // namespace Detail
} // namespace API
