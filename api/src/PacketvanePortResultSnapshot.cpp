/*
 * Keeps the latest counters of one port, as unicast, broadcast and all-frames data, with the
 * timestamp of the reply that brought them. A refresh of its own sends GetCounters and hands the
 * reply to AcceptResult; for a batch, AppendToBatch leaves it to the port to add its part. The
 * getters read what was stored last and send nothing.
 */
#include "PacketvanePortResultSnapshot.h"

#include <typeinfo>

#include "Duration.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvanePortResultRxData.h"
#include "PortCounterSets.h"
#include "PortRequests.h"
#include "RefreshFunctions.h"

namespace API {

namespace PortRequests = Korvanta::Communication::Port;

class PacketvanePortResultSnapshot::Impl
{
public:
    Impl(PacketvanePort& owner, PacketvanePortResultSnapshot& self) : port(owner), snapshot(self) {}

    /// Takes one reply (see AcceptResult()).
    void accept(const PortRequests::Result& result)
    {
        refreshTimestamp = result.timestamp;
        PacketvanePort& owner = port;
        // The interval source is passed as a function, so the port's result history is reached
        // only if that function is called. It captures the port by reference, not this object.
        counters.Set(snapshot, result.counters,
                     [&owner] { return owner.ResultHistoryGet()->SamplingIntervalDurationGet(); });
    }

    PacketvanePort& port;
    PacketvanePortResultSnapshot& snapshot;
    Detail::PortCounterSets<PacketvanePortResultSnapshot> counters;
    long long refreshTimestamp = 0;
};

PacketvanePortResultSnapshot::PacketvanePortResultSnapshot(PacketvanePort& port)
    : AbstractRefreshableResult(port, "PacketvanePortResultSnapshot")
{
    Detail::RegisterRefreshFunction(typeid(PacketvanePortResultSnapshot), &RefreshObjects);
    mImpl.reset(new Impl(port, *this));
    // Must come after mImpl is set, since it uses the port and the counters in there. Construction
    // therefore includes a request to the server, and an exception from it means that no snapshot
    // comes into being.
    RefreshImpl();
}

PacketvanePortResultSnapshot::~PacketvanePortResultSnapshot() = default;

bool PacketvanePortResultSnapshot::Initialize()
{
    const PacketvanePortResultSnapshot& self = *this;
    RegisterAttribute("Timestamp", [&self] { return Duration(self.TimestampGet()); });
    RegisterAttribute("Refresh.Timestamp", [&self] { return Duration(self.RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool PacketvanePortResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void PacketvanePortResultSnapshot::RefreshImpl()
{
    AcceptResult(mImpl->port.send<PortRequests::GetCounters>());
}

PacketvanePortResultRxData* PacketvanePortResultSnapshot::RxUnicastGet()
{
    return mImpl->counters.unicast.Get();
}

PacketvanePortResultRxData* PacketvanePortResultSnapshot::RxBroadcastGet()
{
    return mImpl->counters.broadcast.Get();
}

PacketvanePortResultRxData* PacketvanePortResultSnapshot::RxAllGet()
{
    return mImpl->counters.all.Get();
}

int64_t PacketvanePortResultSnapshot::TimestampGet() const
{
    // Taken from the unicast data, and throws CounterUnavailable if that lacks a timestamp. The
    // reply's own timestamp is a separate value, see RefreshTimestampGet.
    return mImpl->counters.unicast->TimestampGet();
}

int64_t PacketvanePortResultSnapshot::IntervalDurationGet() const
{
    return mImpl->counters.unicast->IntervalDurationGet();
}

int64_t PacketvanePortResultSnapshot::RefreshTimestampGet() const
{
    return mImpl->refreshTimestamp;
}

void PacketvanePortResultSnapshot::Clear()
{
    // Back to the value held before any reply was accepted.
    mImpl->refreshTimestamp = 0;
    mImpl->counters.Reset(*this);
}

void PacketvanePortResultSnapshot::AppendToBatch(Batch& batch)
{
    mImpl->port.append_to(batch);
}

void PacketvanePortResultSnapshot::AcceptResult(const Korvanta::Communication::Port::Result& result)
{
    mImpl->accept(result);
}

} // namespace API
