#pragma once

#include "MetaData.h"

namespace API {
namespace Detail {

/// The objects that calls use or tear down while they wait for a server, and the admission of
/// the calls made during those waits. See AbstractObject for the rule every object obeys.
///
/// A call engages an object for the length of a wait: a request the object sends and waits for
/// (the request road does this for every object that sends through its own RequestSender), a
/// refresh, a batch of refreshes, an operation whose requests go through a bare connection, and
/// the Finalize() of a released child (a teardown). A call made from a handler that runs during
/// such a wait (a deeper level on the same thread, see WaitInterruption::Depth, or another thread)
/// is admitted or refused (ReentrantCall) before it changes anything:
/// - a call on a node (a request it sends, a refresh, building a child under it) is refused when
///   the node or one above it is engaged by a waiting call,
///   unless a teardown of the handler's own level covers the node (a teardown finishes its own
///   subtree);
/// - releasing a child is a call on its parent, and is also refused when a waiting teardown lies
///   at or below the child.
/// Nothing is recorded while no wait check is installed: no handler can run then.
class Engagement
{
public:
    enum class Kind { Use, Teardown };

    /// Admits a call on `node` (Admit; a teardown is admitted where the child was released,
    /// AdmitRelease), then engages the node until destruction. Does not block; throws
    /// ReentrantCall (nothing engaged then), std::bad_alloc.
    explicit Engagement(const MetaData& node, Kind kind = Kind::Use);
    /// Ends the engagement. Does not block; does not throw.
    ~Engagement();
    Engagement(Engagement&& other) noexcept;
    Engagement(const Engagement&) = delete;
    Engagement& operator=(const Engagement&) = delete;
    Engagement& operator=(Engagement&&) = delete;

    /// Refuses a call on `node` that a waiting call rules out. Does not block; throws
    /// ReentrantCall, std::bad_alloc.
    static void Admit(const MetaData& node);

    /// Refuses the release of `child` (a call on its parent) that a waiting call rules out. Does
    /// not block; throws ReentrantCall, std::bad_alloc.
    static void AdmitRelease(const MetaData& child);

    /// Drops the node from every engagement: called as the node dies, so that no engagement
    /// names a dead node (or a new one built at its address). Does not block; does not throw.
    static void Forget(const MetaData& node) noexcept;

    /// Engages the node without admission and returns the engagement's token (0: nothing
    /// engaged, as without a wait check); Leave ends it. For the request road's hooks and the
    /// release of children. Does not block; may throw std::bad_alloc.
    static unsigned long long Enter(const MetaData& node, Kind kind);
    /// Ends the engagement of the token; nothing for 0. Does not block; does not throw.
    static void Leave(unsigned long long token) noexcept;

private:
    unsigned long long mToken;
};

} // namespace Detail
} // namespace API
