/*
 * Holds one sample of a port's result history: a copy of the counters received, and the unicast,
 * broadcast and overall receive sets derived from it. The history creates a sample for each
 * reading, and when it already holds one of the same time it copies the new counters into that
 * one. Both the constructor and UpdateCounters go through Impl::update, so the sets follow the
 * stored counters.
 */
#include "PacketvanePortResultData.h"

#include "Duration.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvanePortResultRxData.h"
#include "PortCounterSets.h"

namespace API {

class PacketvanePortResultData::Impl
{
public:
    Impl(PacketvanePortResultHistory& owner, PacketvanePortResultData& self, ResultDataType kind,
         const Korvanta::Communication::Port::Snapshot& values)
        : history(owner), sample(self), type(kind), counters(values)
    {
        // Runs after all members, including sets, are constructed. The sample's own mImpl is still
        // null at this point, so its getters must not be used from here.
        update();
    }

    /// Copies the reading's counters into the counter sets.
    void update()
    {
        PacketvanePortResultHistory& source = history;
        // The sampling interval is passed as a function because reading it sends a request to the
        // server. The function refers to the history itself, not to a copy.
        sets.Set(sample, counters, [&source] { return source.SamplingIntervalDurationGet(); });
    }

    PacketvanePortResultHistory& history;
    PacketvanePortResultData& sample;
    ResultDataType type;
    Korvanta::Communication::Port::Snapshot counters;
    Detail::PortCounterSets<PacketvanePortResultData> sets;
};

PacketvanePortResultData::PacketvanePortResultData(PacketvanePortResultHistory& history,
                                                   const Korvanta::Communication::Port::Snapshot& counters,
                                                   ResultDataType type)
    : AbstractObject(history, "PacketvanePortResultData")
{
    mImpl.reset(new Impl(history, *this, type, counters));
    // The history keeps its samples in separate lists, which take over the pointer, so the sample
    // must not also stay registered as a child.
    history.UnregisterChild(this);
}

PacketvanePortResultData::~PacketvanePortResultData() = default;

bool PacketvanePortResultData::Initialize()
{
    const PacketvanePortResultData& self = *this;
    // The functions refer to the object, not to copied values, so an attribute read after
    // UpdateCounters shows the new counters.
    RegisterAttribute("Snapshot.Type", [&self] { return self.mImpl->type; });
    RegisterAttribute("Timestamp", [&self] { return Duration(self.TimestampGet()); });
    return AbstractObject::Initialize();
}

bool PacketvanePortResultData::Finalize()
{
    return AbstractObject::Finalize();
}

int64_t PacketvanePortResultData::TimestampGet() const
{
    // The timestamp and the interval duration are read from the unicast set to stand for the whole
    // sample, as one reading fills the sets together.
    return mImpl->sets.unicast->TimestampGet();
}

int64_t PacketvanePortResultData::IntervalDurationGet() const
{
    return mImpl->sets.unicast->IntervalDurationGet();
}

PacketvanePortResultRxData* PacketvanePortResultData::RxUnicastGet()
{
    return mImpl->sets.unicast.Get();
}

PacketvanePortResultRxData* PacketvanePortResultData::RxBroadcastGet()
{
    return mImpl->sets.broadcast.Get();
}

PacketvanePortResultRxData* PacketvanePortResultData::RxAllGet()
{
    return mImpl->sets.all.Get();
}

void PacketvanePortResultData::UpdateCounters(const Korvanta::Communication::Port::Snapshot& counters)
{
    mImpl->counters = counters;
    mImpl->update();
}

void PacketvanePortResultData::UpdateCounters(const PacketvanePortResultData& other)
{
    // Copies the counters only; this sample keeps its own type and history.
    UpdateCounters(other.mImpl->counters);
}

} // namespace API
