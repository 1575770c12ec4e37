/*
 * Holds the latest counters and buckets of a latency tracker, fetched in one GetCounters request.
 * The constructor makes the first fetch, and later ones come from RefreshImpl() or from a batch
 * that refreshes several results together; AcceptResult() stores what came back. The getters then
 * read the stored values without asking the server. The snapshot has no server object of its own,
 * so its requests go out through the distribution it was made for.
 */
#include "LatencyDistributionResultSnapshot.h"

#include <typeinfo>

#include "Duration.h"
#include "LatencyDistribution.h"
#include "LatencyDistributionMobile.h"
#include "RefreshFunctions.h"

namespace API {

namespace LatencyTrackerRequests = Korvanta::Communication::Latency::Tracker;

// The same object is passed twice, once as the parent and once as the sender of requests, so that
// the shared constructor need not know which distribution class it serves.
LatencyDistributionResultSnapshot::LatencyDistributionResultSnapshot(LatencyDistribution& distribution)
    : LatencyDistributionResultSnapshot(distribution, distribution)
{
}

LatencyDistributionResultSnapshot::LatencyDistributionResultSnapshot(LatencyDistributionMobile& distribution)
    : LatencyDistributionResultSnapshot(distribution, distribution)
{
}

LatencyDistributionResultSnapshot::LatencyDistributionResultSnapshot(AbstractObject& parent,
                                                                     const Korvanta::RPC::RequestSender& distribution)
    : AbstractRefreshableResult(parent, "LatencyDistributionResult"), mDistribution(distribution)
{
    // Registered under the class's type so that snapshots can be refreshed as a group. This runs
    // for each snapshot built, with the same type and function every time.
    Detail::RegisterRefreshFunction(
        typeid(LatencyDistributionResultSnapshot),
        &RefreshableResultImpl<LatencyDistributionResultSnapshot, LatencyTrackerRequests::GetCounters>::RefreshObjects);
    // A snapshot thus holds a real reading as soon as it exists. If the request throws, the
    // constructor fails and no snapshot is made.
    RefreshImpl();
}

LatencyDistributionResultSnapshot::~LatencyDistributionResultSnapshot() = default;

bool LatencyDistributionResultSnapshot::Initialize()
{
    RegisterAttribute("Range.Minimum", [this] { return Duration(RangeMinimumGet()); });
    RegisterAttribute("Range.Maximum", [this] { return Duration(RangeMaximumGet()); });
    RegisterDistributionAttributes(*this);
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool LatencyDistributionResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void LatencyDistributionResultSnapshot::RefreshImpl()
{
    AcceptResult(mDistribution.send<LatencyTrackerRequests::GetCounters>());
}

int64_t LatencyDistributionResultSnapshot::PacketCountInvalidGet() const
{
    // A counter absent from the reply reads as 0 here and does not raise an error.
    return ReadOrZero(CounterId::PacketCountInvalid);
}

int64_t LatencyDistributionResultSnapshot::PacketCountBelowMinimumGet() const
{
    return ReadOrZero(CounterId::PacketCountBelowMinimum);
}

int64_t LatencyDistributionResultSnapshot::PacketCountAboveMaximumGet() const
{
    return ReadOrZero(CounterId::PacketCountAboveMaximum);
}

int64_t LatencyDistributionResultSnapshot::RefreshTimestampGet() const noexcept
{
    return mRefreshTimestamp;
}

void LatencyDistributionResultSnapshot::Clear() noexcept
{
    // Clears the local copy only. The tracker keeps counting, and the next refresh brings its
    // totals back.
    mRefreshTimestamp = 0;
    Counters().clear();
    Buckets().clear();
}

void LatencyDistributionResultSnapshot::AppendToBatch(Batch& batch)
{
    // The distribution is added, not the snapshot, because the tracker is the object the counters
    // request applies to.
    mDistribution.append_to(batch);
}

void LatencyDistributionResultSnapshot::AcceptResult(const Record& record)
{
    // The record may refer to this object's own bucket list, which is then left alone. Timestamp
    // and counters follow the buckets, so a failed bucket copy does not pair a new timestamp with
    // old counters.
    if (&record.bucketCounts != &Buckets())
        Buckets() = record.bucketCounts;
    mRefreshTimestamp = record.timestamp;
    Counters() = record.counters;
}

int64_t LatencyDistributionResultSnapshot::ReadOrZero(CounterId id) const noexcept
{
    const auto found = Counters().find(id);
    // This map's iterator gives the value itself, not a pair. An empty map, as after Clear(),
    // yields 0 for any id.
    return found == Counters().end() ? 0 : *found;
}

} // namespace API
