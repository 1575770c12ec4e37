/*
 * Client side of a latency histogram tracker on a port. The constructor makes the tracker on the
 * server and reads its range; after that a call either sends a request to that tracker or answers
 * from the copies kept in Impl. Setting the range or the filter goes through the server before the
 * kept copy changes, so those getters need no request. The snapshot and the history are children
 * built on first demand, and both send their own requests through this object. For that reason
 * Finalize() lets them go before it destroys the tracker.
 */
#include "LatencyDistribution.h"

#include <utility>

#include "ChildObject.h"
#include "Engagement.h"
#include "FrameTagFormat.h"
#include "FrameTagMetrics.h"
#include "FrameTagTx.h"
#include "LatencyDistributionResultHistory.h"
#include "LatencyDistributionResultSnapshot.h"
#include "LatencyTrackerRequests.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "PlaceChild.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "TaggedRxOperations.h"
#include "WaitInterruption.h"

namespace API {

namespace LatencyTrackerRequests = Korvanta::Communication::Latency::Tracker;

/// The results, once asked for (released by Finalize(), the history first), the range and the
/// filter text last accepted.
class LatencyDistribution::Impl
{
public:
    ChildObject<LatencyDistributionResultSnapshot> snapshot;
    ChildObject<LatencyDistributionResultHistory> history;
    int64_t rangeMinimum = 0;
    int64_t rangeMaximum = 0;
    std::string filter;
};

// Create is sent on the port while the bases are being built, so the tracker's id is known before
// the body runs and the GetRange below can already address the tracker.
LatencyDistribution::LatencyDistribution(PacketvanePort& port)
    : Latency(port, "LatencyDistribution"),
      Korvanta::RPC::ClientObject<LatencyDistribution>(port.getClient(), port.send<LatencyTrackerRequests::Create>()),
      mImpl(new Impl)
{
    try {
        // The range starts as whatever the server gives a new tracker, so RangeGet() is right even
        // before the first RangeSet().
        const std::pair<long long, long long> range = send<LatencyTrackerRequests::GetRange>();
        mImpl->rangeMinimum = range.first;
        mImpl->rangeMaximum = range.second;
    } catch (...) {
        // The tracker just made would otherwise stay on the server with no client object (unless
        // a handler run by the wait removed what the tracker hangs from).
        if (Korvanta::RPC::WaitInterruption::ObjectsMayBeTouched())
            send_cleanup<LatencyTrackerRequests::Destroy>();
        throw;
    }
}

LatencyDistribution::~LatencyDistribution() = default;

bool LatencyDistribution::Initialize()
{
    RegisterAttribute("Filter", [this] { return FilterGet(); });
    return Latency::Initialize();
}

bool LatencyDistribution::Finalize()
{
    // The children send their requests for the tracker, so they are released while it still exists
    // on the server.
    Detail::ReleaseChildrenOf(mImpl, &Impl::history, &Impl::snapshot);
    send_cleanup<LatencyTrackerRequests::Destroy>();
    return Latency::Finalize();
}

void LatencyDistribution::FilterSet(const std::string& filter)
{
    Detail::SendThenKeep<LatencyTrackerRequests::SetFilter>(*this, mImpl->filter, filter);
}

std::string LatencyDistribution::FilterGet() const
{
    return mImpl->filter;
}

void LatencyDistribution::ResultClear()
{
    // Only the tracker's counts are reset. A snapshot or history already handed out keeps its old
    // values until it is refreshed.
    send<LatencyTrackerRequests::Reset>();
}

LatencyDistributionResultSnapshot* LatencyDistribution::ResultGet()
{
    // The snapshot's constructor fetches the counters, so a call that builds one waits for the
    // server and can throw.
    return Detail::PlaceChild(*this, mImpl->snapshot, [this] { return new LatencyDistributionResultSnapshot(*this); });
}

LatencyDistributionResultHistory* LatencyDistribution::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->history, *this);
}

void LatencyDistribution::RangeSet(int64_t minimum, int64_t maximum)
{
    // One request carries both bounds, and the second function stores both together, so the kept
    // pair matches a range that was sent as a whole. The minimum is included and the maximum
    // excluded: with 1000 and 5000, a latency of 1000 ns is in the range and one of 5000 ns is
    // not.
    Detail::SendThenKeep(
        *this, [&] { send<LatencyTrackerRequests::SetRange>(static_cast<long long>(minimum), static_cast<long long>(maximum)); },
        [&] {
            mImpl->rangeMinimum = minimum;
            mImpl->rangeMaximum = maximum;
        });
}

LatencyDistributionRange LatencyDistribution::RangeGet() const noexcept
{
    return LatencyDistributionRange(mImpl->rangeMinimum, mImpl->rangeMaximum);
}

int64_t LatencyDistribution::RangeMinimumGet() const noexcept
{
    return mImpl->rangeMinimum;
}

int64_t LatencyDistribution::RangeMaximumGet() const noexcept
{
    return mImpl->rangeMaximum;
}

int64_t LatencyDistribution::BucketWidthGet() const
{
    // The server chooses the width, so it is asked on each call and not kept beside the range.
    return send<LatencyTrackerRequests::GetBucketWidth>();
}

int LatencyDistribution::BucketCountGet() const
{
    return send<LatencyTrackerRequests::GetBucketCount>();
}

void LatencyDistribution::FrameTagSet(FrameTagTx& tag)
{
    // The tag is read again after each wait.
    const Detail::Engagement::Several reading{this, &tag};
    // Format, metrics and position are set one after the other with no rollback: if setting the
    // metrics throws, the new format is already set and the position is still the old one.
    SetTagFormat(tag.FormatGet()->GetPacketTagFormat());
    SetTagMetrics(tag.MetricsGet()->GetPacketTagMetrics());
    SetTagPosition(tag.PositionGet());
}

PV_TAGGED_RX_OPERATIONS(LatencyDistribution, LatencyTrackerRequests)

} // namespace API
