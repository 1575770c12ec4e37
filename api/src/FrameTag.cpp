#include "FrameTag.h"

#include "HeldChild.h"

namespace API {

FrameTag::FrameTag(AbstractObject& parent, const std::string& name, FrameTagType type)
    : AbstractObject(parent, name), mType(type)
{
}

bool FrameTag::Initialize()
{
    RegisterAttribute("Type", [this] { return ConvertFrameTagTypeToString(TypeGet()); });
    RegisterAttribute("Position", [this] { return static_cast<uint64_t>(PositionGet()); });
    return AbstractObject::Initialize();
}

bool FrameTag::Finalize()
{
    mMetrics = ChildObject<FrameTagMetrics>();
    mFormat = ChildObject<FrameTagFormat>();
    return AbstractObject::Finalize();
}

FrameTagType FrameTag::TypeGet() const noexcept
{
    return mType;
}

FrameTagFormat* FrameTag::FormatGet()
{
    if (FrameTagFormat* held = Detail::HeldChild(mFormat))
        return held;
    const packet::TagFormat format = GetFormat();
    mFormat = ChildObject<FrameTagFormat>(new FrameTagFormat(this, format));
    return mFormat.Get();
}

FrameTagMetrics* FrameTag::MetricsGet()
{
    if (FrameTagMetrics* held = Detail::HeldChild(mMetrics))
        return held;
    const packet::TagMetrics metrics = GetMetrics();
    mMetrics = ChildObject<FrameTagMetrics>(new FrameTagMetrics(this, metrics));
    return mMetrics.Get();
}

std::string FrameTag::FormatStringGet()
{
    return FormatGet()->FormatStringGet();
}

void FrameTag::FormatDestroy()
{
    Detail::ReleaseHeldChild(mFormat);
}

void FrameTag::MetricsDestroy()
{
    Detail::ReleaseHeldChild(mMetrics);
}

} // namespace API
