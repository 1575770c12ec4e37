#include "Engagement.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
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

/// The end of a chain of slots: no entry, no bucket.
constexpr std::uint32_t kNoSlot = 0xffffffffu;

/// One engagement, in its slot. Its links chain the entries of one bucket (below) in order of
/// start, or the free slots.
struct Entry {
    unsigned long long sequence; // the engagements' order of start, the oldest lowest; 0: a free slot
    const MetaData* node;        // null once the node, or one above it, died: the entry is lost
    std::thread::id thread;
    std::uint32_t older; // the entry before it in its bucket, or kNoSlot
    std::uint32_t newer; // the entry after it in its bucket (the next free slot), or kNoSlot
    unsigned depth;
    Engagement::Kind kind;
};
static_assert(sizeof(Entry) == 40, "an engagement takes 40 bytes");

/// The live entries of one node made at one level (thread and depth) that refuse calls (Use and
/// Teardown) or not (Read), oldest first: the first one of a bucket is the oldest that can
/// decide a call for the whole bucket.
struct LevelBucket {
    std::thread::id thread;
    std::uint32_t oldest = kNoSlot;
    std::uint32_t newest = kNoSlot;
    std::uint32_t next = kNoSlot; // the node's next bucket (the next free bucket)
    std::uint32_t entries = 0;
    std::uint32_t teardowns = 0;
    unsigned depth = 0;
    bool refusing = false;
};

/// The buckets of one node that has entries, or a node below it that has: every node above an
/// engaged node has one, linked to its parent's, so that the engaged nodes below a node are found
/// from it. Made as a node is first engaged (with those above it), dropped as the last entry at
/// or below it ends or is lost. Linked by their slots (kNoSlot: none).
struct EngagedNode {
    const MetaData* node = nullptr;
    std::uint32_t parent = kNoSlot; // that of the node's parent when this was made; none at a root
    std::uint32_t firstChild = kNoSlot;
    std::uint32_t previousSibling = kNoSlot;
    std::uint32_t nextSibling = kNoSlot; // the next free one while free
    std::uint32_t firstBucket = kNoSlot;
    std::uint32_t teardownsBelow = 0; // the live teardowns at this node or below it
};
static_assert(sizeof(EngagedNode) == 32, "an index node takes 32 bytes");

/// Storage by slot that grows a chunk at a time: an element never moves, growth copies nothing,
/// and a list of a million engagements touches its pages once (a vector that doubles copies every
/// element into fresh pages at each step, and the registry grows afresh after it gave its storage
/// back).
template <class T>
class Pool
{
public:
    /// Elements a chunk holds.
    static constexpr std::size_t kChunk = 4096;

    std::size_t size() const noexcept { return mSize; }
    T& operator[](std::size_t slot) noexcept { return mChunks[slot / kChunk][slot % kChunk]; }
    const T& operator[](std::size_t slot) const noexcept { return mChunks[slot / kChunk][slot % kChunk]; }

    /// Makes room for one more element. May throw std::bad_alloc (nothing changed then).
    void MakeRoom()
    {
        if (mSize < mChunks.size() * kChunk)
            return;
        if (mChunks.size() == mChunks.capacity())
            mChunks.reserve(std::max<std::size_t>(16, 2 * mChunks.capacity()));
        mChunks.push_back(std::make_unique<T[]>(kChunk));
    }
    /// Appends a value-initialised element; after MakeRoom. Does not throw.
    void emplace_back() noexcept { (*this)[mSize++] = T(); }
    /// Empties the pool and gives back every chunk but the first. Does not throw.
    void Clear() noexcept
    {
        mSize = 0;
        if (mChunks.size() > 1)
            mChunks.erase(mChunks.begin() + 1, mChunks.end());
    }

private:
    std::vector<std::unique_ptr<T[]>> mChunks;
    std::size_t mSize = 0;
};

