/*
 * Holds how many packets a size distribution counted per frame size, with the counts below and
 * above its range, as of one refresh. Construction fetches the first record through the
 * distribution, and AcceptResult() replaces everything held by the record it is given. Per-size
 * counts live in a map of their own, the other counters in the base's sample.
 */
#include "TriggerSizeDistributionResultSnapshot.h"

#include <typeinfo>

#include "Duration.h"
#include "RefreshFunctions.h"
#include "TriggerSizeDistribution.h"

namespace API {

TriggerSizeDistributionResultSnapshot::TriggerSizeDistributionResultSnapshot(TriggerSizeDistribution& distribution)
    : AbstractRefreshableResult(distribution, "TriggerSizeDistributionResult"), mDistribution(distribution)
{
    Detail::RegisterRefreshFunction(typeid(TriggerSizeDistributionResultSnapshot),
                                    &RefreshableResultImpl<TriggerSizeDistributionResultSnapshot, Request>::RefreshObjects);
    RefreshImpl();
}

TriggerSizeDistributionResultSnapshot::~TriggerSizeDistributionResultSnapshot() = default;

bool TriggerSizeDistributionResultSnapshot::Initialize()
{
    RegisterCounterAttributes(*this);
    RegisterAttribute("PacketCount.BelowMinimum", [this] { return PacketCountBelowMinimumGet(); });
    RegisterAttribute("PacketCount.AboveMaximum", [this] { return PacketCountAboveMaximumGet(); });
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool TriggerSizeDistributionResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void TriggerSizeDistributionResultSnapshot::RefreshImpl()
{
    AcceptResult(mDistribution.send<Request>());
}

// A size with no entry counts as 0, so an unseen size and a cleared result look alike. With
// entries 64:10 and 128:5, size 64 gives 10 and size 100 gives 0.
int64_t TriggerSizeDistributionResultSnapshot::PacketCountGet(int32_t size) const noexcept
{
    const auto found = mPacketsPerSize.find(size);
    if (found == mPacketsPerSize.end())
        return 0;
    return found->second;
}

int64_t TriggerSizeDistributionResultSnapshot::PacketCountBelowMinimumGet() const
{
    return Read(CounterId::PacketCountBelowMinimum);
}

int64_t TriggerSizeDistributionResultSnapshot::PacketCountAboveMaximumGet() const
{
    return Read(CounterId::PacketCountAboveMaximum);
}

int64_t TriggerSizeDistributionResultSnapshot::RefreshTimestampGet() const noexcept
{
    return mRefreshTimestamp;
}

// Works on local data alone, unlike the basic trigger's snapshot, which may need its history's
// interval.
void TriggerSizeDistributionResultSnapshot::Clear() noexcept
{
    mRefreshTimestamp = 0;
    Counters().clear();
    mPacketsPerSize.clear();
}

void TriggerSizeDistributionResultSnapshot::AppendToBatch(Batch& batch)
{
    mDistribution.append_to(batch);
}

void TriggerSizeDistributionResultSnapshot::AcceptResult(const Record& record)
{
    // Copying can run out of memory, so it is done before a member changes. The swap then drops
    // sizes missing from the new record instead of merging them.
    std::map<int32_t, int64_t> sizes(record.packetsPerFrameSize.begin(), record.packetsPerFrameSize.end());
    mRefreshTimestamp = record.timestamp;
    Counters() = record.counters;
    mPacketsPerSize.swap(sizes);
}

} // namespace API
