/* Out-of-sequence detection: the detectors of a port, their current counters, and the histories
 * of them with their samples. The port owns its detectors, a detector its snapshot and history, a
 * history its samples; none of them has a constructor or a delete function here. An object that
 * its owner removes or drops is refused from then on. */

%{
#include "OutOfSequence.h"
#include "OutOfSequenceResultData.h"
#include "OutOfSequenceResultHistory.h"
#include "OutOfSequenceResultSnapshot.h"
%}

/* The counter getters that snapshots and samples share, documented once per class. */
%define PV_SEQUENCE_COUNTER_DOCS(Class, Subject)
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
PV_DOC(Class::FramesizeMaximumGet, "Returns the size of the largest frame received.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::FramesizeMinimumGet, "Returns the size of the smallest frame received.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::PacketCountOutOfSequenceGet, "Returns the frames received out of sequence.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::PacketCountValidGet, "Returns the frames whose sequence tag was not corrupted: the frame count minus the invalid
ones.

:returns: the count (int).
:raises DomainError: when the server did not report either count.")
PV_DOC(Class::PacketCountInvalidGet, "Returns the frames whose sequence tag was corrupted.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::PacketCountMissingGet, "Returns the sequence numbers that never arrived, a measure of loss.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::BiggestSequenceNumberGapGet, "Returns the longest run of consecutive missing frames.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
%enddef

PV_DOC(API::OutOfSequence::ResultClear, "Sets the server's counters to zero, then empties the detector's snapshot and history held here
(their objects stay). Samples read before are gone.")
PV_DOC(API::OutOfSequence::ResultGet, "Returns the detector's counters, fetched on the first call; later calls return the same object
without a request (refresh it to read newer values).

:returns: the snapshot (OutOfSequenceResultSnapshot), owned by the detector.

Example::

    detector = port.RxOutOfSequenceBasicAdd()
    detector.FrameTagSet(frame.FrameTagSequenceGet())
    result = detector.ResultGet()
    result.Refresh()
    print(result.PacketCountOutOfSequenceGet(), result.PacketCountMissingGet())")
PV_DOC(API::OutOfSequence::ResultHistoryGet, "Returns the sampled counters of the detector, fetched on the first call; later calls return the
same history object.

:returns: the history (OutOfSequenceResultHistory), owned by the detector.")
PV_DOC(API::OutOfSequence::FilterGet, "Returns the filter text last set; empty while none was set.

:returns: str.")
PV_DOC(API::OutOfSequence::FilterSet, "Sets the BPF filter of the frames the detector checks (compiled by the server), then clears the
results as ResultClear does.

:param filter: the filter text.
:type filter: str
:raises ConfigError: when the server refuses the text; nothing changes then.")

PV_SEQUENCE_COUNTER_DOCS(API::OutOfSequenceResultSnapshot, "snapshot")
PV_DOC(API::OutOfSequenceResultSnapshot::IntervalDurationGet, "Returns the configured duration of the counters' interval; when the server did not report it,
the sampling interval of the detector's history, taken with the counters.

:returns: nanoseconds (int).
:raises DomainError: after a clear, until the next refresh.")
PV_DOC(API::OutOfSequenceResultSnapshot::RefreshTimestampGet, "Returns the server's time of the last refresh; 0 after a clear. Not the same as
``TimestampGet``.

:returns: nanoseconds since the epoch (int).")
PV_SEQUENCE_COUNTER_DOCS(API::OutOfSequenceResultData, "sample")
PV_DOC(API::OutOfSequenceResultData::IntervalDurationGet, "Returns the time the sample covers; when the server did not report it, the sampling interval
of the history.

:returns: nanoseconds (int).")

PV_TRANSMIT_HISTORY_DOCS(API::OutOfSequenceResultHistory, "detector")
PV_SAMPLE_TUPLE(API::OutOfSequenceResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::OutOfSequenceResultData, IntervalGet)

namespace API {

class OutOfSequenceResultSnapshot;
class OutOfSequenceResultHistory;

%nodefaultctor OutOfSequence;
%nodefaultdtor OutOfSequence;
class OutOfSequence : public API::TaggedRx
{
public:
    void ResultClear();
    API::OutOfSequenceResultSnapshot *ResultGet();
    API::OutOfSequenceResultHistory *ResultHistoryGet();
    virtual std::string FilterGet() const;
    virtual void FilterSet(std::string const &filter);
};

%nodefaultctor OutOfSequenceResultSnapshot;
%nodefaultdtor OutOfSequenceResultSnapshot;
class OutOfSequenceResultSnapshot : public API::AbstractRefreshableResult
{
public:
    virtual int64_t TimestampGet() const;
    virtual int64_t TimestampFirstGet() const;
    virtual int64_t TimestampLastGet() const;
    virtual int64_t PacketCountGet() const;
    virtual int64_t ByteCountGet() const;
    virtual int FramesizeMaximumGet() const;
    virtual int FramesizeMinimumGet() const;
    virtual int64_t PacketCountOutOfSequenceGet() const;
    virtual int64_t PacketCountValidGet() const;
    virtual int64_t PacketCountInvalidGet() const;
    int64_t PacketCountMissingGet() const;
    int64_t BiggestSequenceNumberGapGet() const;
    int64_t IntervalDurationGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor OutOfSequenceResultData;
%nodefaultdtor OutOfSequenceResultData;
class OutOfSequenceResultData : public API::AbstractObject
{
public:
    virtual int64_t TimestampGet() const;
    virtual int64_t TimestampFirstGet() const;
    virtual int64_t TimestampLastGet() const;
    virtual int64_t PacketCountGet() const;
    virtual int64_t ByteCountGet() const;
    virtual int FramesizeMaximumGet() const;
    virtual int FramesizeMinimumGet() const;
    virtual int64_t PacketCountOutOfSequenceGet() const;
    virtual int64_t PacketCountValidGet() const;
    virtual int64_t PacketCountInvalidGet() const;
    int64_t PacketCountMissingGet() const;
    int64_t BiggestSequenceNumberGapGet() const;
    int64_t IntervalDurationGet() const;
};

%nodefaultctor OutOfSequenceResultHistory;
%nodefaultdtor OutOfSequenceResultHistory;
class OutOfSequenceResultHistory : public API::AbstractRefreshableResult
{
public:
    void Clear();
    int64_t SamplingIntervalDurationGet() const;
    int64_t SamplingBufferLengthGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    void SamplingBufferLengthSet(int64_t length);
    std::vector< API::OutOfSequenceResultData * > CumulativeGet() const;
    API::OutOfSequenceResultData *CumulativeGetByIndex(std::size_t index) const;
    size_t CumulativeLengthGet() const;
    std::vector< API::OutOfSequenceResultData * > IntervalGet() const;
    API::OutOfSequenceResultData *IntervalGetByIndex(std::size_t index) const;
    size_t IntervalLengthGet() const;
    int64_t RefreshTimestampGet() const;
    API::OutOfSequenceResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::OutOfSequenceResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::OutOfSequenceResultData *CumulativeLatestGet() const;
    API::OutOfSequenceResultData *IntervalLatestGet() const;
};

} // namespace API