/// The index nodes in use by the address of their node: open addressing, probed in turn, at most
/// half full.
class NodeTable
{
public:
    /// The slot of the index node of `node`, or kNoSlot. Does not throw.
    std::uint32_t Find(const Pool<EngagedNode>& pool, const MetaData* node) const noexcept
    {
        if (mSlots.empty())
            return kNoSlot;
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t at = Home(node, mask); mSlots[at] != kNoSlot; at = (at + 1) & mask)
            if (pool[mSlots[at]].node == node)
                return mSlots[at];
        return kNoSlot;
    }
    /// Makes room for one more. May throw std::bad_alloc (nothing changed then).
    void MakeRoom(const Pool<EngagedNode>& pool)
    {
        if (2 * (mUsed + 1) <= mSlots.size())
            return;
        std::vector<std::uint32_t> grown(std::max<std::size_t>(16, 2 * mSlots.size()), kNoSlot);
        const std::size_t mask = grown.size() - 1;
        for (const std::uint32_t index : mSlots) {
            if (index == kNoSlot)
                continue;
            std::size_t at = Home(pool[index].node, mask);
            while (grown[at] != kNoSlot)
                at = (at + 1) & mask;
            grown[at] = index;
        }
        mSlots.swap(grown);
    }
    /// Adds the index node in `index` (its node set); after MakeRoom. Does not throw.
    void Insert(const Pool<EngagedNode>& pool, std::uint32_t index) noexcept
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t at = Home(pool[index].node, mask);
        while (mSlots[at] != kNoSlot)
            at = (at + 1) & mask;
        mSlots[at] = index;
        ++mUsed;
    }
    /// Takes out the index node of `node`, which is in. Does not throw.
    void Erase(const Pool<EngagedNode>& pool, const MetaData* node) noexcept
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t hole = Home(node, mask);
        while (pool[mSlots[hole]].node != node)
            hole = (hole + 1) & mask;
        // Those after it that would no longer be found move back into the hole.
        for (std::size_t at = (hole + 1) & mask; mSlots[at] != kNoSlot; at = (at + 1) & mask) {
            const std::size_t home = Home(pool[mSlots[at]].node, mask);
            const bool stays = hole <= at ? hole < home && home <= at : hole < home || home <= at;
            if (!stays) {
                mSlots[hole] = mSlots[at];
                hole = at;
            }
        }
        mSlots[hole] = kNoSlot;
        --mUsed;
    }
    /// How many of its slots name an index node, counted. Does not throw.
    std::size_t Occupied() const noexcept
    {
        return static_cast<std::size_t>(
            std::count_if(mSlots.begin(), mSlots.end(), [](std::uint32_t index) { return index != kNoSlot; }));
    }
    /// Gives the storage back but a little, when empty. Does not throw.
    void ShrinkIfEmpty(std::size_t kept) noexcept
    {
        if (mUsed == 0 && mSlots.size() > kept)
            std::vector<std::uint32_t>().swap(mSlots);
    }

private:
    static std::size_t Home(const MetaData* node, std::size_t mask) noexcept
    {
        auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
        bits ^= bits >> 33;
        bits *= 0xff51afd7ed558ccdULL;
        bits ^= bits >> 33;
        return static_cast<std::size_t>(bits) & mask;
    }

    std::vector<std::uint32_t> mSlots;
    std::size_t mUsed = 0;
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
// lies in the slot its token names, and is found and ends in constant time in whatever order
// entries end. The live entries are also indexed by node (EngagedNode, found by a hash of the
// node's address), and there by level, in order of start: a call is admitted, and an object's
// death forgets what it took with it, by looking at the node, the nodes above it and the engaged
// nodes below it only, whatever else is engaged. Its storage goes back once the last engagement
// ends. Never destroyed: objects die during the process's exit too.
struct Registry {
    std::mutex lock;
    Pool<Entry> entries; // by slot
    std::uint32_t freeEntry = kNoSlot;
    std::size_t size = 0; // the entries in use, lost ones too
    Pool<LevelBucket> buckets;
    std::uint32_t freeBucket = kNoSlot;
    Pool<EngagedNode> nodes; // by slot
    std::uint32_t freeNode = kNoSlot;
    NodeTable table;
    unsigned long long lastSequence = 0;
    // The number of entries, written under the lock: an object's death reads it without the
    // lock, and takes the lock only when some entry could name the object.
    std::atomic<std::size_t> count{0};
    // The number of entries, and of lost ones, of each thread at each depth, so that a call outside
    // every other call's wait (a batch engages many results, each admitted in turn) is admitted,
    // and a wait check learns what its waiting call lost, without a look at the entries.
    Levels levels;
    // The live teardowns among the entries: while there are none, every entry that refuses a call
    // refuses it for the same reason, and the first one found names it.
    std::size_t teardowns = 0;
    // The entries, buckets and index nodes examined to find, end or count engagements, for the
    // tests that hold the work of a call to a constant per object it engages.
    std::uint64_t walked = 0;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    /// The index table's slots kept once the last engagement ends: a few waits' worth (the pools
    /// keep their first chunk).
    static constexpr std::size_t kKept = 2048;

