/*
 * Holds one sample of a latency distribution's history, cumulative or interval, as a set of
 * counters and a bucket list, and shows them as attributes. The history's merge builds it from a
 * received sample or overwrites it through update().
 */
#include "LatencyDistributionResultData.h"

#include "Duration.h"

namespace API {

LatencyDistributionResultData::LatencyDistributionResultData(AbstractObject& history, const CounterSample& counters,
                                                             const std::vector<long long>& buckets,
                                                             ResultDataType type)
    : AbstractObject(history, "LatencyDistributionResult"), mType(type)
{
    Counters() = counters;
    Buckets() = buckets;
    // The base constructor was given the history as parent; this takes the sample out of the
    // history's children again, so its lifetime rests with the sample list that had it built.
    history.UnregisterChild(this);
}

LatencyDistributionResultData::~LatencyDistributionResultData() = default;

bool LatencyDistributionResultData::Initialize()
{
    const ResultDataType type = mType;
    // The type is captured by value, whereas the attributes below that capture this read the
    // sample when asked and so follow update().
    RegisterAttribute("Snapshot.Type", [type] { return type; });
    RegisterLatencyAttributes(*this);
    RegisterAttribute("Interval.Duration", [this] { return Duration(IntervalDurationGet()); });
    RegisterAttribute("PacketCount.AboveMaximum", [this] { return PacketCountAboveMaximumGet(); });
    RegisterAttribute("PacketCount.BelowMinimum", [this] { return PacketCountBelowMinimumGet(); });
    return AbstractObject::Initialize();
}

bool LatencyDistributionResultData::Finalize()
{
    return AbstractObject::Finalize();
}

int64_t LatencyDistributionResultData::IntervalDurationGet() const
{
    return Read(CounterId::IntervalDuration);
}

void LatencyDistributionResultData::update(const CounterSample& counters, const std::vector<long long>& buckets)
{
    // A caller may pass this object's own bucket list, which then need not be copied onto itself.
    // The counters come last, so they stay as they were if copying the buckets throws.
    if (&buckets != &Buckets())
        Buckets() = buckets;
    Counters() = counters;
}

} // namespace API
