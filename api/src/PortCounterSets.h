#pragma once

#include <cstdint>
#include <functional>

#include "ChildObject.h"
#include "HeldChild.h"
#include "PacketvanePortResultRxData.h"
#include "PortRecords.h"

namespace API {
namespace Detail {

/// The three receive counter sets of one port result (the snapshot, or one history sample), in
/// the order the result holds them; Owner is the result class, parent of the sets.
template <class Owner>
class PortCounterSets
{
public:
    using RxData = PacketvanePortResultRxData;

    /// Takes the counters of the reading: the unicast and broadcast sets are overwritten in place
    /// (created first when missing), then the all-frames set is merged again (see
    /// MergeRxAllCounters) and overwritten or created. Blocks while `samplingInterval` does. Throws
    /// what it throws, the all-frames set keeping its values then; may throw std::bad_alloc.
    void Set(Owner& owner, const Korvanta::Communication::Port::Snapshot& counters,
             const std::function<int64_t()>& samplingInterval)
    {
        Put(owner, unicast, RxData::RxUnicast, counters.unicast);
        Put(owner, broadcast, RxData::RxBroadcast, counters.broadcast);
        Put(owner, all, RxData::RxAll, MergeRxAllCounters(counters.unicast, counters.broadcast, samplingInterval));
    }

    /// Replaces the three sets by new, empty ones (unicast, broadcast, all); the old ones are
    /// finalised and deleted. Does not block; may throw std::bad_alloc.
    void Reset(Owner& owner)
    {
        unicast = ChildObject<RxData>(new RxData(owner, RxData::RxUnicast, RxData::CounterMap()));
        broadcast = ChildObject<RxData>(new RxData(owner, RxData::RxBroadcast, RxData::CounterMap()));
        all = ChildObject<RxData>(new RxData(owner, RxData::RxAll, RxData::CounterMap()));
    }

    ChildObject<RxData> all;
    ChildObject<RxData> unicast;
    ChildObject<RxData> broadcast;

private:
    static void Put(Owner& owner, ChildObject<RxData>& slot, RxData::CounterType type, const RxData::CounterMap& counters)
    {
        if (RxData* held = HeldChild(slot))
            held->SetResults(counters);
        else
            slot = ChildObject<RxData>(new RxData(owner, type, counters));
    }
};

} // namespace Detail
} // namespace API
