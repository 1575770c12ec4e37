/*
 * Keeps the cumulative and interval samples of a latency distribution and merges each history
 * reply into them. The shared history template does the requesting and calls AcceptResult(), which
 * is specialised here because a latency sample comes in two parts: a counter map and a separate
 * bucket list. Both parts are matched by position and then updated in place or added as new sample
 * objects. The completed getters return the same lists without their newest entry.
 */
#include "LatencyDistributionResultHistory.h"

#include "Exception.h"
#include "LatencyDistribution.h"
#include "LatencyDistributionMobile.h"
#include "LatencyTrackerRequests.h"
#include "TransmitResultHistoryImpl.h"

namespace API {

namespace Detail {

/// The sampling settings of a latency distribution's history.
struct LatencyDistributionHistoryRequests {
    using GetIntervalDuration = Korvanta::Communication::Latency::Tracker::GetIntervalDuration;
    using SetIntervalDuration = Korvanta::Communication::Latency::Tracker::SetIntervalDuration;
    using GetIntervalBufferLength = Korvanta::Communication::Latency::Tracker::GetIntervalBufferLength;
    using SetIntervalBufferLength = Korvanta::Communication::Latency::Tracker::SetIntervalBufferLength;
    /// Any value held, -1 included, is kept: it is never asked again.
    static constexpr bool minusOneIsNoValue = false;
};

namespace {

using TrackerCounterSample = Korvanta::Communication::Latency::Tracker::CounterSample;
using TrackerCounterId = TrackerCounterSample::key_type;

/// Merges received maps, each with the bucket list at its position, into one list.
void MergeDistributionSamples(AbstractObject& history, ResultSampleList<LatencyDistributionResultData>& list,
                              const std::vector<TrackerCounterSample>& samples,
                              const std::vector<std::vector<long long>>& buckets, ResultDataType type)
{
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TrackerCounterSample& counters = samples[i];
        // The lists run in parallel, and at() throws std::out_of_range when there are fewer bucket
        // lists than samples. With three samples and two lists, the first two are merged and stay
        // so, and the third throws. Surplus bucket lists are ignored.
        const std::vector<long long>& counts = buckets.at(i);
        int64_t time = 0;
        // The time only serves to compare with samples already held. An empty list has none, so
        // its first sample is accepted with time 0 even without a Timestamp counter; once the list
        // holds something, a missing Timestamp is an error.
        if (list.LengthGet() != 0) {
            const auto found = counters.find(TrackerCounterId::Timestamp);
            if (found == counters.end())
                throw PrivateExceptions::CounterUnavailable(TrackerCounterId::Timestamp);
            time = *found;
        }
        // The list gets both ways of taking the sample in and picks one by the time. Updating
        // writes into the object already held, so pointers to it handed out earlier show the new
        // values.
        list.Merge(
            time, [&counters, &counts](LatencyDistributionResultData& held) { held.update(counters, counts); },
            [&history, &counters, &counts, type] {
                return new LatencyDistributionResultData(history, counters, counts, type);
            });
    }
}

/// The samples without the newest one.
std::vector<LatencyDistributionResultData*> WithoutNewest(std::vector<LatencyDistributionResultData*> samples)
{
    // Calling pop_back() on an empty vector is undefined, hence the test. Three samples give the
    // first two, and a single sample gives an empty list.
    if (!samples.empty())
        samples.pop_back();
    return samples;
}

} // namespace
} // namespace Detail

// This specialisation has to stand before the explicit instantiation below, which would otherwise
// instantiate the template's general AcceptResult().
template <>
void LatencyDistributionHistoryBase::AcceptResult(const Record& record)
{
    RefreshTimestampSet(record.timestamp);
    // Cumulative samples are merged first; if that throws, the interval samples are left as they
    // were.
    Detail::MergeDistributionSamples(*this, CumulativeSamples(), record.cumulativeSamples,
                                     record.cumulativeBucketCounts, ResultDataType::Cumulative);
    Detail::MergeDistributionSamples(*this, IntervalSamples(), record.intervalSamples, record.intervalBucketCounts,
                                     ResultDataType::Interval);
}

// Generates the template's members in this one place, for the class and the requests named here.
template class TransmitResultHistory<LatencyDistributionResultHistory, LatencyDistribution,
                                     LatencyDistributionResultData,
                                     Korvanta::Communication::Latency::Tracker::GetHistoryCounters,
                                     Detail::LatencyDistributionHistoryRequests>;

LatencyDistributionResultHistory::LatencyDistributionResultHistory(LatencyDistribution& distribution)
    : TransmitResultHistory(distribution, "LatencyDistributionResultHistory")
{
}

// The template is instantiated for LatencyDistribution, which this class is not, so the mobile
// distribution is passed twice to fill two separate parameters.
LatencyDistributionResultHistory::LatencyDistributionResultHistory(LatencyDistributionMobile& distribution)
    : TransmitResultHistory(distribution, distribution, "LatencyDistributionResultHistory")
{
}

std::vector<LatencyDistributionResultData*> LatencyDistributionResultHistory::CumulativeCompletedGet() const
{
    // The newest sample is dropped from the returned vector only; the history itself still holds
    // it.
    return Detail::WithoutNewest(CumulativeGet());
}

std::vector<LatencyDistributionResultData*> LatencyDistributionResultHistory::IntervalCompletedGet() const
{
    return Detail::WithoutNewest(IntervalGet());
}

} // namespace API
