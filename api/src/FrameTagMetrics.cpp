/*
 * Presents the length and alignment of a tag as they were when FrameTag::MetricsGet built the
 * object. No getter asks for them again; FrameTagRx drops the object after a change instead.
 */
#include "FrameTagMetrics.h"

#include "FrameTag.h"

namespace API {

// The tag is passed on as the parent and also kept with its own type, which spares FrameTagGet a
// cast.
FrameTagMetrics::FrameTagMetrics(FrameTag* tag, const packet::TagMetrics& metrics)
    : AbstractObject(tag, "FrameTagMetrics"), mTag(tag), mMetrics(metrics)
{
}

bool FrameTagMetrics::Initialize()
{
    RegisterAttribute("Length", &FrameTagMetrics::LengthGet);
    RegisterAttribute("Alignment", &FrameTagMetrics::AlignmentGet);
    return AbstractObject::Initialize();
}

bool FrameTagMetrics::Finalize()
{
    return AbstractObject::Finalize();
}

FrameTag* FrameTagMetrics::FrameTagGet() noexcept
{
    return mTag;
}

const FrameTag* FrameTagMetrics::FrameTagGet() const noexcept
{
    return mTag;
}

unsigned int FrameTagMetrics::LengthGet() const noexcept
{
    return static_cast<unsigned int>(mMetrics.length);
}

unsigned int FrameTagMetrics::AlignmentGet() const noexcept
{
    return static_cast<unsigned int>(mMetrics.alignment);
}

packet::TagMetrics FrameTagMetrics::GetPacketTagMetrics() const noexcept
{
    return mMetrics;
}

} // namespace API
