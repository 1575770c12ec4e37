/* Basic latency: the latency analysers of a port, their current counters, and the histories of
 * their counters with their samples. The port owns its analysers, an analyser its snapshot and
 * history, a history its samples; none of them has a constructor or a delete function here. An
 * object that its owner removes or drops is refused from then on. */

%{
#include "Latency.h"
#include "LatencyBasic.h"
#include "LatencyBasicResultData.h"
#include "LatencyBasicResultHistory.h"
#include "LatencyBasicResultSnapshot.h"
%}

/* The counter getters that snapshots and samples share, documented once per class. */
%define PV_LATENCY_COUNTER_DOCS(Class, Subject)
PV_DOC(Class::TimestampGet, "Returns when the server took the counters of the " Subject ".

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::TimestampFirstGet, "Returns when the first frame counted arrived; absent until a frame arrived.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::TimestampLastGet, "Returns when the last frame counted arrived; absent until a frame arrived.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::PacketCountGet, "Returns the number of frames received that match the filter.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::ByteCountGet, "Returns the number of bytes received in those frames.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::FramesizeMaximumGet, "Returns the size of the largest frame received; absent until a frame arrived.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::FramesizeMinimumGet, "Returns the size of the smallest frame received; absent until a frame arrived.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::PacketCountValidGet, "Returns the frames whose time-stamp tag the server could use: the frame count minus the
invalid ones.

:returns: the count (int).
:raises DomainError: when the server did not report either count.")
PV_DOC(Class::PacketCountInvalidGet, "Returns the frames whose time-stamp tag the server could not use.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::LatencyMinimumGet, "Returns the smallest latency measured.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::LatencyMaximumGet, "Returns the largest latency measured.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::LatencyAverageGet, "Returns the average latency.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::JitterGet, "Returns the jitter: the standard deviation of the latency.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
%enddef

PV_DOC(API::LatencyBasic::ResultClear, "Empties the analyser's snapshot and history held here (their objects stay), then sets the
server's counters to zero. Samples read before are gone.")
PV_DOC(API::LatencyBasic::ResultGet, "Returns the analyser's counters, fetched on the first call; later calls return the same object
without a request (refresh it to read newer values).

:returns: the snapshot (LatencyBasicResultSnapshot), owned by the analyser.

Example::

    latency = port.RxLatencyBasicAdd()
    result = latency.ResultGet()
    result.Refresh()
    print(result.LatencyAverageGet(), result.JitterGet())")
PV_DOC(API::LatencyBasic::ResultHistoryGet, "Returns the sampled counters of the analyser, fetched on the first call; later calls return the
same history object.

:returns: the history (LatencyBasicResultHistory), owned by the analyser.")
PV_DOC(API::LatencyBasic::FilterGet, "Returns the filter text last set; empty while none was set.

:returns: str.")
PV_DOC(API::LatencyBasic::FilterSet, "Sets the BPF filter of the frames the analyser counts (compiled by the server), then clears the
results as ResultClear does.

:param filter: the filter text.
:type filter: str
:raises ConfigError: when the server refuses the text; nothing changes then.")

PV_LATENCY_COUNTER_DOCS(API::LatencyBasicResultSnapshot, "snapshot")
PV_DOC(API::LatencyBasicResultSnapshot::IntervalDurationGet, "Returns the configured duration of the counters' interval.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::LatencyBasicResultSnapshot::RefreshTimestampGet, "Returns the server's time of the last refresh; 0 after a clear. Not the same as
``TimestampGet``.

:returns: nanoseconds since the epoch (int).")
PV_LATENCY_COUNTER_DOCS(API::LatencyBasicResultData, "sample")
PV_DOC(API::LatencyBasicResultData::IntervalDurationGet, "Returns the time the sample covers; when the server did not report it, the sampling interval
of the history.

:returns: nanoseconds (int).")

PV_TRANSMIT_HISTORY_DOCS(API::LatencyBasicResultHistory, "analyser")
PV_SAMPLE_TUPLE(API::LatencyBasicResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::LatencyBasicResultData, IntervalGet)

namespace API {

%nodefaultctor Latency;
%nodefaultdtor Latency;
class Latency : public API::TaggedRx
{
};

class LatencyBasicResultSnapshot;
class LatencyBasicResultHistory;

%nodefaultctor LatencyBasic;
%nodefaultdtor LatencyBasic;
class LatencyBasic : public API::Latency
{
public:
    void ResultClear();
    API::LatencyBasicResultSnapshot *ResultGet();
    API::LatencyBasicResultHistory *ResultHistoryGet();
    virtual std::string FilterGet() const;
    virtual void FilterSet(std::string const &filter);
};

%nodefaultctor LatencyBasicResultSnapshot;
%nodefaultdtor LatencyBasicResultSnapshot;
class LatencyBasicResultSnapshot : public API::AbstractRefreshableResult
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
    int64_t IntervalDurationGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor LatencyBasicResultData;
%nodefaultdtor LatencyBasicResultData;
class LatencyBasicResultData : public API::AbstractObject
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
    int64_t IntervalDurationGet() const;
};

%nodefaultctor LatencyBasicResultHistory;
%nodefaultdtor LatencyBasicResultHistory;
class LatencyBasicResultHistory : public API::AbstractRefreshableResult
{
public:
    void Clear();
    std::vector< API::LatencyBasicResultData * > CumulativeGet() const;
    API::LatencyBasicResultData *CumulativeGetByIndex(std::size_t index) const;
    size_t CumulativeLengthGet() const;
    int64_t SamplingIntervalDurationGet() const;
    int64_t SamplingBufferLengthGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    void SamplingBufferLengthSet(int64_t length);
    std::vector< API::LatencyBasicResultData * > IntervalGet() const;
    API::LatencyBasicResultData *IntervalGetByIndex(std::size_t index) const;
    size_t IntervalLengthGet() const;
    int64_t RefreshTimestampGet() const;
    API::LatencyBasicResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::LatencyBasicResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::LatencyBasicResultData *CumulativeLatestGet() const;
    API::LatencyBasicResultData *IntervalLatestGet() const;
};

} // namespace API
