#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "MetaData.h"

namespace API {
namespace Detail {

/// The objects that calls use or tear down while they wait for a server, and the admission of
/// the calls made during those waits. See AbstractObject for the rule every object obeys.
///
/// A call engages an object for the length of a wait: every request an object sends and waits for
/// (the request road, RequestSender and SendGate, does this for every API object), a refresh, a
/// batch of refreshes, and the Finalize() of a released child (a teardown). A call made from a
/// handler that runs during such a wait (a deeper level on the same thread, see
/// WaitInterruption::Depth, or another thread) is admitted or refused (ReentrantCall) before it
/// changes anything:
/// - a call on a node (any request it sends, a refresh, building a child under it) is refused when
///   the node or one above it is engaged by a waiting call, unless a teardown of the handler's own
///   level covers the node (a teardown finishes its own subtree);
/// - a call that changes what lies below its node too (AdmitSubtree) is also refused when a
///   waiting call engages a node below it;
/// - releasing a child is a call on its parent, and is also refused when a waiting teardown lies
///   at or below the child.
/// Nothing is recorded while no wait check is installed: no handler can run then.
///
/// The engagements also tell the wait check (Watch) whether the code it ran destroyed an object
/// that the waiting call uses: a node that the call engages, or one above it (its death takes the
/// node with it, or leaves a node still being built without its parent). Only then does the
/// waiting call end with objects gone. The objects below an engaged node need no watch: their
/// release is refused while the node is engaged. A call uses every object it reads for its whole
/// length, not only for the waits of that object's own requests: a call that reads objects other
/// than those its requests wait on (an argument, the objects it reaches one after the other)
/// engages them all for its whole length (Several), and a script's call engages its object and
/// every object it is handed where it enters the module (EnterAt, from the wait check; a removal's
/// own object only as Read, so that calls on it are admitted while the removal's teardown waits).
/// A wait that engages nothing keeps every destruction in view.
///
/// What each step costs, whatever else the process engages: entering and ending an engagement
/// looks at its node and, for the first engagement at or below a node, at the nodes above it; an
/// admission looks at the node and the nodes above it, by their levels (thread and depth) and of
/// each level only its oldest record, and, for a call that changes what lies below its node or
/// releases it, at the engaged nodes below it too; an object's death looks only at the records of
/// the node and of the engaged nodes below it (one lookup when none is engaged); a wait check
/// reads its waiting call's counts. The registry gives its storage back once the last engagement
/// ends.
class Engagement
{
public:
    /// Use: the call works on the node, and refuses calls on it and below (see above).
    /// Teardown: the node's Finalize() waits; calls on the subtree are refused but from the
    /// teardown's own level.
    /// Read: the call only reads the node: its death ends the call, but no call is refused for it
    /// (the process's root, whose calls use the objects they name, not the whole tree; a script's
    /// removal's own object, whose child the removal tears down).
    enum class Kind { Use, Teardown, Read };

    class Several;
    class Watch;
    class Discarding;
    class Many;
    struct Index;

    /// Admits a call on `node` (Admit; a teardown is admitted where the child was released,
    /// AdmitRelease), then engages the node until destruction. Does not block; throws
    /// ReentrantCall (nothing engaged then), std::bad_alloc.
    explicit Engagement(const MetaData& node, Kind kind = Kind::Use);
    /// Ends the engagement. Does not block; does not throw.
    ~Engagement();

    /// Whether the engaged node still lives: false once it, or a node above it, died during the
    /// engagement (true without a wait check, when nothing is recorded and no handler can run).
    /// A call whose wait ended with objects gone asks this before it touches its own object on the
    /// way out. Does not block; does not throw.
    bool Lives() const noexcept;
    Engagement(Engagement&& other) noexcept;
    Engagement(const Engagement&) = delete;
    Engagement& operator=(const Engagement&) = delete;
    Engagement& operator=(Engagement&&) = delete;

    /// Refuses a call on `node` that a waiting call rules out. Does not block; throws
    /// ReentrantCall, std::bad_alloc.
    static void Admit(const MetaData& node);

    /// Admit for each of the nodes (null entries skipped): an operation on several objects
    /// admits every one of them before it sends or keeps anything, so that a refusal changes none
    /// of them. Does not block; throws ReentrantCall, std::bad_alloc.
    template <class Nodes>
    static void AdmitEach(const Nodes& nodes)
    {
        for (const auto* node : nodes)
            if (node != nullptr)
                Admit(*node);
    }

    /// Refuses a call that will change what `node` or the objects below it hold: what Admit
    /// refuses, and a call while a waiting call engages an object below the node. Does not
    /// block; throws ReentrantCall, std::bad_alloc.
    static void AdmitSubtree(const MetaData& node);

    /// Admits a call on `node` that also changes what objects below it hold (its results that it
    /// clears, say; null entries are objects not built): Admit for the node and AdmitSubtree for
    /// each of them, before the call sends or keeps anything. Does not block; throws
    /// ReentrantCall, std::bad_alloc.
    static void AdmitChanging(const MetaData& node, std::initializer_list<const MetaData*> below);

