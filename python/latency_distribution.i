/* Latency distributions: the latency histograms of a port, their counters with the packets per
 * bucket, and the histories of them with their samples. The port owns its distributions, a
 * distribution its snapshot and history, a history its samples; none of them has a constructor
 * or a delete function here. An object that its owner removes or drops is refused from then on:
 * a distribution drops its snapshot at the next ResultGet. */

%{
#include "LatencyDistribution.h"
#include "LatencyDistributionResultData.h"
#include "LatencyDistributionResultHistory.h"
#include "LatencyDistributionResultSnapshot.h"
%}

/* The histogram getters that snapshots and samples share, documented once per class. */
%define PV_LATENCY_DISTRIBUTION_DOCS(Class, Subject)
PV_LATENCY_COUNTER_DOCS(Class, Subject)
PV_DOC(Class::RangeMinimumGet, "Returns the lower bound of the histogram's range, included.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::RangeMaximumGet, "Returns the upper bound of the histogram's range, excluded.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::BucketWidthGet, "Returns the width of one bucket.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::BucketCountGet, "Returns the number of buckets the range is divided into.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::PacketCountBelowMinimumGet, "Returns the frames whose latency lay below the range.

:returns: the count (int).")
PV_DOC(Class::PacketCountAboveMaximumGet, "Returns the frames whose latency lay at or above the range's maximum.

:returns: the count (int).")
PV_DOC(Class::PacketCountBucketsGet, "Returns the frames counted per bucket, in the server's bucket order, as many as the server
sent.

:returns: a copy (Int64List); changing it changes nothing here.")
%enddef

PV_DOC(API::LatencyDistribution::ResultGet, "Returns a new snapshot of the distribution's counters, fetched now. The snapshot returned by
the call before is deleted: a proxy of it is refused from then on. Refresh the snapshot held to
read newer counters without a new object.

:returns: the snapshot (LatencyDistributionResultSnapshot), owned by the distribution.

Example::

    distribution = port.RxLatencyDistributionAdd()
    result = distribution.ResultGet()
    print(result.PacketCountBucketsGet())")
PV_DOC(API::LatencyDistribution::ResultHistoryGet, "Returns the sampled counters of the distribution, fetched on the first call; later calls
return the same history object.

:returns: the history (LatencyDistributionResultHistory), owned by the distribution.")
PV_DOC(API::LatencyDistribution::BucketCountGet, "Returns the number of buckets the server divides the range into; asked on every call.

:returns: the count (int).")
PV_DOC(API::LatencyDistribution::BucketWidthGet, "Returns the width of one bucket; asked on every call.

:returns: nanoseconds (int).")
PV_DOC(API::LatencyDistribution::RangeMinimumGet, "Returns the lower bound of the range, included; held here.

:returns: nanoseconds (int).")
PV_DOC(API::LatencyDistribution::RangeMaximumGet, "Returns the upper bound of the range, excluded; held here.

:returns: nanoseconds (int).")
PV_DOC(API::LatencyDistribution::RangeSet, "Sets the range of the histogram; the server chooses the buckets for it.

:param minimum: the lower bound in nanoseconds, included.
:type minimum: int
:param maximum: the upper bound in nanoseconds, excluded.
:type maximum: int
:raises ConfigError: when the server refuses the range; the range held stays.")
PV_DOC(API::LatencyDistribution::RangeGet, "Returns the range held here.

:returns: the range (Int64Pair: first the minimum, second the maximum, in nanoseconds).")
PV_DOC(API::LatencyDistribution::ResultClear, "Sets the server's counters and buckets to zero. The snapshot and history held keep their values
until they are refreshed.")
PV_DOC(API::LatencyDistribution::FilterSet, "Sets the BPF filter of the frames the distribution counts (compiled by the server). The results
are left as they are.

:param filter: the filter text.
:type filter: str
:raises ConfigError: when the server refuses the text; nothing changes then.")
PV_DOC(API::LatencyDistribution::FilterGet, "Returns the filter text last set; empty while none was set.

:returns: str.")
PV_DOC(API::LatencyDistribution::FrameTagSet, "Sends a transmit tag's format, metrics and position to the distribution, whatever the tag's
kind.

:param tag: the transmit tag.
:type tag: FrameTagTx")

PV_LATENCY_DISTRIBUTION_DOCS(API::LatencyDistributionResultSnapshot, "snapshot")
PV_DOC(API::LatencyDistributionResultSnapshot::RefreshTimestampGet, "Returns the server's time of the last refresh. Not the same as ``TimestampGet``.

:returns: nanoseconds since the epoch (int).")
PV_LATENCY_DISTRIBUTION_DOCS(API::LatencyDistributionResultData, "sample")
PV_DOC(API::LatencyDistributionResultData::IntervalDurationGet, "Returns the time the sample covers, as the server reported it.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")

PV_TRANSMIT_HISTORY_DOCS(API::LatencyDistributionResultHistory, "distribution")
PV_SAMPLE_TUPLE(API::LatencyDistributionResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::LatencyDistributionResultData, IntervalGet)
PV_SAMPLE_TUPLE(API::LatencyDistributionResultData, CumulativeCompletedGet)
PV_SAMPLE_TUPLE(API::LatencyDistributionResultData, IntervalCompletedGet)

namespace API {

class FrameTagTx;
class LatencyDistributionResultSnapshot;
class LatencyDistributionResultHistory;

%nodefaultctor LatencyDistribution;
%nodefaultdtor LatencyDistribution;
class LatencyDistribution : public API::Latency
{
public:
    API::LatencyDistributionResultSnapshot *ResultGet();
    API::LatencyDistributionResultHistory *ResultHistoryGet();
    int BucketCountGet() const;
    int64_t BucketWidthGet() const;
    int64_t RangeMinimumGet() const;
    int64_t RangeMaximumGet() const;
    void RangeSet(int64_t minimum, int64_t maximum);
    std::pair< long long, long long > RangeGet() const;
    void ResultClear();
    virtual void FilterSet(std::string const &filter);
    virtual std::string FilterGet() const;
    virtual void FrameTagSet(API::FrameTagTx &tag);
};

%nodefaultctor LatencyDistributionResultSnapshot;
%nodefaultdtor LatencyDistributionResultSnapshot;
class LatencyDistributionResultSnapshot : public API::AbstractRefreshableResult
{
public:
    virtual int64_t TimestampGet() const;
    virtual int64_t TimestampFirstGet() const;
    virtual int64_t TimestampLastGet() const;
    virtual int64_t PacketCountGet() const;
    virtual int64_t ByteCountGet() const;
    virtual int FramesizeMaximumGet() const;
    virtual int FramesizeMinimumGet() const;
    virtual int64_t PacketCountValidGet() const;
    virtual int64_t PacketCountInvalidGet() const;
    virtual int64_t LatencyMinimumGet() const;
    virtual int64_t LatencyMaximumGet() const;
    virtual int64_t LatencyAverageGet() const;
    virtual int64_t JitterGet() const;
    virtual int64_t RangeMinimumGet() const;
    virtual int64_t RangeMaximumGet() const;
    virtual int64_t BucketWidthGet() const;
    virtual int BucketCountGet() const;
    virtual int64_t PacketCountBelowMinimumGet() const;
    virtual int64_t PacketCountAboveMaximumGet() const;
    virtual std::vector< int64 > PacketCountBucketsGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor LatencyDistributionResultData;
%nodefaultdtor LatencyDistributionResultData;
class LatencyDistributionResultData : public API::AbstractObject
{
public:
    virtual int64_t TimestampGet() const;
    virtual int64_t TimestampFirstGet() const;
    virtual int64_t TimestampLastGet() const;
    virtual int64_t PacketCountGet() const;
    virtual int64_t ByteCountGet() const;
    virtual int FramesizeMaximumGet() const;
    virtual int FramesizeMinimumGet() const;
    virtual int64_t PacketCountValidGet() const;
    virtual int64_t PacketCountInvalidGet() const;
    virtual int64_t LatencyMinimumGet() const;
    virtual int64_t LatencyMaximumGet() const;
    virtual int64_t LatencyAverageGet() const;
    virtual int64_t JitterGet() const;
    virtual int64_t RangeMinimumGet() const;
    virtual int64_t RangeMaximumGet() const;
    virtual int64_t BucketWidthGet() const;
    virtual int BucketCountGet() const;
    virtual int64_t PacketCountBelowMinimumGet() const;
    virtual int64_t PacketCountAboveMaximumGet() const;
    virtual std::vector< int64 > PacketCountBucketsGet() const;
    int64_t IntervalDurationGet() const;
};

%nodefaultctor LatencyDistributionResultHistory;
%nodefaultdtor LatencyDistributionResultHistory;
class LatencyDistributionResultHistory : public API::AbstractRefreshableResult
{
public:
    void Clear();
    std::vector< API::LatencyDistributionResultData * > IntervalCompletedGet() const;
    std::vector< API::LatencyDistributionResultData * > CumulativeCompletedGet() const;
    std::vector< API::LatencyDistributionResultData * > CumulativeGet() const;
    API::LatencyDistributionResultData *CumulativeGetByIndex(std::size_t index) const;
    size_t CumulativeLengthGet() const;
    API::LatencyDistributionResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::LatencyDistributionResultData *CumulativeLatestGet() const;
    std::vector< API::LatencyDistributionResultData * > IntervalGet() const;
    API::LatencyDistributionResultData *IntervalGetByIndex(std::size_t index) const;
    size_t IntervalLengthGet() const;
    API::LatencyDistributionResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::LatencyDistributionResultData *IntervalLatestGet() const;
    int64_t SamplingIntervalDurationGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t SamplingBufferLengthGet() const;
    void SamplingBufferLengthSet(int64_t length);
    int64_t RefreshTimestampGet() const;
};

} // namespace API
