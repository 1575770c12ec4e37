/*
 * Client side of a latency histogram tracker on a wireless endpoint. The tracker is made by a
 * Create request sent on the endpoint, and its range is read at once so that the range getters can
 * answer without a request. Bucket width and count are asked of the server each time, while range
 * changes are sent first and then copied into Impl. The snapshot and history are built on demand,
 * send through this object, and are released in Finalize() before the tracker is destroyed.
 */
#include "LatencyDistributionMobile.h"

#include <utility>

#include "ChildObject.h"
#include "EndpointRxSettings.h"
#include "FirstReadingOrDestroy.h"
#include "LatencyDistributionResultHistory.h"
#include "LatencyDistributionResultSnapshot.h"
#include "LatencyTrackerRequests.h"
#include "LazyChild.h"
#include "PlaceChild.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "TaggedRxOperations.h"
#include "WirelessEndpoint.h"

namespace API {

namespace LatencyTrackerRequests = Korvanta::Communication::Latency::Tracker;

/// The results, once asked for (released by Finalize(), the history first), the range and the
/// settings held.
class LatencyDistributionMobile::Impl
{
public:
    ChildObject<LatencyDistributionResultSnapshot> snapshot;
    ChildObject<LatencyDistributionResultHistory> history;
    long long rangeMinimum = 0;
    long long rangeMaximum = 0;
    Detail::EndpointRxSettings settings;
};

// The endpoint sends Create because no tracker exists yet; the id it returns is what later
// requests of this object are addressed to.
LatencyDistributionMobile::LatencyDistributionMobile(WirelessEndpoint& endpoint)
    : Latency(endpoint, "LatencyDistributionMobile"),
      Korvanta::RPC::ClientObject<LatencyDistributionMobile>(endpoint.getClient(), endpoint.send<LatencyTrackerRequests::Create>()),
      mImpl(new Impl)
{
    // A failing range read leaves the new tracker on the hub: no destroy request follows it. A
    // read cut short (the hub answers it all the same) leaves nothing: the tracker the hub made is
    // destroyed.
    std::pair<long long, long long> range;
    Detail::FirstReadingOrDestroy<LatencyTrackerRequests::Destroy>(
        *this, [&] { range = send<LatencyTrackerRequests::GetRange>(); }, Detail::DestroyedOn::CutShort);
    // Reached only when the reading succeeded, so the zeros set in Impl are never taken for a
    // range reported by the hub.
    mImpl->rangeMinimum = range.first;
    mImpl->rangeMaximum = range.second;
}

LatencyDistributionMobile::~LatencyDistributionMobile() = default;

bool LatencyDistributionMobile::Initialize()
{
    Detail::RegisterEndpointRxAttributes(*this);
    return Latency::Initialize();
}

bool LatencyDistributionMobile::Finalize()
{
    // History and snapshot go before the Destroy request, since their own requests need a living
    // tracker.
    Detail::ReleaseChildrenOf(mImpl, &Impl::history, &Impl::snapshot);
    send_cleanup<LatencyTrackerRequests::Destroy>();
    return Latency::Finalize();
}

PV_ENDPOINT_RX_SETTINGS(LatencyDistributionMobile, LatencyTrackerRequests)

void LatencyDistributionMobile::ResultClear()
{
    // Objects already returned by ResultGet() and ResultHistoryGet() are not cleared here; they
    // show the old counts until their next refresh.
    send<LatencyTrackerRequests::Reset>();
}

LatencyDistributionResultSnapshot* LatencyDistributionMobile::ResultGet()
{
    // Building the snapshot includes its first GetCounters request, so this call can block and can
    // throw.
    return Detail::PlaceChild(*this, mImpl->snapshot, [this] { return new LatencyDistributionResultSnapshot(*this); });
}

LatencyDistributionResultHistory* LatencyDistributionMobile::ResultHistoryGet()
{
    // The first call builds the history; later calls return the same object. If the build throws,
    // nothing is held and the next call tries again.
    return Detail::LazyChild(mImpl->history, *this);
}

void LatencyDistributionMobile::RangeSet(long long minimum, long long maximum)
{
    // The bounds are stored by the second function, apart from the request, so that a refused
    // range leaves the getters on the previous one.
    Detail::SendThenKeep(
        *this, [&] { send<LatencyTrackerRequests::SetRange>(minimum, maximum); },
        [&] {
            mImpl->rangeMinimum = minimum;
            mImpl->rangeMaximum = maximum;
        });
}

std::pair<long long, long long> LatencyDistributionMobile::RangeGet() const noexcept
{
    // This is the pair kept here, not a fresh reading, which is why the call can be noexcept.
    return {mImpl->rangeMinimum, mImpl->rangeMaximum};
}

long long LatencyDistributionMobile::RangeMinimumGet() const noexcept
{
    return mImpl->rangeMinimum;
}

long long LatencyDistributionMobile::RangeMaximumGet() const noexcept
{
    return mImpl->rangeMaximum;
}

long long LatencyDistributionMobile::BucketWidthGet() const
{
    // Asked anew on each call: the hub decides the bucket layout, and no copy is held here.
    return send<LatencyTrackerRequests::GetBucketWidth>();
}

int LatencyDistributionMobile::BucketCountGet() const
{
    return send<LatencyTrackerRequests::GetBucketCount>();
}

PV_TAGGED_RX_OPERATIONS(LatencyDistributionMobile, LatencyTrackerRequests)

} // namespace API
