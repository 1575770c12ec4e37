#include "FrameTag.h"

#include "HeldChild.h"
#include "LazyChild.h"
#include "ReleaseInOrder.h"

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
    Detail::ReleaseInOrder(mMetrics, mFormat);
    return AbstractObject::Finalize();
}

FrameTagType FrameTag::TypeGet() const noexcept
{
    return mType;
}

FrameTagFormat* FrameTag::FormatGet()
{
    // Its value is asked before it is built (by the frame or the analyser): the tag is admitted
    // first.
    return Detail::HeldOrBuilt(*this, mFormat, [this] {
        const packet::TagFormat format = GetFormat();
        return new FrameTagFormat(this, format);
    });
}

FrameTagMetrics* FrameTag::MetricsGet()
{
    // Its value is asked before it is built (by the frame or the analyser): the tag is admitted
    // first.
    return Detail::HeldOrBuilt(*this, mMetrics, [this] {
        const packet::TagMetrics metrics = GetMetrics();
        return new FrameTagMetrics(this, metrics);
    });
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
