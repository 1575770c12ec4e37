/* Transmit traffic: the streams of a port with their runtime status and timing modifiers, the
 * frames of a stream, and the cumulative counters and the histories of both with their samples. The port owns its
 * streams, a stream its frames, modifiers and results, a frame its results, a history its
 * samples; none of them has a constructor or a delete function here. An object that its owner
 * replaces, removes or drops is refused from then on. */

%{
#include "AbstractModifier.h"
#include "Frame.h"
#include "FrameResultData.h"
#include "FrameResultHistory.h"
#include "FrameResultSnapshot.h"
#include "MultipleBurstModifier.h"
#include "NormalDistributionTimingModifier.h"
#include "Stream.h"
#include "StreamResultData.h"
#include "StreamResultHistory.h"
#include "StreamResultSnapshot.h"
#include "StreamRuntimeStatus.h"
%}

/* Operations that script authors leave to the library's own tools. */
%define PV_TRANSMIT_PRIVATE_DOC
":meta private:"
%enddef

/* The counter getters that snapshots and samples share, documented once per class. */
%define PV_TRANSMIT_COUNTER_DOCS(Class, Subject)
PV_DOC(Class::TimestampGet, "Returns when the server took the counters of the " Subject ".

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::TimestampFirstGet, "Returns when the first frame counted was sent; absent until a frame was sent.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::TimestampLastGet, "Returns when the last frame counted was sent; absent until a frame was sent.

:returns: nanoseconds since the epoch (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::PacketCountGet, "Returns the number of frames sent.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::ByteCountGet, "Returns the number of bytes sent.

:returns: the count (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::FramesizeMaximumGet, "Returns the size of the largest frame sent; absent until a frame was sent.

:returns: bytes (int, at most 32 bits).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::FramesizeMinimumGet, "Returns the size of the smallest frame sent; absent until a frame was sent.

:returns: bytes (int, at most 32 bits).
:raises DomainError: when the server did not report it.")
%enddef

PV_TRANSMIT_COUNTER_DOCS(API::StreamResultSnapshot, "snapshot")
PV_DOC(API::StreamResultSnapshot::IntervalDurationGet, "Returns the configured duration of the result interval; when the server did not report it,
the sampling interval of the stream's history.

:returns: nanoseconds (int).
:raises DomainError: when neither is known.")
PV_DOC(API::StreamResultSnapshot::RefreshTimestampGet, "Returns the server's time of the last refresh; not the same as ``TimestampGet``.

:returns: nanoseconds since the epoch (int).")
PV_TRANSMIT_COUNTER_DOCS(API::StreamResultData, "sample")
PV_DOC(API::StreamResultData::IntervalDurationGet, "Returns the time the sample covers; when the server did not report it, the sampling interval
of the history that holds the sample.

:returns: nanoseconds (int).")
PV_TRANSMIT_COUNTER_DOCS(API::FrameResultSnapshot, "snapshot")
PV_DOC(API::FrameResultSnapshot::IntervalDurationGet, "Returns the configured duration of the result interval; when the server did not report it,
the sampling interval of the frame's history.

:returns: nanoseconds (int).
:raises DomainError: when neither is known.")
PV_DOC(API::FrameResultSnapshot::RefreshTimestampGet, "Returns the server's time of the last refresh; not the same as ``TimestampGet``.

:returns: nanoseconds since the epoch (int).")
PV_TRANSMIT_COUNTER_DOCS(API::FrameResultData, "sample")
PV_DOC(API::FrameResultData::IntervalDurationGet, "Returns the time the sample covers; when the server did not report it, the sampling interval
of the history that holds the sample.

:returns: nanoseconds (int).")

/* Histories. */
%define PV_TRANSMIT_HISTORY_DOCS(Class, Owner)
PV_DOC(Class::SamplingIntervalDurationGet, "Returns the interval at which the server samples the " Owner "'s counters; asked from the
server on the first call, then held.

:returns: nanoseconds (int).")
PV_DOC(Class::SamplingBufferLengthGet, "Returns how many samples the server keeps, the running one included; asked from the server on
the first call, then held.

:returns: the count (int).")
PV_DOC(Class::SamplingIntervalDurationSet, "Sets the interval at which the server samples the counters. Once the server has taken it,
every sample held locally is dropped (samples read before are gone).

:param nanoseconds: the interval.
:type nanoseconds: int")
PV_DOC(Class::SamplingBufferLengthSet, "Sets how many samples the server keeps, the running one included. The samples held locally
stay.

:param length: the count.
:type length: int")
PV_DOC(Class::Clear, "Drops every sample held locally, of both lists. Samples read before are gone. Sends nothing.")
PV_DOC(Class::CumulativeGet, "Returns the cumulative samples (counters since the last reset), oldest first.

:returns: the samples (tuple); () when there are none.

Example::

    history.Refresh()
    for sample in history.CumulativeGet():
        print(sample.TimestampGet(), sample.PacketCountGet())")
PV_DOC(Class::CumulativeGetByIndex, "Returns the cumulative sample at a position, the oldest at 0.

:param index: the position.
:type index: int
:raises ConfigError: for a position at or past the end.")
PV_DOC(Class::CumulativeGetByTime, "Returns the oldest cumulative sample taken exactly at a time.

:param timestamp: nanoseconds since the epoch.
:type timestamp: int
:raises ConfigError: when no sample has that time.")
PV_DOC(Class::CumulativeLatestGet, "Returns the newest cumulative sample.

:raises ConfigError: when there is none.")
PV_DOC(Class::CumulativeLengthGet, "Returns the number of cumulative samples held.

:returns: the count (int).")
PV_DOC(Class::IntervalGet, "Returns the interval samples (counters of one sampling interval each), oldest first; the newest
one is still running.

:returns: the samples (tuple); () when there are none.")
PV_DOC(Class::IntervalGetByIndex, "Returns the interval sample at a position, the oldest at 0.

:param index: the position.
:type index: int
:raises ConfigError: for a position at or past the end.")
PV_DOC(Class::IntervalGetByTime, "Returns the oldest interval sample taken exactly at a time.

:param timestamp: nanoseconds since the epoch.
:type timestamp: int
:raises ConfigError: when no sample has that time.")
PV_DOC(Class::IntervalLatestGet, "Returns the latest closed interval sample: the one before the running one, or the only one.

:raises ConfigError: when there is none.")
PV_DOC(Class::IntervalLengthGet, "Returns the number of interval samples held.

:returns: the count (int).")
PV_DOC(Class::RefreshTimestampGet, "Returns the server's time of the last refresh.

:returns: nanoseconds since the epoch (int).")
%enddef

PV_TRANSMIT_HISTORY_DOCS(API::StreamResultHistory, "stream")
PV_TRANSMIT_HISTORY_DOCS(API::FrameResultHistory, "frame")
PV_SAMPLE_TUPLE(API::StreamResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::StreamResultData, IntervalGet)
PV_SAMPLE_TUPLE(API::FrameResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::FrameResultData, IntervalGet)

/* Runtime status. */
PV_DOC(API::StreamRuntimeStatus::StatusGet, "Tells whether the stream was still sending at the last refresh.

:returns: a ``StreamRuntimeStatus_transmit_status_*`` constant (int); UNKNOWN for a value the
    server did not report or that names no status.")
PV_DOC(API::StreamRuntimeStatus::ErrorStatusGet, "Tells whether the stream ran into an error, such as asking more than the link carries.

:returns: a ``StreamRuntimeStatus_transmit_error_status_*`` constant (int).")
PV_DOC(API::StreamRuntimeStatus::ErrorSourceGet, "Tells where the stream's error came from; meaningful when the error status is not NONE.

:returns: a ``StreamRuntimeStatus_transmit_error_source_*`` constant (int).")
PV_DOC(API::StreamRuntimeStatus::RefreshTimestampGet, "Returns the server's time of the last refresh.

:returns: nanoseconds since the epoch (int).")
PV_DOC(API::ConvertRuntimeTransmitStatus, "Returns the text of a transmit status: -1 \"UnknownTransmitStatus\", 0 \"Inactive\", 1 \"Active\".

:param status: a ``StreamRuntimeStatus_transmit_status_*`` constant.
:type status: int
:returns: the text (str).
:raises RuntimeError: for a number that names no status.")
PV_DOC(API::ConvertRuntimeTransmitErrorStatus, "Returns the text of an error status: -1 \"UnknownErrorStatus\", 0 \"None\", 1 \"OutOfResources\".

:param status: a ``StreamRuntimeStatus_transmit_error_status_*`` constant.
:type status: int
:returns: the text (str).
:raises RuntimeError: for a number that names no error status.")
PV_DOC(API::ConvertRuntimeTransmitErrorSource, "Returns the text of an error source: -1 \"UnknownErrorSource\", 0 \"None\", 1 \"Interface\",
2 \"SchedulingConflict\", 3 \"TxUser\".

:param source: a ``StreamRuntimeStatus_transmit_error_source_*`` constant.
:type source: int
:returns: the text (str).
:raises RuntimeError: for a number that names no error source.")

/* Streams. */
PV_DOC(API::Stream::NumberOfFramesGet, "Returns the number of frames the stream sends, as last set (100 on a new stream).

:returns: the count (int); -1 sends until the stream is stopped.")
PV_DOC(API::Stream::NumberOfFramesSet, "Sets the number of frames the stream sends. Blocks until the server has taken it.

:param frames: the count; -1 sends without end until ``Stop``.
:type frames: int

Example::

    stream.NumberOfFramesSet(1000)")
PV_DOC(API::Stream::InterFrameGapGet, "Returns the gap between two frames, as last set (10 ms on a new stream).

:returns: nanoseconds (int).")
PV_DOC(API::Stream::InterFrameGapSet, "Sets the gap between two frames. Blocks until the server has taken it.

:param nanoseconds: the gap.
:type nanoseconds: int")
PV_DOC(API::Stream::InitialTimeToWaitGet, "Returns the wait before the first frame, as last set (0 on a new stream).

:returns: nanoseconds (int).")
PV_DOC(API::Stream::InitialTimeToWaitSet, "Sets the wait before the first frame. Blocks until the server has taken it.

:param nanoseconds: the wait.
:type nanoseconds: int")
PV_DOC(API::Stream::Start, "Starts the stream; starting also clears the stream's and its frames' results on the server.
Blocks until the server has answered.")
PV_DOC(API::Stream::Stop, "Stops the stream. Blocks until the server has answered.")
PV_DOC(API::Stream::ResultClear, "Zeroes the stream's counters on the server, then empties the snapshot and the history held
locally (samples read before are gone).")
PV_DOC(API::Stream::ResultGet, "Returns the stream's transmit counters at their last refresh, fetching them on the first call.
Every call returns the same result object.

:returns: the snapshot (StreamResultSnapshot), owned by the stream.

Example::

    result = stream.ResultGet()
    result.Refresh()
    print(result.PacketCountGet())")
PV_DOC(API::Stream::ResultHistoryGet, "Returns the stream's sampled transmit counters, fetching them on the first call. Every call
returns the same history object.

:returns: the history (StreamResultHistory), owned by the stream.")
PV_DOC(API::Stream::FrameAdd, "Adds a frame to the stream. Blocks until the server has made it.

:returns: the frame (Frame), owned by the stream.

Example::

    frame = stream.FrameAdd()
    frame.BytesSet(\"ffffffffffff 001122334455 0800\" + \"00\" * 46)")
PV_DOC(API::Stream::FrameGet, "Returns the stream's frames in the order they were added.

:returns: a copy of the list taken now (FrameList); the frames belong to the stream.")
PV_DOC(API::Stream::FrameDestroy, "Removes a frame from the stream (and from the server); a frame of another stream is ignored.

:param frame: the frame.
:type frame: Frame")
PV_DOC(API::Stream::MultipleBurstModifierAdd, "Makes the stream send bursts (100 frames, 1 s apart, until changed), replacing its timing
modifier. Blocks until the server has taken it.

:returns: the modifier (MultipleBurstModifier), owned by the stream.")
PV_DOC(API::Stream::NormalDistributionTimingModifierAdd, "Spreads the stream's timing by a normal distribution (variance 10000000 until changed),
replacing its timing modifier. Blocks until the server has taken it.

:returns: the modifier (NormalDistributionTimingModifier), owned by the stream.")
PV_DOC(API::Stream::ModifierTimingGet, "Returns the stream's timing modifier, as its base class: keep the object that the Add operation
returned to change its settings.

:returns: the modifier (AbstractModifier).
:raises RuntimeError: when the stream has none.")
PV_DOC(API::Stream::ModifierTimingDestroy, "Removes the stream's timing modifier, if it has one.")
PV_DOC(API::Stream::RandomSizeModifierAdd, "Gives every frame the stream has now random sizes (60 to 1514 bytes until changed),
replacing the stream's size modifier; prefer the frame's own size modifier.")
PV_DOC(API::Stream::GrowingSizeModifierAdd, "Gives every frame the stream has now growing sizes (60 to 1514 bytes, step 1, one frame per
size, until changed), replacing the stream's size modifier; prefer the frame's own size modifier.")
PV_DOC(API::Stream::ModifierFrameGet, "Returns the stream's size modifier as its base class, or None: keep the object that the Add
operation returned to change it.")
PV_DOC(API::Stream::ModifierFrameDestroy, "Removes the stream's size modifier, if it has one; the frames keep theirs.")
PV_DOC(API::Stream::StatusGet, "Returns whether the stream sends and whether it ran into an error, fetched on the first call.
Every call returns the same status object; refresh it to read newer values.

:returns: the status (StreamRuntimeStatus), owned by the stream.")

/* Timing modifiers. */
PV_DOC(API::MultipleBurstModifier::InterBurstGapGet, "Returns the gap from the end of one burst to the start of the next.

:returns: nanoseconds (int).")
PV_DOC(API::MultipleBurstModifier::InterBurstGapSet, "Sets the gap between bursts. Blocks until the server has taken it.

:param nanoseconds: the gap.
:type nanoseconds: int")
PV_DOC(API::MultipleBurstModifier::BurstSizeGet, "Returns the number of frames per burst.

:returns: frames (int).")
PV_DOC(API::MultipleBurstModifier::BurstSizeSet, "Sets the number of frames per burst. Blocks until the server has taken it.

:param frames: the count.
:type frames: int")
PV_DOC(API::NormalDistributionTimingModifier::VarianceSet, "Sets the variance of the normal distribution of the frame timing. Blocks until the server
has taken it.

:param variance: the variance.
:type variance: int")
PV_DOC(API::NormalDistributionTimingModifier::VarianceGet, "Returns the variance of the normal distribution of the frame timing.

:returns: the variance (int).")

/* Frames. */
PV_DOC(API::Frame::BytesSet, "Sets the frame's content: the Ethernet frame without its four CRC bytes, as hexadecimal text
(blanks, tabs and \"0x\" are ignored; either case). The server takes 60 to 8192 bytes; the change
applies at once, also while the stream sends.

:param text: the bytes, two hexadecimal digits each.
:type text: str
:raises ConfigError: for an odd number of digits or a character that is no hexadecimal digit
    (nothing changes then), or when the server refuses the content.

Example::

    frame.BytesSet(\"0x00 0x01\" + \"00\" * 58)")
PV_DOC(API::Frame::BytesGet, "Returns the content as last set, two lowercase hexadecimal digits per byte (a new frame holds
60 zero bytes); modifiers and tags change what is actually sent.

:returns: the text (str).")
PV_DOC(API::Frame::L3AutoChecksumEnable, "Lets the server recompute the IPv4 header checksum of every frame it sends (off by default).

:param enable: True to recompute.
:type enable: bool")
PV_DOC(API::Frame::L3AutoChecksumGet, "Tells whether the server recomputes the IPv4 header checksum.

:returns: the switch (bool).")
PV_DOC(API::Frame::L3AutoLengthEnable, "Lets the server adapt the layer 3 length field to every frame it sends (off by default).

:param enable: True to adapt.
:type enable: bool")
PV_DOC(API::Frame::L3AutoLengthGet, "Tells whether the server adapts the layer 3 length field.

:returns: the switch (bool).")
PV_DOC(API::Frame::L4AutoChecksumEnable, "Lets the server recompute the UDP or TCP checksum of every frame it sends (off by default).

:param enable: True to recompute.
:type enable: bool")
PV_DOC(API::Frame::L4AutoChecksumGet, "Tells whether the server recomputes the UDP or TCP checksum.

:returns: the switch (bool).")
PV_DOC(API::Frame::L4AutoLengthEnable, "Lets the server adapt the UDP or TCP length field to every frame it sends (off by default).

:param enable: True to adapt.
:type enable: bool")
PV_DOC(API::Frame::L4AutoLengthGet, "Tells whether the server adapts the UDP or TCP length field.

:returns: the switch (bool).")
PV_DOC(API::Frame::StreamGet, PV_TRANSMIT_PRIVATE_DOC)
PV_DOC(API::Frame::SetL3AutoChecksum, PV_TRANSMIT_PRIVATE_DOC)
PV_DOC(API::Frame::SetL3AutoLength, PV_TRANSMIT_PRIVATE_DOC)
PV_DOC(API::Frame::SetL4AutoChecksum, PV_TRANSMIT_PRIVATE_DOC)
PV_DOC(API::Frame::SetL4AutoLength, PV_TRANSMIT_PRIVATE_DOC)
PV_DOC(API::Frame::IsL3AutoChecksumEnabled, PV_TRANSMIT_PRIVATE_DOC)
PV_DOC(API::Frame::IsL3AutoLengthEnabled, PV_TRANSMIT_PRIVATE_DOC)
PV_DOC(API::Frame::IsL4AutoChecksumEnabled, PV_TRANSMIT_PRIVATE_DOC)
PV_DOC(API::Frame::IsL4AutoLengthEnabled, PV_TRANSMIT_PRIVATE_DOC)
PV_DOC(API::Frame::ResultClear, "Zeroes the frame's counters on the server, then empties the snapshot and the history held
locally.")
PV_DOC(API::Frame::ResultGet, "Returns the frame's transmit counters at their last refresh, fetching them on the first call.
Every call returns the same result object.

:returns: the snapshot (FrameResultSnapshot), owned by the frame.")
PV_DOC(API::Frame::ResultHistoryGet, "Returns the frame's sampled transmit counters, fetching them on the first call. Every call
returns the same history object.

:returns: the history (FrameResultHistory), owned by the frame.")
PV_DOC(API::Frame::FrameTagTimeGet, "Returns the frame's time-stamp tag, made (switched off) on the first call; every call returns
the same tag.")
PV_DOC(API::Frame::FrameTagSequenceGet, "Returns the frame's sequence-number tag, made (switched off) on the first call; every call
returns the same tag.")
PV_DOC(API::Frame::ModifierFieldIncrementalAdd, "Gives the frame a field that counts, with the server's starting settings.

:raises RuntimeError: while the frame has a field modifier of either kind.")
PV_DOC(API::Frame::ModifierFieldRandomAdd, "Gives the frame a field of random values, with the server's starting settings.

:raises RuntimeError: while the frame has a field modifier of either kind.")
PV_DOC(API::Frame::ModifierFieldIncrementalGet, "Returns the frame's field modifier when it counts: a list of one, else an empty list.")
PV_DOC(API::Frame::ModifierFieldRandomGet, "Returns the frame's field modifier when it writes random values: a list of one, else an
empty list.")
PV_DOC(API::Frame::ModifierFieldIncrementalDestroy, "Removes the frame's field modifier when it is the one given; another frame's
modifier is ignored.")
PV_DOC(API::Frame::ModifierFieldRandomDestroy, "Removes the frame's field modifier when it is the one given; another frame's
modifier is ignored.")
PV_DOC(API::Frame::ModifierSizeGet, "Returns the frame's size modifier as its base class, or None.")
PV_DOC(API::Frame::ModifierSizeGrowingSet, "Gives the frame growing sizes (60 to 1514 bytes, step 1, one frame per size), replacing its
size modifier.

:raises ConfigError: when the port's largest frame size is below 1514.")
PV_DOC(API::Frame::ModifierSizeRandomSet, "Gives the frame random sizes (60 to 1514 bytes), replacing its size modifier.

:raises ConfigError: when the port's largest frame size is below 1514.")
PV_DOC(API::Frame::ModifierSizeGrowingGet, "Returns the frame's size modifier when it is a growing one, else None.")
PV_DOC(API::Frame::ModifierSizeRandomGet, "Returns the frame's size modifier when it is a random one, else None.")
PV_DOC(API::Frame::ModifierSizeGrowingDestroy, "Removes the frame's size modifier when it is the one given; another frame's
modifier is ignored.")
PV_DOC(API::Frame::ModifierSizeRandomDestroy, "Removes the frame's size modifier when it is the one given; another frame's
modifier is ignored.")

namespace API {

%nodefaultctor StreamRuntimeStatus;
%nodefaultdtor StreamRuntimeStatus;
class StreamRuntimeStatus : public API::AbstractRefreshableResult
{
public:
    /* The enumerators are the module's StreamRuntimeStatus_* constants. */
    enum transmit_status {};
    enum transmit_error_status {};
    enum transmit_error_source {};

    API::StreamRuntimeStatus::transmit_status StatusGet() const;
    API::StreamRuntimeStatus::transmit_error_status ErrorStatusGet() const;
    API::StreamRuntimeStatus::transmit_error_source ErrorSourceGet() const;
    int64_t RefreshTimestampGet() const;
};

std::string ConvertRuntimeTransmitStatus(API::StreamRuntimeStatus::transmit_status status);
std::string ConvertRuntimeTransmitErrorStatus(API::StreamRuntimeStatus::transmit_error_status status);
std::string ConvertRuntimeTransmitErrorSource(API::StreamRuntimeStatus::transmit_error_source source);

%nodefaultctor AbstractModifier;
%nodefaultdtor AbstractModifier;
class AbstractModifier : public API::AbstractObject
{
};

%nodefaultctor MultipleBurstModifier;
%nodefaultdtor MultipleBurstModifier;
class MultipleBurstModifier : public API::AbstractModifier
{
public:
    int64_t InterBurstGapGet() const;
    void InterBurstGapSet(int64_t nanoseconds);
    int64_t BurstSizeGet() const;
    void BurstSizeSet(int64_t frames);
};

%nodefaultctor NormalDistributionTimingModifier;
%nodefaultdtor NormalDistributionTimingModifier;
class NormalDistributionTimingModifier : public API::AbstractModifier
{
public:
    void VarianceSet(int64_t variance);
    int64_t VarianceGet() const;
};

%nodefaultctor StreamResultSnapshot;
%nodefaultdtor StreamResultSnapshot;
class StreamResultSnapshot : public API::AbstractRefreshableResult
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

%nodefaultctor StreamResultData;
%nodefaultdtor StreamResultData;
class StreamResultData : public API::AbstractObject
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
};

%nodefaultctor FrameResultSnapshot;
%nodefaultdtor FrameResultSnapshot;
class FrameResultSnapshot : public API::AbstractRefreshableResult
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

%nodefaultctor FrameResultData;
%nodefaultdtor FrameResultData;
class FrameResultData : public API::AbstractObject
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
};

%nodefaultctor StreamResultHistory;
%nodefaultdtor StreamResultHistory;
class StreamResultHistory : public API::AbstractRefreshableResult
{
public:
    int64_t SamplingIntervalDurationGet() const;
    int64_t SamplingBufferLengthGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    void SamplingBufferLengthSet(int64_t length);
    void Clear();
    std::vector< API::StreamResultData * > CumulativeGet() const;
    API::StreamResultData *CumulativeGetByIndex(size_t index) const;
    API::StreamResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::StreamResultData *CumulativeLatestGet() const;
    size_t CumulativeLengthGet() const;
    std::vector< API::StreamResultData * > IntervalGet() const;
    API::StreamResultData *IntervalGetByIndex(size_t index) const;
    API::StreamResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::StreamResultData *IntervalLatestGet() const;
    size_t IntervalLengthGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor FrameResultHistory;
%nodefaultdtor FrameResultHistory;
class FrameResultHistory : public API::AbstractRefreshableResult
{
public:
    void Clear();
    int64_t SamplingIntervalDurationGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t SamplingBufferLengthGet() const;
    void SamplingBufferLengthSet(int64_t length);
    std::vector< API::FrameResultData * > CumulativeGet() const;
    std::vector< API::FrameResultData * > IntervalGet() const;
    size_t CumulativeLengthGet() const;
    size_t IntervalLengthGet() const;
    API::FrameResultData *CumulativeGetByIndex(size_t index) const;
    API::FrameResultData *IntervalGetByIndex(size_t index) const;
    API::FrameResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::FrameResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::FrameResultData *CumulativeLatestGet() const;
    API::FrameResultData *IntervalLatestGet() const;
    int64_t RefreshTimestampGet() const;
};

class Stream;
class FrameFieldModifierIncremental;
class FrameFieldModifierRandom;
class FrameSizeModifier;
class FrameSizeModifierGrowing;
class FrameSizeModifierRandom;
class FrameTagTx;
class StreamGrowingSizeModifier;
class StreamRandomSizeModifier;

%nodefaultctor Frame;
%nodefaultdtor Frame;
class Frame : public API::AbstractObject
{
public:
    void BytesSet(std::string const &text);
    std::string BytesGet() const;
    void L3AutoChecksumEnable(bool enable);
    bool L3AutoChecksumGet() const;
    void L3AutoLengthEnable(bool enable);
    bool L3AutoLengthGet() const;
    void L4AutoChecksumEnable(bool enable);
    bool L4AutoChecksumGet() const;
    void L4AutoLengthEnable(bool enable);
    bool L4AutoLengthGet() const;
    API::Stream *StreamGet();
    void SetL3AutoChecksum(bool enable);
    void SetL3AutoLength(bool enable);
    void SetL4AutoChecksum(bool enable);
    void SetL4AutoLength(bool enable);
    bool IsL3AutoChecksumEnabled() const;
    bool IsL3AutoLengthEnabled() const;
    bool IsL4AutoChecksumEnabled() const;
    bool IsL4AutoLengthEnabled() const;
    void ResultClear();
    API::FrameResultSnapshot *ResultGet();
    API::FrameResultHistory *ResultHistoryGet();
    API::FrameTagTx *FrameTagTimeGet();
    API::FrameTagTx *FrameTagSequenceGet();
    API::FrameFieldModifierIncremental *ModifierFieldIncrementalAdd();
    std::vector< API::FrameFieldModifierIncremental * > ModifierFieldIncrementalGet();
    void ModifierFieldIncrementalDestroy(API::FrameFieldModifierIncremental &modifier);
    API::FrameFieldModifierRandom *ModifierFieldRandomAdd();
    std::vector< API::FrameFieldModifierRandom * > ModifierFieldRandomGet();
    void ModifierFieldRandomDestroy(API::FrameFieldModifierRandom &modifier);
    API::FrameSizeModifier *ModifierSizeGet();
    API::FrameSizeModifierGrowing *ModifierSizeGrowingSet();
    API::FrameSizeModifierRandom *ModifierSizeRandomSet();
    API::FrameSizeModifierGrowing *ModifierSizeGrowingGet();
    API::FrameSizeModifierRandom *ModifierSizeRandomGet();
    void ModifierSizeGrowingDestroy(API::FrameSizeModifierGrowing &modifier);
    void ModifierSizeRandomDestroy(API::FrameSizeModifierRandom &modifier);
};

%nodefaultctor Stream;
%nodefaultdtor Stream;
class Stream : public API::AbstractObject
{
public:
    virtual int64_t NumberOfFramesGet() const;
    virtual void NumberOfFramesSet(int64 frames);
    virtual int64_t InterFrameGapGet() const;
    virtual void InterFrameGapSet(int64 nanoseconds);
    virtual int64_t InitialTimeToWaitGet() const;
    virtual void InitialTimeToWaitSet(int64 nanoseconds);
    void Start();
    void Stop();
    virtual void ResultClear();
    virtual API::StreamResultSnapshot *ResultGet();
    virtual API::StreamResultHistory *ResultHistoryGet();
    API::Frame *FrameAdd();
    std::vector< API::Frame * > FrameGet();
    void FrameDestroy(API::Frame &frame);
    API::StreamRandomSizeModifier *RandomSizeModifierAdd();
    API::StreamGrowingSizeModifier *GrowingSizeModifierAdd();
    API::AbstractModifier *ModifierFrameGet();
    void ModifierFrameDestroy();
    API::MultipleBurstModifier *MultipleBurstModifierAdd();
    API::NormalDistributionTimingModifier *NormalDistributionTimingModifierAdd();
    API::AbstractModifier *ModifierTimingGet();
    void ModifierTimingDestroy();
    API::StreamRuntimeStatus *StatusGet();
};

}
