/* Triggers: the receive objects that count the frames passing their filter. A basic trigger keeps
 * cumulative counters (its snapshot) and sampled ones (its history, whose samples it owns); a
 * frame-size distribution counts per frame size too and has no history. The port makes and
 * removes triggers; none of these classes has a constructor or a delete function here. An object
 * that its owner drops (a removed trigger, the samples a history lets go) is refused from then on. */

%{
#include "Trigger.h"
#include "TriggerBasic.h"
#include "TriggerBasicResultData.h"
#include "TriggerBasicResultHistory.h"
#include "TriggerBasicResultSnapshot.h"
#include "TriggerSizeDistribution.h"
#include "TriggerSizeDistributionResultSnapshot.h"
%}

/* The counter getters that receive snapshots and samples share, documented once per class. */
%define PV_TRIGGER_COUNTER_DOCS(Class, Subject)
PV_DOC(Class::TimestampGet, "Returns when the server took the counters of the " Subject ".

:returns: nanoseconds since the epoch (int).")
PV_DOC(Class::TimestampFirstGet, "Returns when the first frame counted arrived.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when no frame was received.")
PV_DOC(Class::TimestampLastGet, "Returns when the last frame counted arrived.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when no frame was received.")
PV_DOC(Class::ByteCountGet, "Returns the number of bytes received.

:returns: bytes (int).")
PV_DOC(Class::FramesizeMaximumGet, "Returns the size of the largest frame received.

:returns: bytes (int).")
PV_DOC(Class::FramesizeMinimumGet, "Returns the size of the smallest frame received.

:returns: bytes (int).")
%enddef

PV_TRIGGER_COUNTER_DOCS(API::TriggerBasicResultSnapshot, "snapshot")
PV_DOC(API::TriggerBasicResultSnapshot::PacketCountGet, "Returns the number of frames received.

:returns: frames (int).
:raises DomainError: when the snapshot was emptied (by a new filter or a clear) and not refreshed since.")
PV_DOC(API::TriggerBasicResultSnapshot::IntervalDurationGet, "Returns the configured duration of the result interval; when the server did not report it,
the sampling interval of the trigger's history.

:returns: nanoseconds (int).")
PV_DOC(API::TriggerBasicResultSnapshot::RefreshTimestampGet, "Returns the server's time of the last refresh; not the same as ``TimestampGet``; 0 after a clear.

:returns: nanoseconds since the epoch (int).")

PV_TRIGGER_COUNTER_DOCS(API::TriggerBasicResultData, "sample")
PV_DOC(API::TriggerBasicResultData::PacketCountGet, "Returns the number of frames received.

:returns: frames (int).")
PV_DOC(API::TriggerBasicResultData::IntervalDurationGet, "Returns the time the sample covers; when the server did not report it, the sampling interval
of the history.

:returns: nanoseconds (int).")

PV_TRIGGER_COUNTER_DOCS(API::TriggerSizeDistributionResultSnapshot, "snapshot")
PV_DOC(API::TriggerSizeDistributionResultSnapshot::PacketCountGet, "Without a size, returns the number of frames received; with a size, the number of frames of
exactly that size (0 for a size no frame had).

:param size: optional, the frame size in bytes.
:type size: int
:returns: frames (int).")
PV_DOC(API::TriggerSizeDistributionResultSnapshot::PacketCountBelowMinimumGet, "Returns the number of frames smaller than the distribution's range.

:returns: frames (int).")
PV_DOC(API::TriggerSizeDistributionResultSnapshot::PacketCountAboveMaximumGet, "Returns the number of frames larger than the distribution's range.

:returns: frames (int).")
PV_DOC(API::TriggerSizeDistributionResultSnapshot::RefreshTimestampGet, "Returns the server's time of the last refresh; 0 after a clear.

:returns: nanoseconds since the epoch (int).")

PV_DOC(API::TriggerBasic::ResultGet, "Returns the trigger's cumulative counters at their last refresh, fetching them on the first call.
Every call returns the same snapshot; refresh it to read newer counters.

:returns: the snapshot (TriggerBasicResultSnapshot), owned by the trigger.

Example::

    snapshot = trigger.ResultGet()
    snapshot.Refresh()
    print(snapshot.PacketCountGet())")
PV_DOC(API::TriggerBasic::ResultHistoryGet, "Returns the trigger's sampled counters, fetching them on the first call. Every call returns the
same history.

:returns: the history (TriggerBasicResultHistory), owned by the trigger.")
PV_DOC(API::TriggerBasic::FilterSet, "Sets the filter that received frames must match to be counted, then clears the results: the
snapshot and the history held are emptied and the server's counters zeroed. Blocks until the
server has answered.

:param filter: the filter text, compiled by the server.
:type filter: str
:raises ConfigError: for a filter the server does not take (the filter in force stays).")
PV_DOC(API::TriggerBasic::FilterGet, "Returns the filter in force; empty until one is set.

:returns: str.")
PV_DOC(API::TriggerBasic::ResultClear, "Zeroes the trigger's counters: empties the history and the snapshot held, then clears the
server's counters. Samples read before are gone.")

PV_DOC(API::TriggerSizeDistribution::ResultGet, "Returns the distribution's counters and per-size counts at their last refresh, fetching them
on the first call. Every call returns the same snapshot; the distribution has no history.

:returns: the snapshot (TriggerSizeDistributionResultSnapshot), owned by the distribution.")
PV_DOC(API::TriggerSizeDistribution::ResultClear, "Zeroes the server's counters, then empties the snapshot held.")
PV_DOC(API::TriggerSizeDistribution::FilterSet, "Sets the filter that received frames must match to be counted. The snapshot keeps its values
until its next refresh. Blocks until the server has answered.

:param filter: the filter text, compiled by the server.
:type filter: str
:raises ConfigError: for a filter the server does not take (the filter in force stays).")
PV_DOC(API::TriggerSizeDistribution::FilterGet, "Returns the filter in force; empty until one is set.

:returns: str.")

PV_TRANSMIT_HISTORY_DOCS(API::TriggerBasicResultHistory, "trigger")
PV_SAMPLE_TUPLE(API::TriggerBasicResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::TriggerBasicResultData, IntervalGet)

namespace API {

%nodefaultctor Trigger;
%nodefaultdtor Trigger;
class Trigger : public API::Rx
{
};

class TriggerBasicResultHistory;
class TriggerBasicResultSnapshot;
class TriggerSizeDistributionResultSnapshot;

%nodefaultctor TriggerBasic;
%nodefaultdtor TriggerBasic;
class TriggerBasic : public API::Trigger
{
public:
    API::TriggerBasicResultSnapshot *ResultGet();
    API::TriggerBasicResultHistory *ResultHistoryGet();
    virtual void FilterSet(std::string const &filter);
    virtual std::string FilterGet() const;
    void ResultClear();
};

%nodefaultctor TriggerBasicResultSnapshot;
%nodefaultdtor TriggerBasicResultSnapshot;
class TriggerBasicResultSnapshot : public API::AbstractRefreshableResult
{
public:
    virtual int64_t TimestampGet() const;
    virtual int64_t TimestampFirstGet() const;
    virtual int64_t TimestampLastGet() const;
    virtual int64_t PacketCountGet() const;
    virtual int64_t ByteCountGet() const;
    virtual int FramesizeMaximumGet() const;
    virtual int FramesizeMinimumGet() const;
    int64_t IntervalDurationGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor TriggerBasicResultData;
%nodefaultdtor TriggerBasicResultData;
class TriggerBasicResultData : public API::AbstractObject
{
public:
    virtual int64_t TimestampGet() const;
    virtual int64_t TimestampFirstGet() const;
    virtual int64_t TimestampLastGet() const;
    virtual int64_t PacketCountGet() const;
    virtual int64_t ByteCountGet() const;
    virtual int FramesizeMaximumGet() const;
    virtual int FramesizeMinimumGet() const;
    int64_t IntervalDurationGet() const;
    API::ResultDataType TypeGet() const;
};

%nodefaultctor TriggerBasicResultHistory;
%nodefaultdtor TriggerBasicResultHistory;
class TriggerBasicResultHistory : public API::AbstractRefreshableResult
{
public:
    void Clear();
    std::vector< API::TriggerBasicResultData * > CumulativeGet() const;
    API::TriggerBasicResultData *CumulativeGetByIndex(std::size_t index) const;
    std::size_t CumulativeLengthGet() const;
    int64_t SamplingBufferLengthGet() const;
    int64_t SamplingIntervalDurationGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    void SamplingBufferLengthSet(int64_t length);
    std::vector< API::TriggerBasicResultData * > IntervalGet() const;
    API::TriggerBasicResultData *IntervalGetByIndex(std::size_t index) const;
    std::size_t IntervalLengthGet() const;
    int64_t RefreshTimestampGet() const;
    API::TriggerBasicResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::TriggerBasicResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::TriggerBasicResultData *CumulativeLatestGet() const;
    API::TriggerBasicResultData *IntervalLatestGet() const;
};

%nodefaultctor TriggerSizeDistribution;
%nodefaultdtor TriggerSizeDistribution;
class TriggerSizeDistribution : public API::Trigger
{
public:
    API::TriggerSizeDistributionResultSnapshot *ResultGet();
    void ResultClear();
    virtual void FilterSet(std::string const &filter);
    virtual std::string FilterGet() const;
};

%nodefaultctor TriggerSizeDistributionResultSnapshot;
%nodefaultdtor TriggerSizeDistributionResultSnapshot;
class TriggerSizeDistributionResultSnapshot : public API::AbstractRefreshableResult
{
public:
    virtual int64_t TimestampGet() const;
    virtual int64_t TimestampFirstGet() const;
    virtual int64_t TimestampLastGet() const;
    virtual int64_t ByteCountGet() const;
    virtual int FramesizeMaximumGet() const;
    virtual int FramesizeMinimumGet() const;
    virtual int64_t PacketCountGet() const;
    virtual int64_t PacketCountGet(int32_t size) const;
    virtual int64_t PacketCountBelowMinimumGet() const;
    virtual int64_t PacketCountAboveMaximumGet() const;
    int64_t RefreshTimestampGet() const;
};

} // namespace API
