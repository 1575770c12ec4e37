#pragma once

#include "ChildObject.h"
#include "Engagement.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "ReleaseInOrder.h"
#include "TriggerBasicResultHistory.h"
#include "TriggerBasicResultSnapshot.h"

namespace API {
namespace Detail {

/// The results of a basic trigger, on a port or on a wireless endpoint: its snapshot and its
/// history, each made on first use for the trigger and owned here. Released snapshot first.
class TriggerBasicResults
{
public:
    /// The snapshot, made (and fetched) for the trigger on the first call; the same one later,
    /// without a request. Blocks on the first call; throws the errors of the snapshot's
    /// construction, and the next call tries again.
    template <class Trigger>
    TriggerBasicResultSnapshot* Snapshot(Trigger& trigger)
    {
        return LazyChild(mSnapshot, trigger);
    }

    /// The history, likewise.
    template <class Trigger>
    TriggerBasicResultHistory* History(Trigger& trigger)
    {
        return LazyChild(mHistory, trigger);
    }

    /// Admits a call on the trigger that empties its results (Engagement::AdmitChanging). Does not
    /// block; throws ReentrantCall, std::bad_alloc.
    void AdmitClear(const MetaData& trigger) const
    {
        Engagement::AdmitChanging(trigger, {HeldChild(mHistory), HeldChild(mSnapshot)});
    }

    /// Drops the history's samples, then empties the snapshot, each when it exists (the
    /// snapshot's interval duration may make the history first). Blocks and throws as the
    /// snapshot's Clear() does.
    void Clear()
    {
        if (TriggerBasicResultHistory* history = HeldChild(mHistory))
            history->Clear();
        if (TriggerBasicResultSnapshot* snapshot = HeldChild(mSnapshot))
            snapshot->Clear();
    }

    /// Releases the snapshot, then the history, as the trigger's teardown does (ReleaseInOrder).
    /// Blocks while their Finalize() calls run; does not throw.
    void Release() noexcept { ReleaseInOrder(mSnapshot, mHistory); }

private:
    ChildObject<TriggerBasicResultHistory> mHistory;
    ChildObject<TriggerBasicResultSnapshot> mSnapshot;
};

} // namespace Detail
} // namespace API