    /// The slot of `token`'s entry, or npos when it has ended. Under the lock.
    std::size_t Find(unsigned long long token) noexcept
    {
        const std::size_t slot = static_cast<std::size_t>(token & 0xffffffffu) - 1;
        if (slot >= entries.size())
            return npos;
        ++walked;
        const Entry& entry = entries[slot];
        return entry.sequence != 0 && (entry.sequence & 0xffffffffu) == (token >> 32) ? slot : npos;
    }

    /// Makes sure that an entry and a bucket can be taken without allocating. Under the lock. May
    /// throw std::bad_alloc (nothing changed then).
    void MakeRoom()
    {
        if (freeEntry == kNoSlot) {
            if (entries.size() >= kNoSlot - 1)
                throw std::bad_alloc();
            entries.MakeRoom();
        }
        if (freeBucket == kNoSlot) {
            if (buckets.size() >= kNoSlot - 1)
                throw std::bad_alloc();
            buckets.MakeRoom();
        }
    }

    /// A free slot, taken; after MakeRoom. Under the lock. Does not throw.
    std::uint32_t TakeEntry() noexcept
    {
        if (freeEntry == kNoSlot) {
            entries.emplace_back();
            return static_cast<std::uint32_t>(entries.size() - 1);
        }
        const std::uint32_t slot = freeEntry;
        freeEntry = entries[slot].newer;
        return slot;
    }

    /// Frees the slot. Under the lock. Does not throw.
    void FreeEntry(std::uint32_t slot) noexcept
    {
        entries[slot].sequence = 0;
        entries[slot].node = nullptr;
        entries[slot].newer = freeEntry;
        freeEntry = slot;
    }

    /// A free bucket, taken and cleared; after MakeRoom. Under the lock. Does not throw.
    std::uint32_t TakeBucket() noexcept
    {
        std::uint32_t bucket = freeBucket;
        if (bucket == kNoSlot) {
            buckets.emplace_back();
            bucket = static_cast<std::uint32_t>(buckets.size() - 1);
        } else {
            freeBucket = buckets[bucket].next;
            buckets[bucket] = LevelBucket();
        }
        return bucket;
    }

    /// Frees the bucket. Under the lock. Does not throw.
    void FreeBucket(std::uint32_t bucket) noexcept
    {
        buckets[bucket].next = freeBucket;
        freeBucket = bucket;
    }