    /// Refuses the release of `child` (a call on its parent) that a waiting call rules out. Does
    /// not block; throws ReentrantCall, std::bad_alloc.
    static void AdmitRelease(const MetaData& child);

    /// Drops the node, and every node still below it (one being built, not yet held by its
    /// parent), from every engagement: called as the node dies, so that no engagement names a dead
    /// node (or a new one built at its address), whether or not a wait check is installed now. An
    /// engagement dropped so counts as lost for the wait check (Watch). Takes no lock while
    /// nothing is engaged, and looks only at the records at and below the node. Does not block;
    /// does not throw.
    static void Forget(const MetaData& node) noexcept;

    /// Engages the node without admission and returns the engagement's token (0: nothing
    /// engaged, as without a wait check); Leave ends it. For the request road's hooks and the
    /// release of children. Does not block; may throw std::bad_alloc.
    static unsigned long long Enter(const MetaData& node, Kind kind);
    /// Ends the engagement of the token; nothing for 0. Does not block; does not throw.
    static void Leave(unsigned long long token) noexcept;

    /// Engages the node without admission for a call of the calling thread at handler depth
    /// `depth` (WaitInterruption::Depth() of that call, not above the current one) and returns
    /// the token for Leave. For a layer that records what its calls use at no cost and engages it
    /// only when a wait check of the call is about to run other code, before which nothing can
    /// tell the difference (the Python module's calls). Does not block; may throw std::bad_alloc.
    static unsigned long long EnterAt(const MetaData& node, Kind kind, unsigned depth);

    /// How many engagement records the process has examined so far (engagements, the levels of
    /// a node, and the index nodes of the nodes engaged or with engaged nodes below them) to find,
    /// end or count engagements and to admit calls against them. Ending an engagement examines
    /// one record when its node died meanwhile, and otherwise, as entering one does, a number
    /// bounded by its node's levels and depth; a wait check reads its waiting call's counts
    /// without examining any; an admission during another call's wait examines the records of the
    /// node and of the nodes above it, and, for a call that changes what lies below its node or
    /// releases it, of the engaged nodes below it, up to the first that refuses it (all of them
    /// while a teardown waits); an object's death while anything is engaged examines the records
    /// at and below its node. None of these grows with what is engaged elsewhere. For the tests. Does
    /// not block beyond the registry's lock; does not throw.
    static std::uint64_t RecordsWalked() noexcept;

    /// A copy of the live engagements and of the registry's index of them, as they stand, for the
    /// tests that hold the index to the engagements they made (see Index). Examines no record
    /// that RecordsWalked counts. Does not block beyond the registry's lock; throws
    /// std::bad_alloc.
    static Index Audit();

private:
    unsigned long long mToken;
};

/// What Engagement::Audit copies: every live engagement, and every index node by its slot in the
/// registry's pool (kNone: no slot), with its links and counts as the registry holds them. The
/// chains are followed as the registry follows them, each for at most one step more than its pool
/// has slots, so that a chain that loops shows longer than any can be; a link out of its pool ends
/// its chain (an entry's link with a sequence of 0).
struct Engagement::Index {
    static constexpr std::uint32_t kNone = 0xffffffffu;

    /// An engagement not ended yet.
    struct Record {
        unsigned long long sequence; // the engagements' order of start, the oldest lowest
        const MetaData* node;        // null once the node, or one above it, died: the record is lost
        std::thread::id thread;
        unsigned depth;
        Kind kind;
    };
    /// The records of an index node's node made at one level that refuse calls or not.
    struct Bucket {
        std::thread::id thread;
        unsigned depth;
        bool refusing;
        std::uint32_t entries;                       // as counted
        std::uint32_t teardowns;                     // as counted
        std::vector<unsigned long long> oldestFirst; // the sequences from the oldest on, by the newer links
        std::vector<unsigned long long> newestFirst; // and from the newest on, by the older links
    };
    /// An index node, in its slot.
    struct Node {
        const MetaData* node; // null: a free slot
        std::uint32_t found;  // the slot that the table finds for the node
        std::uint32_t parent; // the slots of the index nodes it links to
        std::uint32_t firstChild;
        std::uint32_t previousSibling;
        std::uint32_t nextSibling;
        std::uint32_t teardownsBelow; // as counted
        std::vector<Bucket> buckets;  // in the order of the node's chain
    };

