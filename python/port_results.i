/* The receive counters of a port: the snapshot (the counters at the last refresh), the history
 * (the samples the server took at its sampling interval, as a cumulative and an interval list),
 * one sample, and the counters of one cast kind. The port owns its snapshot and history, the
 * history its samples, and the snapshot and each sample their three counter sets; none of them
 * has a constructor or a delete function here. A counter set or sample that its owner replaces or
 * drops is refused from then on. */

%{
#include "PacketvanePortResultData.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvanePortResultRxData.h"
#include "PacketvanePortResultSnapshot.h"
%}

/* Counter sets. */
PV_DOC(API::PacketvanePortResultRxData::TimestampFirstGet, "Returns when the first frame counted was received.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultRxData::TimestampLastGet, "Returns when the last frame counted was received.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultRxData::TimestampGet, "Returns when the server took the counters.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultRxData::PacketCountGet, "Returns the number of frames received.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultRxData::ByteCountGet, "Returns the number of bytes received, without the frame check sequences.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultRxData::ByteCountWithCRCGet, "Returns the number of bytes received with 4 bytes of frame check sequence per frame: the byte
count plus 4 times the frame count.

:returns: the count (int).
:raises DomainError: when the server did not report the byte or the frame count.

Example::

    rx = port.ResultGet().RxAllGet()
    rx.ByteCountWithCRCGet() == rx.ByteCountGet() + 4 * rx.PacketCountGet()   # True")
PV_DOC(API::PacketvanePortResultRxData::FramesizeMinimumGet, "Returns the size of the smallest frame received.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultRxData::FramesizeMaximumGet, "Returns the size of the largest frame received.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultRxData::IntervalDurationGet, "Returns the time the counters cover.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")

/* History samples. */
PV_DOC(API::PacketvanePortResultData::RxUnicastGet, "Returns the sample's counters of unicast frames.

:returns: the counters (PacketvanePortResultRxData), owned by the sample.")
PV_DOC(API::PacketvanePortResultData::RxBroadcastGet, "Returns the sample's counters of broadcast frames.

:returns: the counters (PacketvanePortResultRxData), owned by the sample.")
PV_DOC(API::PacketvanePortResultData::RxAllGet, "Returns the sample's counters of all frames, unicast and broadcast together.

:returns: the counters (PacketvanePortResultRxData), owned by the sample.")
PV_DOC(API::PacketvanePortResultData::TimestampGet, "Returns when the server took the sample.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultData::IntervalDurationGet, "Returns the time the sample covers.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")

/* The snapshot. */
PV_DOC(API::PacketvanePortResultSnapshot::Clear, "Empties the snapshot held locally: the refresh timestamp becomes 0 and the three counter sets
are replaced by empty ones until the next refresh. Counter sets read before are gone. Sends
nothing.")
PV_DOC(API::PacketvanePortResultSnapshot::RxUnicastGet, "Returns the counters of unicast frames; a refresh updates them in place.

:returns: the counters (PacketvanePortResultRxData), owned by the snapshot.")
PV_DOC(API::PacketvanePortResultSnapshot::RxBroadcastGet, "Returns the counters of broadcast frames; a refresh updates them in place.

:returns: the counters (PacketvanePortResultRxData), owned by the snapshot.")
PV_DOC(API::PacketvanePortResultSnapshot::RxAllGet, "Returns the counters of all frames, unicast and broadcast together; a refresh updates them in
place.

:returns: the counters (PacketvanePortResultRxData), owned by the snapshot.

Example::

    result = port.ResultGet()
    result.Refresh()
    print(result.RxAllGet().PacketCountGet())")
PV_DOC(API::PacketvanePortResultSnapshot::TimestampGet, "Returns when the server took the counters (those of the unicast frames).

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultSnapshot::IntervalDurationGet, "Returns the time the counters cover (those of the unicast frames).

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(API::PacketvanePortResultSnapshot::RefreshTimestampGet, "Returns the server's time of the last refresh; 0 after ``Clear``.

:returns: nanoseconds since the epoch (int).")

/* The history. */
PV_DOC(API::PacketvanePortResultHistory::Clear, "Drops every sample held locally, of both lists. Samples read before are gone. Sends nothing.")
PV_DOC(API::PacketvanePortResultHistory::SamplingIntervalDurationGet, "Returns the interval at which the server samples the counters; asked on every call.

:returns: nanoseconds (int).")
PV_DOC(API::PacketvanePortResultHistory::SamplingIntervalDurationSet, "Sets the interval at which the server samples the counters. Once the server has taken it,
every sample held locally is dropped (samples read before are gone).

:param nanoseconds: the interval.
:type nanoseconds: int

Example::

    history.SamplingIntervalDurationSet(ToNanoseconds(TimeUnit_Seconds))")
PV_DOC(API::PacketvanePortResultHistory::SamplingBufferLengthGet, "Returns how many samples the server keeps, the running one included; asked on every call.

:returns: the count (int).")
PV_DOC(API::PacketvanePortResultHistory::SamplingBufferLengthSet, "Sets how many samples the server keeps, the running one included. The samples held locally
stay.

:param length: the count.
:type length: int")
PV_DOC(API::PacketvanePortResultHistory::CumulativeGet, "Returns the cumulative samples (counters since the last reset), oldest first.

:returns: the samples (tuple of PacketvanePortResultData); () when there are none.

Example::

    history.Refresh()
    for sample in history.CumulativeGet():
        print(sample.TimestampGet(), sample.RxAllGet().PacketCountGet())")
PV_DOC(API::PacketvanePortResultHistory::IntervalGet, "Returns the interval samples (counters of one sampling interval each), oldest first; the newest
one is still running.

:returns: the samples (tuple of PacketvanePortResultData); () when there are none.")
PV_DOC(API::PacketvanePortResultHistory::CumulativeGetByIndex, "Returns the cumulative sample at a position, the oldest at 0.

:param index: the position.
:type index: int
:returns: the sample (PacketvanePortResultData).
:raises ConfigError: for a position at or past the end.")
PV_DOC(API::PacketvanePortResultHistory::IntervalGetByIndex, "Returns the interval sample at a position, the oldest at 0.

:param index: the position.
:type index: int
:returns: the sample (PacketvanePortResultData).
:raises ConfigError: for a position at or past the end.")
PV_DOC(API::PacketvanePortResultHistory::CumulativeGetByTime, "Returns the oldest cumulative sample taken exactly at a time.

:param timestamp: the time of the sample in nanoseconds since the epoch.
:type timestamp: int
:returns: the sample (PacketvanePortResultData).
:raises ConfigError: when no sample was taken at that time.")
PV_DOC(API::PacketvanePortResultHistory::IntervalGetByTime, "Returns the oldest interval sample taken exactly at a time.

:param timestamp: the time of the sample in nanoseconds since the epoch.
:type timestamp: int
:returns: the sample (PacketvanePortResultData).
:raises ConfigError: when no sample was taken at that time.")
PV_DOC(API::PacketvanePortResultHistory::CumulativeLatestGet, "Returns the newest cumulative sample.

:returns: the sample (PacketvanePortResultData).
:raises ConfigError: when there is none.")
PV_DOC(API::PacketvanePortResultHistory::IntervalLatestGet, "Returns the latest closed interval sample: the one before the newest, which is still running, or
the only one.

:returns: the sample (PacketvanePortResultData).
:raises ConfigError: when there is none.")
PV_DOC(API::PacketvanePortResultHistory::CumulativeLengthGet, "Returns the number of cumulative samples held.

:returns: the count (int).")
PV_DOC(API::PacketvanePortResultHistory::IntervalLengthGet, "Returns the number of interval samples held.

:returns: the count (int).")
PV_DOC(API::PacketvanePortResultHistory::RefreshTimestampGet, "Returns the server's time of the last refresh.

:returns: nanoseconds since the epoch (int).")

namespace API {

/* The cast kind is passed as a number; its constants are among the module's constants. */
%ignore PacketvanePortResultRxData::RxBroadcast;
%ignore PacketvanePortResultRxData::RxUnicast;
%ignore PacketvanePortResultRxData::RxAll;

%nodefaultctor PacketvanePortResultRxData;
%nodefaultdtor PacketvanePortResultRxData;
class PacketvanePortResultRxData : public API::AbstractObject
{
public:
    enum CounterType { RxBroadcast = 0, RxUnicast = 1, RxAll = 2 };

    int64_t TimestampFirstGet() const;
    int64_t TimestampLastGet() const;
    int64_t TimestampGet() const;
    int64_t PacketCountGet() const;
    int64_t ByteCountGet() const;
    int64_t ByteCountWithCRCGet() const;
    int FramesizeMinimumGet() const;
    int FramesizeMaximumGet() const;
    int64_t IntervalDurationGet() const;
};

std::string ConvertCounterType(API::PacketvanePortResultRxData::CounterType type);

%nodefaultctor PacketvanePortResultData;
%nodefaultdtor PacketvanePortResultData;
class PacketvanePortResultData : public API::AbstractObject
{
public:
    API::PacketvanePortResultRxData *RxUnicastGet();
    API::PacketvanePortResultRxData *RxBroadcastGet();
    API::PacketvanePortResultRxData *RxAllGet();
    int64_t TimestampGet() const;
    int64_t IntervalDurationGet() const;
};

%nodefaultctor PacketvanePortResultSnapshot;
%nodefaultdtor PacketvanePortResultSnapshot;
class PacketvanePortResultSnapshot : public API::AbstractRefreshableResult
{
public:
    void Clear();
    API::PacketvanePortResultRxData *RxUnicastGet();
    API::PacketvanePortResultRxData *RxBroadcastGet();
    API::PacketvanePortResultRxData *RxAllGet();
    int64_t TimestampGet() const;
    int64_t IntervalDurationGet() const;
    int64_t RefreshTimestampGet() const;
};

}

/* The list class of samples. Its operations report their own errors, like those of every other
 * container class, under the container guard instead of the library guard. */
PV_CONTAINER_GUARD
PV_VECTOR_BARE(PacketvanePortResultDataList, API::PacketvanePortResultData *)
PV_STRICT_OBJECT_VECTOR(std::vector< API::PacketvanePortResultData * >)
PV_LIBRARY_GUARD

/* The sample lists of a history come back as tuples of samples. */
%define PV_SAMPLE_TUPLE(Sample, Operation)
%typemap(out, noblock=1) std::vector< Sample * > Operation {
  PythonBinding::FollowElements(&$1);
  %set_output(swig::from(static_cast< std::vector< Sample * > >($1)));
}
%enddef
PV_SAMPLE_TUPLE(API::PacketvanePortResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::PacketvanePortResultData, IntervalGet)

namespace API {

%nodefaultctor PacketvanePortResultHistory;
%nodefaultdtor PacketvanePortResultHistory;
class PacketvanePortResultHistory : public API::AbstractRefreshableResult
{
public:
    void Clear();
    int64_t SamplingIntervalDurationGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t SamplingBufferLengthGet() const;
    void SamplingBufferLengthSet(int64_t length);
    std::vector< API::PacketvanePortResultData * > CumulativeGet() const;
    std::vector< API::PacketvanePortResultData * > IntervalGet() const;
    API::PacketvanePortResultData *CumulativeGetByIndex(size_t index) const;
    API::PacketvanePortResultData *IntervalGetByIndex(size_t index) const;
    API::PacketvanePortResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::PacketvanePortResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::PacketvanePortResultData *CumulativeLatestGet() const;
    API::PacketvanePortResultData *IntervalLatestGet() const;
    size_t CumulativeLengthGet() const;
    size_t IntervalLengthGet() const;
    int64_t RefreshTimestampGet() const;
};

}