    /// Gives the storage back once no entry is left (but a few waits' worth). Under the lock. Does
    /// not throw.
    void GiveBackIfEmpty() noexcept
    {
        if (size != 0)
            return;
        entries.Clear();
        freeEntry = kNoSlot;
        buckets.Clear();
        freeBucket = kNoSlot;
        // Empty by now: every index node goes with the last entry at or below it.
        nodes.Clear();
        freeNode = kNoSlot;
        table.ShrinkIfEmpty(kKept);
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

/// Whether the bucket's entries belong to a call that waits while the one at `level` runs:
/// another thread's, or one of the same thread's made at a shallower level.
bool Outer(const LevelBucket& bucket, const Level& level) noexcept
{
    return bucket.thread != level.thread || bucket.depth < level.depth;
}

/// The entry counts by depth of the thread, if it has entries.
Levels::iterator LevelsOf(Levels& levels, std::thread::id thread) noexcept
{
    return std::find_if(levels.begin(), levels.end(), [thread](const auto& own) { return own.first == thread; });
}

/// Counts an entry of `thread` at `depth` in its thread's levels. Under the registry's lock. May
/// throw std::bad_alloc (nothing counted then).
void CountIn(Registry& registry, std::thread::id thread, unsigned depth)
{
    auto own = LevelsOf(registry.levels, thread);
    if (own == registry.levels.end())
        own = registry.levels.emplace(registry.levels.end(), thread, std::vector<LevelCount>());
    try {
        if (own->second.size() <= depth)
            own->second.resize(depth + 1);
    } catch (...) {
        if (own->second.empty())
            registry.levels.erase(own);
        throw;
    }
    ++own->second[depth].entries;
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

/// Counts an entry of `thread` at `depth` (`lost` or not) out of its thread's levels; a thread
/// left without entries goes. Under the registry's lock. Does not throw.
void CountOut(Registry& registry, std::thread::id thread, unsigned depth, bool lost) noexcept
{
    const auto own = LevelsOf(registry.levels, thread);
    if (own == registry.levels.end() || own->second.size() <= depth || own->second[depth].entries == 0)
        return;
    LevelCount& count = own->second[depth];
    --count.entries;
    if (lost && count.lost != 0)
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
    return own != registry.size;
}

/// The index node of `node`, if it has one (kNoSlot). Under the registry's lock.
std::uint32_t IndexOf(Registry& registry, const MetaData* node) noexcept
{
    ++registry.walked;
    return registry.table.Find(registry.nodes, node);
}

/// Drops the index node, and those above it that are left with nothing engaged at or below them.
/// Under the registry's lock. Does not throw.
void Prune(Registry& registry, std::uint32_t index) noexcept
{
    while (index != kNoSlot && registry.nodes[index].firstBucket == kNoSlot &&
           registry.nodes[index].firstChild == kNoSlot) {
        ++registry.walked;
        EngagedNode& dropped = registry.nodes[index];
        const std::uint32_t parent = dropped.parent;
        if (parent != kNoSlot) {
            if (dropped.previousSibling != kNoSlot)
                registry.nodes[dropped.previousSibling].nextSibling = dropped.nextSibling;
            else
                registry.nodes[parent].firstChild = dropped.nextSibling;
            if (dropped.nextSibling != kNoSlot)
                registry.nodes[dropped.nextSibling].previousSibling = dropped.previousSibling;
        }
        registry.table.Erase(registry.nodes, dropped.node);
        dropped.node = nullptr;
        dropped.nextSibling = registry.freeNode;
        registry.freeNode = index;
        index = parent;
    }
}

/// The index node of `node`, made (with those above it that have none) when it has none. Under
/// the registry's lock. May throw std::bad_alloc (nothing made then).
std::uint32_t IndexFor(Registry& registry, const MetaData& node)
{
    const std::uint32_t found = IndexOf(registry, &node);
    if (found != kNoSlot)
        return found;
    std::uint32_t above = kNoSlot;
    if (const MetaData* parent = node.GetMetaDataParent())
        above = IndexFor(registry, *parent);
    try {
        registry.table.MakeRoom(registry.nodes);
        if (registry.freeNode == kNoSlot) {
            if (registry.nodes.size() >= kNoSlot - 1)
                throw std::bad_alloc();
            registry.nodes.MakeRoom();
        }
    } catch (...) {
        Prune(registry, above); // made for this one only, if it was
        throw;
    }
    std::uint32_t index = registry.freeNode;
    if (index == kNoSlot) {
        registry.nodes.emplace_back();
        index = static_cast<std::uint32_t>(registry.nodes.size() - 1);
    } else {
        registry.freeNode = registry.nodes[index].nextSibling;
    }
    EngagedNode& made = registry.nodes[index];
    made = EngagedNode();
    made.node = &node;
    if (above != kNoSlot) {
        made.parent = above;
        made.nextSibling = registry.nodes[above].firstChild;
        if (made.nextSibling != kNoSlot)
            registry.nodes[made.nextSibling].previousSibling = index;
        registry.nodes[above].firstChild = index;
    }
    registry.table.Insert(registry.nodes, index);
    return index;
}

/// Adds `delta` to the teardowns at or below the index node and each one above it. Under the
/// registry's lock. Does not throw.
void CountTeardowns(Registry& registry, std::uint32_t index, std::uint32_t delta, bool add) noexcept
{
    for (; index != kNoSlot; index = registry.nodes[index].parent) {
        ++registry.walked;
        std::uint32_t& teardowns = registry.nodes[index].teardownsBelow;
        teardowns = add ? teardowns + delta : teardowns - delta;
    }
}

/// The bucket of the index node for entries of `thread` at `depth` that refuse calls or not, if
/// it has one; `before` is set to the bucket before it among the node's (kNoSlot: the first).
/// Under the registry's lock.
std::uint32_t BucketOf(Registry& registry, std::uint32_t index, std::thread::id thread, unsigned depth, bool refusing,
                       std::uint32_t& before) noexcept
{
    before = kNoSlot;
    for (std::uint32_t bucket = registry.nodes[index].firstBucket; bucket != kNoSlot;
         bucket = registry.buckets[bucket].next) {
        ++registry.walked;
        const LevelBucket& candidate = registry.buckets[bucket];
        if (candidate.thread == thread && candidate.depth == depth && candidate.refusing == refusing)
            return bucket;
        before = bucket;
    }
    return kNoSlot;
}

/// Whether entries of the kind refuse calls (a call that only reads a node refuses nothing).
bool Refuses(Engagement::Kind kind) noexcept
{
    return kind != Engagement::Kind::Read;
}

/// Takes the live entry in `slot` out of its bucket, dropping what is left empty. Under the
/// registry's lock. Does not throw.
void Unlink(Registry& registry, std::uint32_t slot) noexcept
{
    Entry& entry = registry.entries[slot];
    const std::uint32_t index = IndexOf(registry, entry.node);
    if (index == kNoSlot)
        return;
    std::uint32_t before = kNoSlot;
    const std::uint32_t bucket = BucketOf(registry, index, entry.thread, entry.depth, Refuses(entry.kind), before);
    if (bucket == kNoSlot)
        return;
    LevelBucket& level = registry.buckets[bucket];
    if (entry.older != kNoSlot)
        registry.entries[entry.older].newer = entry.newer;
    else
        level.oldest = entry.newer;
    if (entry.newer != kNoSlot)
        registry.entries[entry.newer].older = entry.older;
    else
        level.newest = entry.older;
    --level.entries;
    if (entry.kind == Engagement::Kind::Teardown) {
        --level.teardowns;
        --registry.teardowns;
        CountTeardowns(registry, index, 1, false);
    }
    if (level.entries != 0)
        return;
    if (before == kNoSlot)
        registry.nodes[index].firstBucket = level.next;
    else
        registry.buckets[before].next = level.next;
    registry.FreeBucket(bucket);
    Prune(registry, index);
}

/// Makes every entry of the index node, and of those below it, lost, and drops their index
/// nodes: the node died. Under the registry's lock. Does not throw.
void Lose(Registry& registry, std::uint32_t top) noexcept
{
    Pool<EngagedNode>& nodes = registry.nodes;
    // Its own index node first leaves the one above it, with its teardowns.
    const std::uint32_t above = nodes[top].parent;
    if (above != kNoSlot) {
        if (nodes[top].previousSibling != kNoSlot)
            nodes[nodes[top].previousSibling].nextSibling = nodes[top].nextSibling;
        else
            nodes[above].firstChild = nodes[top].nextSibling;
        if (nodes[top].nextSibling != kNoSlot)
            nodes[nodes[top].nextSibling].previousSibling = nodes[top].previousSibling;
        if (nodes[top].teardownsBelow != 0)
            CountTeardowns(registry, above, nodes[top].teardownsBelow, false);
    }
    // Then, a node without engaged children at a time, the deepest first.
    std::uint32_t index = top;
    for (;;) {
        while (nodes[index].firstChild != kNoSlot)
            index = nodes[index].firstChild;
        ++registry.walked;
        for (std::uint32_t bucket = nodes[index].firstBucket; bucket != kNoSlot;) {
            ++registry.walked;
            const LevelBucket& level = registry.buckets[bucket];
            for (std::uint32_t slot = level.oldest; slot != kNoSlot; slot = registry.entries[slot].newer) {
                ++registry.walked;
                Entry& entry = registry.entries[slot];
                entry.node = nullptr;
                if (LevelCount* count = CountOf(registry, entry))
                    ++count->lost;
            }
            registry.teardowns -= level.teardowns;
            const std::uint32_t next = level.next;
            registry.FreeBucket(bucket);
            bucket = next;
        }
        EngagedNode& dropped = nodes[index];
        const std::uint32_t parent = dropped.parent;
        const bool last = index == top;
        if (!last) {
            // The first child of its parent: nothing before it.
            nodes[parent].firstChild = dropped.nextSibling;
            if (dropped.nextSibling != kNoSlot)
                nodes[dropped.nextSibling].previousSibling = kNoSlot;
        }
        registry.table.Erase(nodes, dropped.node);
        dropped.node = nullptr;
        dropped.nextSibling = registry.freeNode;
        registry.freeNode = index;
        if (last)
            break;
        index = parent;
    }
    Prune(registry, above);
}

/// The outcome of a look at the node and the nodes above it for a call at a level: whether a
/// teardown of that level covers the node (it finishes its own subtree, whatever waits outside
/// it), and otherwise the oldest live entry of a waiting call that refuses calls on the node.
struct Above {
    bool ownTeardown = false;
    const Entry* oldest = nullptr;
};

/// The look at `node` and the nodes above it for a call at `level`: their buckets only, and of
/// each bucket its oldest entry. Under the registry's lock.
Above LookAbove(Registry& registry, const MetaData& node, const Level& level) noexcept
{
    Above found;
    // The first node on the way up that is engaged, or has engaged nodes below it: each node
    // above it has an index node too.
    std::uint32_t index = kNoSlot;
    for (const MetaData* up = &node; up != nullptr && index == kNoSlot; up = up->GetMetaDataParent())
        index = IndexOf(registry, up);
    for (; index != kNoSlot; index = registry.nodes[index].parent) {
        ++registry.walked;
        for (std::uint32_t bucket = registry.nodes[index].firstBucket; bucket != kNoSlot;
             bucket = registry.buckets[bucket].next) {
            ++registry.walked;
            const LevelBucket& candidate = registry.buckets[bucket];
            if (!Outer(candidate, level)) {
                if (candidate.teardowns != 0)
                    return Above{true, nullptr};
                continue;
            }
            if (!candidate.refusing)
                continue;
            ++registry.walked;
            const Entry& first = registry.entries[candidate.oldest];
            if (found.oldest == nullptr || first.sequence < found.oldest->sequence)
                found.oldest = &first;
            // Without a teardown, every refusal gives the same reason, and no teardown of the
            // caller's level covers the node: the first one found decides.
            if (registry.teardowns == 0)
                return found;
        }
    }
    return found;
}

/// The oldest live entry of a waiting call (outside `level`) that refuses calls and engages a node
/// below `node`, if there is one: the engaged nodes below it only. Under the registry's lock.
const Entry* OldestBelow(Registry& registry, const MetaData& node, const Level& level) noexcept
{
    const std::uint32_t top = IndexOf(registry, &node);
    if (top == kNoSlot)
        return nullptr;
    const Pool<EngagedNode>& nodes = registry.nodes;
    const Entry* oldest = nullptr;
    for (std::uint32_t index = nodes[top].firstChild; index != kNoSlot;) {
        ++registry.walked;
        for (std::uint32_t bucket = nodes[index].firstBucket; bucket != kNoSlot;
             bucket = registry.buckets[bucket].next) {
            ++registry.walked;
            const LevelBucket& candidate = registry.buckets[bucket];
            if (!candidate.refusing || !Outer(candidate, level))
                continue;
            ++registry.walked;
            const Entry& first = registry.entries[candidate.oldest];
            if (oldest == nullptr || first.sequence < oldest->sequence)
                oldest = &first;
            if (registry.teardowns == 0)
                return oldest;
        }
        // The next engaged node below `top`, depth first.
        if (nodes[index].firstChild != kNoSlot) {
            index = nodes[index].firstChild;
            continue;
        }
        while (index != top && nodes[index].nextSibling == kNoSlot)
            index = nodes[index].parent;
        index = index == top ? kNoSlot : nodes[index].nextSibling;
    }
    return oldest;
}

/// The first of the index node and the siblings after it with a teardown at or below it.
std::uint32_t WithTeardowns(Registry& registry, std::uint32_t index) noexcept
{
    for (; index != kNoSlot; index = registry.nodes[index].nextSibling) {
        ++registry.walked;
        if (registry.nodes[index].teardownsBelow != 0)
            return index;
    }
    return kNoSlot;
}

/// Whether a teardown of a waiting call (outside `level`) engages `node` or a node below it: the
/// index nodes with teardowns at or below them only. Under the registry's lock.
bool TornDownAtOrBelow(Registry& registry, const MetaData& node, const Level& level) noexcept
{
    if (registry.teardowns == 0)
        return false;
    const std::uint32_t top = IndexOf(registry, &node);
    const Pool<EngagedNode>& nodes = registry.nodes;
    if (top == kNoSlot || nodes[top].teardownsBelow == 0)
        return false;
    for (std::uint32_t index = top; index != kNoSlot;) {
        for (std::uint32_t bucket = nodes[index].firstBucket; bucket != kNoSlot;
             bucket = registry.buckets[bucket].next) {
            ++registry.walked;
            const LevelBucket& candidate = registry.buckets[bucket];
            if (candidate.teardowns != 0 && Outer(candidate, level))
                return true;
        }
        std::uint32_t next = WithTeardowns(registry, nodes[index].firstChild);
        while (next == kNoSlot && index != top) {
            next = WithTeardowns(registry, nodes[index].nextSibling);
            if (next == kNoSlot)
                index = nodes[index].parent;
        }
        index = next;
    }
    return false;
}

/// Why the engagements rule out a call on `node` at `level` now, if they do: a waiting call
/// engages the node or one above it, and no teardown of the caller's own level covers the node.
/// Under the registry's lock.
std::optional<ReentrantCall::Reason> Refusing(Registry& registry, const MetaData& node, const Level& level) noexcept
{
    const Above above = LookAbove(registry, node, level);
    if (above.oldest == nullptr)
        return std::nullopt;
    return above.oldest->kind == Engagement::Kind::Teardown ? ReentrantCall::Reason::TornDown
                                                            : ReentrantCall::Reason::Used;
}

/// Why the engagements rule out a call on `node` at `level` that changes what lies below it:
/// Refusing, or a waiting call engages a node below it. Under the registry's lock.
std::optional<ReentrantCall::Reason> RefusingBelow(Registry& registry, const MetaData& node,
                                                   const Level& level) noexcept
{
    const Above above = LookAbove(registry, node, level);
    if (above.ownTeardown)
        return std::nullopt;
    if (above.oldest != nullptr)
        return above.oldest->kind == Engagement::Kind::Teardown ? ReentrantCall::Reason::TornDown
                                                                : ReentrantCall::Reason::Used;
    const Entry* below = OldestBelow(registry, node, level);
    if (below == nullptr)
        return std::nullopt;
    return below->kind == Engagement::Kind::Teardown ? ReentrantCall::Reason::TornDownBelow
                                                     : ReentrantCall::Reason::UsedBelow;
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
        // A waiting teardown at or below the child would lose the objects it still works on.
        const bool tornBelow = TornDownAtOrBelow(registry, child, level);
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
    const std::size_t slot = registry.Find(mToken);
    return slot != Registry::npos && registry.entries[slot].node != nullptr;
}

void Engagement::Forget(const MetaData& node) noexcept
{
    // Every object's death passes here: nearly always nothing is engaged at all, and otherwise
    // nearly always nothing at or below the dying node, which has no index node then. An entry
    // made while a wait check was installed is dropped here even when the check has gone since.
    // The node is still linked to its parent and to its children still alive, as it was when the
    // index nodes at and below it were made. Its own children held by it died before it, each
    // forgotten in turn; what is left below it is a node still being built, whose construction
    // must not go on into its dead parent.
    Registry& registry = TheRegistry();
    if (registry.count.load(std::memory_order_acquire) == 0)
        return;
    const std::lock_guard<std::mutex> lock(registry.lock);
    const std::uint32_t index = IndexOf(registry, &node);
    if (index != kNoSlot)
        Lose(registry, index);
}

unsigned long long Engagement::Enter(const MetaData& node, Kind kind)
{
    return EnterAt(node, kind, WaitInterruption::Depth());
}

namespace {

/// EnterAt's work, under the registry's lock.
unsigned long long EnterLocked(Registry& registry, const MetaData& node, Engagement::Kind kind, unsigned depth)
{
    const std::thread::id thread = std::this_thread::get_id();
    depth = std::min(depth, WaitInterruption::Depth());
    registry.MakeRoom();
    CountIn(registry, thread, depth);
    std::uint32_t index = kNoSlot;
    try {
        index = IndexFor(registry, node);
    } catch (...) {
        CountOut(registry, thread, depth, false);
        throw;
    }
    // Nothing fails from here on: the room was made.
    const bool refusing = Refuses(kind);
    std::uint32_t before = kNoSlot;
    std::uint32_t bucket = BucketOf(registry, index, thread, depth, refusing, before);
    if (bucket == kNoSlot) {
        bucket = registry.TakeBucket();
        LevelBucket& made = registry.buckets[bucket];
        made.thread = thread;
        made.depth = depth;
        made.refusing = refusing;
        made.next = registry.nodes[index].firstBucket;
        registry.nodes[index].firstBucket = bucket;
    }
    LevelBucket& level = registry.buckets[bucket];
    const std::uint32_t slot = registry.TakeEntry();
    Entry& entry = registry.entries[slot];
    entry = Entry{++registry.lastSequence, &node, thread, level.newest, kNoSlot, depth, kind};
    if (level.newest != kNoSlot)
        registry.entries[level.newest].newer = slot;
    else
        level.oldest = slot;
    level.newest = slot;
    ++level.entries;
    if (kind == Engagement::Kind::Teardown) {
        ++level.teardowns;
        ++registry.teardowns;
        CountTeardowns(registry, index, 1, true);
    }
    ++registry.size;
    registry.count.store(registry.size, std::memory_order_release);
    // The token's high half tells this engagement from the earlier ones of its slot.
    return (entry.sequence << 32) | (static_cast<unsigned long long>(slot) + 1);
}

/// Leave's work, under the registry's lock.
void LeaveLocked(Registry& registry, unsigned long long token) noexcept
{
    const std::size_t found = registry.Find(token);
    if (found == Registry::npos)
        return;
    const auto slot = static_cast<std::uint32_t>(found);
    const Entry& entry = registry.entries[slot];
    CountOut(registry, entry.thread, entry.depth, entry.node == nullptr);
    if (entry.node != nullptr)
        Unlink(registry, slot);
    registry.FreeEntry(slot);
    --registry.size;
    registry.count.store(registry.size, std::memory_order_release);
    registry.GiveBackIfEmpty();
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

/// The sequences of the entries of a bucket's chain from `slot` on, by `link` (see
/// Engagement::Index). Under the registry's lock. Throws std::bad_alloc.
std::vector<unsigned long long> ChainFrom(const Registry& registry, std::uint32_t slot, std::uint32_t Entry::*link)
{
    std::vector<unsigned long long> sequences;
    for (; slot != kNoSlot && sequences.size() <= registry.entries.size(); slot = registry.entries[slot].*link) {
        if (slot >= registry.entries.size()) {
            sequences.push_back(0);
            break;
        }
        sequences.push_back(registry.entries[slot].sequence);
    }
    return sequences;
}

} // namespace

Engagement::Index Engagement::Audit()
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.lock);
    Index index;
    for (std::size_t slot = 0; slot < registry.entries.size(); ++slot) {
        const Entry& entry = registry.entries[slot];
        if (entry.sequence != 0)
            index.records.push_back(Index::Record{entry.sequence, entry.node, entry.thread, entry.depth, entry.kind});
    }
    std::sort(index.records.begin(), index.records.end(),
              [](const Index::Record& a, const Index::Record& b) { return a.sequence < b.sequence; });
    const Pool<EngagedNode>& nodes = registry.nodes;
    const Pool<LevelBucket>& buckets = registry.buckets;
    for (std::size_t slot = 0; slot < nodes.size(); ++slot) {
        const EngagedNode& node = nodes[slot];
        Index::Node& copy = index.nodes.emplace_back();
        copy.node = node.node;
        copy.found = kNoSlot;
        copy.parent = node.parent;
        copy.firstChild = node.firstChild;
        copy.previousSibling = node.previousSibling;
        copy.nextSibling = node.nextSibling;
        copy.teardownsBelow = node.teardownsBelow;
        if (node.node != nullptr) {
            copy.found = registry.table.Find(nodes, node.node);
            for (std::uint32_t bucket = node.firstBucket;
                 bucket != kNoSlot && bucket < buckets.size() && copy.buckets.size() <= buckets.size();
                 bucket = buckets[bucket].next) {
                const LevelBucket& level = buckets[bucket];
                copy.buckets.push_back(Index::Bucket{level.thread, level.depth, level.refusing, level.entries,
                                                     level.teardowns, ChainFrom(registry, level.oldest, &Entry::newer),
                                                     ChainFrom(registry, level.newest, &Entry::older)});
            }
        }
    }
    for (std::uint32_t slot = registry.freeNode; slot < nodes.size() && index.freeNodes <= nodes.size();
         slot = nodes[slot].nextSibling)
        ++index.freeNodes;
    index.inTable = registry.table.Occupied();
    index.entrySlots = registry.entries.size();
    index.bucketSlots = buckets.size();
    for (std::uint32_t slot = registry.freeBucket; slot < buckets.size() && index.freeBuckets <= buckets.size();
         slot = buckets[slot].next)
        ++index.freeBuckets;
    index.teardowns = registry.teardowns;
    return index;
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