    std::vector<Record> records; // in order of start
    std::vector<Node> nodes;     // by slot
    std::size_t freeNodes = 0;   // the index nodes' free list's length
    std::size_t inTable = 0;     // the table's slots that name an index node
    std::size_t entrySlots = 0;  // the engagements' pool's slots, in use or free
    std::size_t bucketSlots = 0; // the buckets' pool's slots
    std::size_t freeBuckets = 0; // the buckets' free list's length
    std::size_t teardowns = 0;   // the live teardowns, as counted
};

/// The engagements of one call that uses several objects for the length of its waits (a batched
/// refresh's results, a schedule group's members): they end together, the last first.
class Engagement::Several
{
public:
    /// Room for `expected` engagements. Does not block; throws std::bad_alloc.
    explicit Several(std::size_t expected) { mEngagements.reserve(expected); }
    /// Add for each of the nodes (null entries skipped), in order: a call that reaches them one
    /// after the other admits them all before its first request, and a destruction of any of them
    /// during its waits ends it with objects gone. Does not block; throws ReentrantCall (the
    /// engagements made so far end with it), std::bad_alloc.
    template <class Nodes, class = decltype(std::size(std::declval<const Nodes&>()))>
    explicit Several(const Nodes& nodes) : Several(std::size(nodes))
    {
        AddEach(nodes);
    }
    /// The same for the objects a call reads for its whole length: its own object and the
    /// arguments, or the other nodes, that it reads after a wait (`Several reading{this, &tag}`),
    /// so that the destruction of any of them during any of its waits ends it before it reads
    /// again. Does not block; throws ReentrantCall, std::bad_alloc.
    Several(std::initializer_list<const MetaData*> nodes) : Several(nodes.size()) { AddEach(nodes); }
    /// Ends every engagement, the last first. Does not block; does not throw.
    ~Several()
    {
        while (!mEngagements.empty())
            mEngagements.pop_back();
    }
    Several(const Several&) = delete;
    Several& operator=(const Several&) = delete;

    /// Admits a call on `node` and engages it until this ends (see Engagement). Does not block;
    /// throws ReentrantCall (nothing engaged then), std::bad_alloc.
    void Add(const MetaData& node) { mEngagements.emplace_back(node); }

private:
    template <class Nodes>
    void AddEach(const Nodes& nodes)
    {
        for (const auto* node : nodes)
            if (node != nullptr)
                Add(*node);
    }

    std::vector<Engagement> mEngagements;
};

/// EnterAt and Leave for many engagements at once (a list's elements): the registry is locked
/// once for all of them, from construction to destruction. Nothing may engage, admit or end
/// engagements through Engagement meanwhile on the same thread (it would wait for this lock).
class Engagement::Many
{
public:
    /// Locks the registry. Blocks while another thread holds it; does not throw.
    Many() noexcept;
    /// Unlocks the registry. Does not block; does not throw.
    ~Many();
    Many(const Many&) = delete;
    Many& operator=(const Many&) = delete;

    /// Engagement::EnterAt, under the lock held. Does not block; may throw std::bad_alloc.
    unsigned long long EnterAt(const MetaData& node, Kind kind, unsigned depth);
    /// Engagement::Leave, under the lock held. Does not block; does not throw.
    void Leave(unsigned long long token) noexcept;

private:
    bool mInstalled;
};

/// What a wait check reads around the code it runs during a wait (a script's signal handlers):
/// whether that code, or another thread that ran meanwhile, destroyed an object that the waiting
/// call of the calling thread uses. That call is the one at the level just outside the check
/// (WaitInterruption::Depth() - 1): its own engagements tell what it uses, unless it engages
/// nothing, in which case every destruction counts.
class Engagement::Watch
{
public:
    /// Reads the waiting call's engagements; made inside the check, before the code runs (after
    /// the engagements that the check enters for the waiting call, EnterAt). Does not block
    /// beyond the registry's lock; does not throw.
    Watch() noexcept;

    /// Whether an object that the waiting call uses was destroyed since the Watch was made: a
    /// node it engages or one above it; any object for a call that engages nothing.
    /// Does not block beyond the registry's lock; does not throw.
    bool ObjectsGone() const noexcept;

private:
    unsigned mDepth;
    std::size_t mLost;
    bool mEngagedOnly;
    std::uint64_t mDestroyed;
};

/// The deletion of a child cut off from the objects above it while it was set up: one of them died
/// during a wait of the child's construction or Initialize(), before its holder adopted it (see
/// ChildObject), and the connection that the child's requests go through may have gone with it.
/// While a Discarding lasts, on its thread, the node and every object below it are released without
/// their Finalize() (FinalizeReleasedChild asks Discards), and the request road refuses every
/// request they would send (WaitInterruption::Interrupted, objects gone), before the request reads
/// the sender's connection: a cleanup sent from a destructor is dropped, as a refused cleanup is.
class Engagement::Discarding
{
public:
    /// Discards `node`, and what lies below it, on the calling thread until destruction. Does not
    /// block; does not throw.
    explicit Discarding(const MetaData& node) noexcept;
    /// Ends the discard. Does not block; does not throw.
    ~Discarding();
    Discarding(const Discarding&) = delete;
    Discarding& operator=(const Discarding&) = delete;

    /// Whether a discard is under way on the calling thread. Does not block; does not throw.
    static bool UnderWay() noexcept;
    /// Whether `node` is, or lies below, a node that the calling thread discards. Walks up from
    /// `node` through live parents only: a dying node lets go of its children still alive.
    /// Does not block; does not throw.
    static bool Discards(const MetaData& node) noexcept;

private:
    const MetaData* mNode;
    const Discarding* mOuter;
};

} // namespace Detail
} // namespace API
