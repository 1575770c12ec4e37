/* Variation inside a stream: the stream's size modifiers, a frame's size and field modifiers with
 * the size modifier's counters, and a frame's transmit tags with their format and metrics. Their
 * stream or frame owns them; none has a constructor or a delete function here. An object that its
 * owner replaces, removes or drops is refused from then on (the wrappers follow each object by its
 * library class). Each is known to the type table as an AbstractObject, except the stream's two
 * size modifiers: they are related to no other type, so only their own entry points take them. */

%{
#include "FrameFieldModifier.h"
#include "FrameFieldModifierIncremental.h"
#include "FrameFieldModifierRandom.h"
#include "FrameSizeModifier.h"
#include "FrameSizeModifierGrowing.h"
#include "FrameSizeModifierRandom.h"
#include "FrameSizeModifierResultSnapshot.h"
#include "FrameTag.h"
#include "FrameTagFormat.h"
#include "FrameTagMetrics.h"
#include "FrameTagTx.h"
#include "FrameTagRx.h"
#include "StreamGrowingSizeModifier.h"
#include "StreamRandomSizeModifier.h"
%}

/* Stream size modifiers. */
%define PV_STREAM_SIZE_DOCS(Class, Rule)
PV_DOC(Class::MinimumGet, "Returns the smallest frame size, as last set (60 on a new modifier).

:returns: bytes (int).")
PV_DOC(Class::MaximumGet, "Returns the largest frame size, as last set (1514 on a new modifier).

:returns: bytes (int).")
PV_DOC(Class::MinimumSet, "Sets the smallest frame size and hands the " Rule " rule to every frame the stream has now, in
the order they were added; a frame without such a size modifier gets one. Sizes run from 60 to
the port's largest frame size; frames get the low 32 bits of each value.

:param minimum: bytes.
:type minimum: int
:raises ConfigError: for a size out of range (nothing changes), or when a frame refuses (the
    stream keeps the new value, the frames before keep theirs).")
PV_DOC(Class::MaximumSet, "Sets the largest frame size and hands the rule to every frame, as ``MinimumSet`` does.

:param maximum: bytes.
:type maximum: int
:raises ConfigError: as for ``MinimumSet``.")
%enddef
PV_STREAM_SIZE_DOCS(API::StreamGrowingSizeModifier, "growing")
PV_STREAM_SIZE_DOCS(API::StreamRandomSizeModifier, "random")
PV_DOC(API::StreamGrowingSizeModifier::StepGet, "Returns the bytes added at each size change (1 on a new modifier).

:returns: bytes (int).")
PV_DOC(API::StreamGrowingSizeModifier::StepSet, "Sets the bytes added at each size change and hands the rule to every frame.

:param step: bytes.
:type step: int")
PV_DOC(API::StreamGrowingSizeModifier::IterationGet, "Returns how many frames are sent at one size (1 on a new modifier).

:returns: the count (int).")
PV_DOC(API::StreamGrowingSizeModifier::IterationSet, "Sets how many frames are sent at one size and hands the rule to every frame.

:param iteration: the count.
:type iteration: int")

/* Frame field modifiers. */
PV_DOC(API::FrameFieldModifier::FrameGet, ":meta private:")
PV_DOC(API::FrameFieldModifier::OffsetGet, "Returns the position of the field's first byte from the start of the frame (56 on a new
modifier).

:returns: bytes (int).")
PV_DOC(API::FrameFieldModifier::OffsetSet, "Moves the field. Blocks until the server has taken it.

:param offset: bytes from the start of the frame.
:type offset: int
:raises ConfigError: when the server refuses an offset outside the frame.")
PV_DOC(API::FrameFieldModifier::LengthGet, "Returns the number of bytes of the field (2 on a new modifier).

:returns: bytes (int).")
PV_DOC(API::FrameFieldModifier::LengthSet, "Sets the number of bytes of the field (1 to 7). Blocks until the server has taken it.

:param length: bytes.
:type length: int
:raises ConfigError: for a length the server does not support.")
%define PV_FIELD_RANGE_DOCS(Class, Reread)
PV_DOC(Class::MinimumGet, "Returns the lowest value written, as the server reported it last.

:returns: the value (int).")
PV_DOC(Class::MaximumGet, "Returns the highest value written, as the server reported it last.

:returns: the value (int).")
PV_DOC(Class::MinimumSet, "Sets the lowest value, then reads " Reread " back from the server, which may adjust them.
To move the range above the current maximum, set the maximum first.

:param value: the lowest value.
:type value: int
:raises ConfigError: when the server refuses a minimum not below the maximum.")
PV_DOC(Class::MaximumSet, "Sets the highest value, then reads " Reread " back from the server. To move the range
below the current minimum, set the minimum first.

:param value: the highest value.
:type value: int
:raises ConfigError: when the server refuses a maximum not above the minimum.")
%enddef
PV_FIELD_RANGE_DOCS(API::FrameFieldModifierIncremental, "the initial value, minimum and maximum")
PV_FIELD_RANGE_DOCS(API::FrameFieldModifierRandom, "the minimum and maximum")
PV_DOC(API::FrameFieldModifierIncremental::InitialValueGet, "Returns the value the field holds when the stream starts, as the server reported it last.

:returns: the value (int).")
PV_DOC(API::FrameFieldModifierIncremental::InitialValueSet, "Sets the value the field holds when the stream starts (the server keeps it within the
range), then reads the initial value, minimum and maximum back.

:param value: the value.
:type value: int")
PV_DOC(API::FrameFieldModifierIncremental::StepGet, "Returns the amount added to the field at each frame (1 on a new modifier).

:returns: the amount (int).")
PV_DOC(API::FrameFieldModifierIncremental::StepSet, "Sets the amount added to the field at each frame; it may be negative.

:param step: the amount.
:type step: int
:raises ConfigError: when the server refuses a step of 0.")

/* Frame size modifiers and their counters. */
PV_DOC(API::FrameSizeModifier::ResultGet, "Returns the counters of the frame with its packets per frame size, fetched on the first call;
later calls return the same snapshot as of its last refresh.")
PV_DOC(API::FrameSizeModifier::FrameGet, ":meta private:")
PV_DOC(API::FrameSizeModifierRandom::StreamGet, ":meta private:")
%define PV_FRAME_SIZE_DOCS(Class, Whole)
PV_DOC(Class::MinimumGet, "Returns the smallest frame size, as last accepted (60 on a new modifier).

:returns: bytes (int).")
PV_DOC(Class::MaximumGet, "Returns the largest frame size, as last accepted (1514 on a new modifier).

:returns: bytes (int).")
PV_DOC(Class::MinimumSet, "Sets the smallest frame size, sending " Whole ". Sizes run from 60 to the port's largest
frame size.

:param minimum: bytes.
:type minimum: int
:raises ConfigError: for a size out of range (nothing is sent) or one the server refuses.")
PV_DOC(Class::MaximumSet, "Sets the largest frame size, sending " Whole ".

:param maximum: bytes.
:type maximum: int
:raises ConfigError: as for ``MinimumSet``.")
%enddef
PV_FRAME_SIZE_DOCS(API::FrameSizeModifierGrowing, "the whole rule")
PV_FRAME_SIZE_DOCS(API::FrameSizeModifierRandom, "both sizes")
PV_DOC(API::FrameSizeModifierGrowing::StepGet, "Returns the bytes added at each size change (1 on a new modifier).

:returns: bytes (int).")
PV_DOC(API::FrameSizeModifierGrowing::StepSet, "Sets the bytes added at each size change, sending the whole rule.

:param step: bytes.
:type step: int")
PV_DOC(API::FrameSizeModifierGrowing::IterationGet, "Returns how many frames are sent at one size (1 on a new modifier).

:returns: the count (int).")
PV_DOC(API::FrameSizeModifierGrowing::IterationSet, "Sets how many frames are sent at one size, sending the whole rule.

:param iteration: the count.
:type iteration: int")
PV_TRANSMIT_COUNTER_DOCS(API::FrameSizeModifierResultSnapshot, "snapshot")
PV_DOC(API::FrameSizeModifierResultSnapshot::PacketCountBelowMinimumGet, "The server counts no packets below the minimum size: always 0.

:returns: 0 (int).")
PV_DOC(API::FrameSizeModifierResultSnapshot::PacketCountAboveMaximumGet, "The server counts no packets above the maximum size: always 0.

:returns: 0 (int).")
PV_DOC(API::FrameSizeModifierResultSnapshot::IntervalDurationGet, "Returns the configured duration of the result interval; when the server did not report it,
the sampling interval of the frame's history.

:returns: nanoseconds (int).")
PV_DOC(API::FrameSizeModifierResultSnapshot::RefreshTimestampGet, "Returns the server's time of the last refresh.

:returns: nanoseconds since the epoch (int).")

/* Frame tags. */
PV_DOC(API::FrameTag::TypeGet, "Returns the tag's kind.

:returns: a ``FrameTagType_*`` constant (int).")
PV_DOC(API::FrameTag::FormatGet, "Returns the tag's format, asked from the server on the first call and then held.")
PV_DOC(API::FrameTag::FormatStringGet, "Returns the text of the tag's format, such as \"TimeStamp-10Nanoseconds\".

:returns: the text (str).
:raises RuntimeError: when the server reported a format that has no text.")
PV_DOC(API::FrameTag::MetricsGet, "Returns the tag's length and alignment, asked from the server on the first call and then
held.")
PV_DOC(API::FrameTag::PositionGet, "Returns the position of the tag: bytes from the end of the frame to its start.

:returns: bytes (int).")
PV_DOC(API::FrameTag::PositionSet, "Places the tag at a fixed position: bytes from the end of the frame to its start.

:param position: bytes.
:type position: int")
PV_DOC(API::FrameTagTx::PositionGet, "Returns the position the server uses, also when it chose it.

:returns: bytes from the end of the frame (int).")
PV_DOC(API::FrameTagTx::PositionSet, "Fixes the tag's position.

:param position: bytes from the end of the frame.
:type position: int")
PV_DOC(API::FrameTagTx::Enable, "Switches the tag on or off (off on a new tag); the server writes it only while it is on.

:param enable: on or off.
:type enable: bool")
PV_DOC(API::FrameTagTx::IsEnabled, "Tells whether the tag is on, as last set.

:returns: bool.")
PV_DOC(API::FrameTagTx::PositionAutomaticSet, "Lets the server place the tag again (the default): at the end of the frame, without
overlapping other tags.")
/* The tag a latency or out-of-sequence analyser looks for; it sends its settings through the
 * analyser. */
PV_DOC(API::FrameTagRx::PositionGet, "Returns where the analyser looks for the tag: bytes from the end of the frame to its start.

:returns: bytes (int).")
PV_DOC(API::FrameTagRx::PositionSet, "Sets where the analyser looks for the tag.

:param position: bytes from the end of the frame, from the tag's length up to the frame's.
:type position: int")
PV_DOC(API::FrameTagRx::FormatSet, "Sets the format the analyser expects, typically the transmit tag's; an equal format sends
nothing. A format object read from this tag before a change is gone afterwards.

:param format: a format of a tag of the same kind.
:type format: FrameTagFormat
:raises ConfigError: for a format of the other kind of tag.")
PV_DOC(API::FrameTagRx::FormatSetFromString, "Sets the format the analyser expects by its text, in any letter case.

:param format: a format text of the tag's own kind, such as \"TimeStamp-10Nanoseconds\".
:type format: str
:raises ConfigError: for any other text.")
PV_DOC(API::FrameTagRx::FormatDefaultSet, "Puts the server's default format back: \"SequenceNumber-0_CRC\" for sequence tags,
\"TimeStamp-10Nanoseconds\" for time tags (\"TimeStamp-Microseconds_CRC\" on older servers).")
PV_DOC(API::FrameTagRx::MetricsSet, "Sets the length and alignment the analyser expects, typically the transmit tag's.

:param metrics: the metrics to copy.
:type metrics: FrameTagMetrics")
PV_DOC(API::FrameTagRx::MetricsDefaultSet, "Puts the server's default metrics back: length 8, alignment 1.")
PV_DOC(API::FrameTagRx::PositionDefaultSet, "Puts the default position back: the tag is looked for at the very end of the frame.")
PV_DOC(API::FrameTagFormat::TypeGet, "Returns the kind of tag the format is for.

:returns: a ``FrameTagType_*`` constant (int).")
PV_DOC(API::FrameTagFormat::TimeStampFormatGet, "Returns the time-stamp encoding.

:returns: a ``TimeStampFormat_*`` constant (int).
:raises RuntimeError: for a format of a sequence-number tag.")
PV_DOC(API::FrameTagFormat::SequenceNumberFormatGet, "Returns the sequence-number encoding.

:returns: a ``SequenceNumberFormat_*`` constant (int).
:raises RuntimeError: for a format of a time-stamp tag.")
PV_DOC(API::FrameTagFormat::FormatStringGet, "Returns the text of the format, such as \"SequenceNumber-0_CRC\".

:returns: the text (str).")
PV_DOC(API::FrameTagMetrics::LengthGet, "Returns the bytes of the frame the tag overwrites.

:returns: bytes (int).")
PV_DOC(API::FrameTagMetrics::AlignmentGet, "Returns the alignment of the tag's start: a multiple of this many bytes from the frame's start.

:returns: bytes (int).")
PV_DOC(API::FrameTagMetrics::FrameTagGet, ":meta private:")

namespace API {

class Frame;
class Stream;

/* The enumerators are the module's FrameTagType_*, TimeStampFormat_* and SequenceNumberFormat_*
 * constants. */
enum FrameTagType {};
enum TimeStampFormat {};
enum SequenceNumberFormat {};

%nodefaultctor StreamGrowingSizeModifier;
%nodefaultdtor StreamGrowingSizeModifier;
class StreamGrowingSizeModifier
{
public:
    long long MaximumGet() const;
    void MaximumSet(int64_t maximum);
    long long MinimumGet() const;
    void MinimumSet(int64_t minimum);
    long long StepGet() const;
    void StepSet(int64_t step);
    long long IterationGet() const;
    void IterationSet(int64_t iteration);
    void ReCommitValues(API::Frame &frame);
};

%nodefaultctor StreamRandomSizeModifier;
%nodefaultdtor StreamRandomSizeModifier;
class StreamRandomSizeModifier
{
public:
    void MinimumSet(int64_t minimum);
    long long MinimumGet() const;
    void MaximumSet(int64_t maximum);
    long long MaximumGet() const;
};

%nodefaultctor FrameFieldModifier;
%nodefaultdtor FrameFieldModifier;
class FrameFieldModifier : public API::AbstractObject
{
public:
    API::Frame *FrameGet();
    virtual std::int32_t OffsetGet() const = 0;
    virtual void OffsetSet(std::int32_t offset) = 0;
    virtual std::int32_t LengthGet() const = 0;
    virtual void LengthSet(std::int32_t length) = 0;
};

%nodefaultctor FrameFieldModifierIncremental;
%nodefaultdtor FrameFieldModifierIncremental;
class FrameFieldModifierIncremental : public API::FrameFieldModifier
{
public:
    virtual std::int32_t OffsetGet() const;
    virtual void OffsetSet(std::int32_t offset);
    virtual std::int32_t LengthGet() const;
    virtual void LengthSet(std::int32_t length);
    std::int64_t InitialValueGet() const;
    void InitialValueSet(std::int64_t value);
    std::int64_t MinimumGet() const;
    void MinimumSet(std::int64_t value);
    std::int64_t MaximumGet() const;
    void MaximumSet(std::int64_t value);
    std::int64_t StepGet() const;
    void StepSet(std::int64_t step);
};

%nodefaultctor FrameFieldModifierRandom;
%nodefaultdtor FrameFieldModifierRandom;
class FrameFieldModifierRandom : public API::FrameFieldModifier
{
public:
    virtual std::int32_t OffsetGet() const;
    virtual void OffsetSet(std::int32_t offset);
    virtual std::int32_t LengthGet() const;
    virtual void LengthSet(std::int32_t length);
    std::int64_t MinimumGet() const;
    void MinimumSet(std::int64_t value);
    std::int64_t MaximumGet() const;
    void MaximumSet(std::int64_t value);
};

%nodefaultctor FrameSizeModifierResultSnapshot;
%nodefaultdtor FrameSizeModifierResultSnapshot;
class FrameSizeModifierResultSnapshot : public API::AbstractRefreshableResult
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
    int64_t IntervalDurationGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor FrameSizeModifier;
%nodefaultdtor FrameSizeModifier;
class FrameSizeModifier : public API::AbstractObject
{
public:
    API::FrameSizeModifierResultSnapshot *ResultGet();
    API::Frame *FrameGet();
};

%nodefaultctor FrameSizeModifierGrowing;
%nodefaultdtor FrameSizeModifierGrowing;
class FrameSizeModifierGrowing : public API::FrameSizeModifier
{
public:
    int MaximumGet() const;
    void MaximumSet(int32_t maximum);
    int MinimumGet() const;
    void MinimumSet(int32_t minimum);
    int StepGet() const;
    void StepSet(int32_t step);
    int IterationGet() const;
    void IterationSet(int32_t iteration);
};

%nodefaultctor FrameSizeModifierRandom;
%nodefaultdtor FrameSizeModifierRandom;
class FrameSizeModifierRandom : public API::FrameSizeModifier
{
public:
    API::Stream *StreamGet();
    void MinimumSet(int32_t minimum);
    int MinimumGet() const;
    void MaximumSet(int32_t maximum);
    int MaximumGet() const;
};

class FrameTagFormat;
class FrameTagMetrics;

%nodefaultctor FrameTag;
%nodefaultdtor FrameTag;
class FrameTag : public API::AbstractObject
{
public:
    typedef unsigned int frame_position_type;
    API::FrameTagType TypeGet() const;
    API::FrameTagFormat *FormatGet();
    std::string FormatStringGet();
    API::FrameTagMetrics *MetricsGet();
    virtual API::FrameTag::frame_position_type PositionGet() = 0;
    virtual void PositionSet(API::FrameTag::frame_position_type position) = 0;
    void FormatDestroy();
    void MetricsDestroy();
};

%nodefaultctor FrameTagTx;
%nodefaultdtor FrameTagTx;
class FrameTagTx : public API::FrameTag
{
public:
    virtual API::FrameTag::frame_position_type PositionGet();
    virtual void PositionSet(API::FrameTag::frame_position_type position);
    void Enable(bool enable);
    bool IsEnabled() const;
    void PositionAutomaticSet();
};

%nodefaultctor FrameTagRx;
%nodefaultdtor FrameTagRx;
class FrameTagRx : public API::FrameTag
{
public:
    virtual API::FrameTag::frame_position_type PositionGet();
    virtual void PositionSet(API::FrameTag::frame_position_type position);
    void FormatSet(API::FrameTagFormat const &format);
    void FormatSetFromString(std::string const &format);
    void FormatDefaultSet();
    void MetricsSet(API::FrameTagMetrics const &metrics);
    void MetricsDefaultSet();
    void PositionDefaultSet();
};

%nodefaultctor FrameTagFormat;
%nodefaultdtor FrameTagFormat;
class FrameTagFormat : public API::AbstractObject
{
public:
    API::FrameTagType TypeGet() const;
    API::TimeStampFormat TimeStampFormatGet() const;
    API::SequenceNumberFormat SequenceNumberFormatGet() const;
    std::string FormatStringGet() const;
};

%nodefaultctor FrameTagMetrics;
%nodefaultdtor FrameTagMetrics;
class FrameTagMetrics : public API::AbstractObject
{
public:
    unsigned int LengthGet() const;
    unsigned int AlignmentGet() const;
    API::FrameTag *FrameTagGet();
};

}
