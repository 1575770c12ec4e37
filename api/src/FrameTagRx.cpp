#include "FrameTagRx.h"

#include "Engagement.h"
#include "Exception.h"
#include "SendThenKeep.h"
#include "TaggedRx.h"

namespace API {

namespace {

bool IsKnownType(packet::TagType type)
{
    return type == packet::TagType::TimeStamp || type == packet::TagType::SequenceNumber;
}

/// Drops the metrics, then the format that the tag holds: a new format may change both.
void DropFormatAndMetrics(FrameTag& tag)
{
    tag.MetricsDestroy();
    tag.FormatDestroy();
}

} // namespace

FrameTagRx::FrameTagRx(TaggedRx& rx, FrameTagType type) : FrameTag(rx, "FrameTagRx", type), mRx(&rx)
{
}

FrameTagRx::~FrameTagRx() = default;

bool FrameTagRx::Initialize()
{
    return FrameTag::Initialize();
}

bool FrameTagRx::Finalize()
{
    return FrameTag::Finalize();
}

FrameTag::frame_position_type FrameTagRx::PositionGet()
{
    return mRx->GetTagPosition();
}

void FrameTagRx::PositionSet(frame_position_type position)
{
    mRx->SetTagPosition(position);
}

packet::TagFormat FrameTagRx::GetFormat()
{
    return mRx->GetTagFormat();
}

packet::TagMetrics FrameTagRx::GetMetrics()
{
    return mRx->GetTagMetrics();
}

void FrameTagRx::FormatSet(const FrameTagFormat& format)
{
    // The format given is read after the wait for the format held.
    const Detail::Engagement::Several reading{this, &format};
    const FrameTagFormat* current = FormatGet();
    if (&format == current)
        return;
    const packet::TagFormat held = current->GetPacketTagFormat();
    const packet::TagFormat wanted = format.GetPacketTagFormat();
    if (held.type == wanted.type && IsKnownType(held.type) && held.format == wanted.format)
        return;
    const FrameTagType heldType = current->TypeGet();
    if (format.TypeGet() != heldType)
        throw PrivateExceptions::InvalidArgumentException(std::string("FrameTagFormat is for different Frame Tag Type"));
    SetFormat(wanted);
}

void FrameTagRx::FormatSetFromString(const std::string& text)
{
    packet::TagFormat format;
    if (FormatGet()->TypeGet() == FrameTagType::SequenceNumber) {
        format.type = packet::TagType::SequenceNumber;
        format.format = static_cast<std::int32_t>(ConvertSequenceNumberFormatFromString(text));
    } else {
        format.type = packet::TagType::TimeStamp;
        format.format = static_cast<std::int32_t>(ConvertTimeStampFormatFromString(text));
    }
    SetFormat(format);
}

// The setters drop what the tag holds of the setting once its request went out (SendThenKeep),
// also when the wait is cut short: the server may hold the new setting then, which the next getter
// call asks for.
void FrameTagRx::SetFormat(const packet::TagFormat& format)
{
    Detail::SendThenKeep(*this, [&] { mRx->SetTagFormat(format); }, [this] { DropFormatAndMetrics(*this); });
}

void FrameTagRx::FormatDefaultSet()
{
    Detail::SendThenKeep(*this, [this] { mRx->SetDefaultTagFormat(); }, [this] { DropFormatAndMetrics(*this); });
}

void FrameTagRx::MetricsSet(const FrameTagMetrics& metrics)
{
    const packet::TagMetrics wanted = metrics.GetPacketTagMetrics();
    Detail::SendThenKeep(*this, [&] { mRx->SetTagMetrics(wanted); }, [this] { MetricsDestroy(); });
}

void FrameTagRx::MetricsDefaultSet()
{
    Detail::SendThenKeep(*this, [this] { mRx->SetDefaultTagMetrics(); }, [this] { MetricsDestroy(); });
}

void FrameTagRx::PositionDefaultSet()
{
    mRx->SetDefaultTagPosition();
}

TaggedRx* FrameTagRx::GetPacketvaneTaggedRx() const
{
    if (auto* rx = dynamic_cast<TaggedRx*>(const_cast<FrameTagRx*>(this)->ParentGet()))
        return rx;
    throw PrivateExceptions::BadCastException(std::string("PacketvaneTaggedRx"));
}

} // namespace API
