#pragma once

#include <cstdint>
#include <vector>

#include "LatencyResultCounters.h"
#include "MetaData.h"
#include "Result.h"

namespace API {

/// The counters of one latency distribution result (a snapshot or a history sample), as the
/// server last reported them: the basic latency counters (see LatencyResultCounters), the range
/// of the histogram and its bucket geometry, the packets below and above the range, and the
/// packets per bucket, held at whatever length the server sent them (not compared with the
/// bucket count). A getter throws PrivateExceptions::CounterUnavailable (naming the counter)
/// when the server did not send its counter. No getter blocks.
template <class Map>
class LatencyDistributionResultCounters : public LatencyResultCounters<Map, ResultLatencyDistribution>
{
public:
    using CounterId = typename Map::key_type;

    /// The histogram's range (ns): the minimum included, the maximum excluded.
    int64_t RangeMinimumGet() const override { return this->Read(CounterId::RangeMinimum); }
    int64_t RangeMaximumGet() const override { return this->Read(CounterId::RangeMaximum); }
    /// The width of one bucket (ns).
    int64_t BucketWidthGet() const override { return this->Read(CounterId::BucketWidth); }
    /// The number of buckets: the low 32 bits of the counter, sign kept.
    int64_t BucketCountGet() const override
    {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(this->Read(CounterId::BucketCount))));
    }
    int64_t PacketCountBelowMinimumGet() const override { return this->Read(CounterId::PacketCountBelowMinimum); }
    int64_t PacketCountAboveMaximumGet() const override { return this->Read(CounterId::PacketCountAboveMaximum); }
    /// A copy of the packets per bucket, in the server's bucket order. Does not throw but
    /// std::bad_alloc.
    std::vector<long long> PacketCountBucketsGet() const override { return mBuckets; }

protected:
    LatencyDistributionResultCounters() = default;

    /// The bucket counts themselves, for taking a reply. Do not block; do not throw.
    std::vector<long long>& Buckets() noexcept { return mBuckets; }

    /// Registers the latency attributes (see LatencyResultCounters), then
    /// "PacketCount.AboveMaximum" and "PacketCount.BelowMinimum", each read when asked for.
    /// Does not block; may throw std::bad_alloc.
    void RegisterDistributionAttributes(MetaData& node) const
    {
        this->RegisterLatencyAttributes(node);
        const LatencyDistributionResultCounters& self = *this;
        node.RegisterAttribute("PacketCount.AboveMaximum", [&self] { return self.PacketCountAboveMaximumGet(); });
        node.RegisterAttribute("PacketCount.BelowMinimum", [&self] { return self.PacketCountBelowMinimumGet(); });
    }

private:
    std::vector<long long> mBuckets;
};

} // namespace API
