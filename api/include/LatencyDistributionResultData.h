#pragma once

#include <cstdint>
#include <vector>

#include "AbstractObject.h"
#include "LatencyDistributionResultCounters.h"
#include "Proxy.h"
#include "ResultDataType.h"
#include "ResultRecords.h"

namespace API {

/// One sample of a latency distribution history: a copy of one counter map and of its bucket
/// counts as the server sent them (see LatencyDistributionResultCounters), cumulative or of one
/// interval. Owned by its LatencyDistributionResultHistory, though not listed among its children
/// (the history's description and refresh do not visit it). Sends nothing of its own. Used from
/// the interpreter's threads, one call at a time.
class LatencyDistributionResultData
    : public AbstractObject,
      public LatencyDistributionResultCounters<Korvanta::Communication::Latency::Tracker::CounterSample>,
      public proxy::Proxiable<LatencyDistributionResultData>
{
public:
    using CounterSample = Korvanta::Communication::Latency::Tracker::CounterSample;

    /// A sample of the kind with copies of the counters and bucket counts, under the history.
    /// Does not block; may throw std::bad_alloc.
    LatencyDistributionResultData(AbstractObject& history, const CounterSample& counters,
                                  const std::vector<long long>& buckets, ResultDataType type);
    ~LatencyDistributionResultData() override;

    /// Registers "Snapshot.Type", the counters' attributes and "Interval.Duration". Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// The duration of the sample's interval (ns), as the server reported it; there is no
    /// fallback. Does not block; throws PrivateExceptions::CounterUnavailable when the sample
    /// lacks it.
    int64_t IntervalDurationGet() const;

    /// Replaces every counter and every bucket count by those given (the kind stays). Does not
    /// block; may throw std::bad_alloc (nothing changes then).
    void update(const CounterSample& counters, const std::vector<long long>& buckets);

private:
    ResultDataType mType;
};

} // namespace API
