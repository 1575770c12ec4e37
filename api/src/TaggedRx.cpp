/*
 * Gives an analyser a receive-side frame tag that comes into being once something asks for it,
 * with the kind fixed at construction. Copying a transmit tag or restoring the defaults both go
 * through FrameTagGet, so either one makes the tag if need be. Finalize lets go of the tag before
 * the base class winds down.
 */
#include "TaggedRx.h"

#include "ChildObject.h"
#include "Engagement.h"
#include "Exception.h"
#include "FrameTagRx.h"
#include "FrameTagTx.h"
#include "LazyChild.h"
#include "ReleaseChildrenOf.h"

namespace API {

/// The kind of tag read and the receive tag, once asked for.
class TaggedRx::Impl
{
public:
    explicit Impl(FrameTagType kind) : type(kind) {}

    FrameTagType type;
    ChildObject<FrameTagRx> frameTag;
};

TaggedRx::TaggedRx(AbstractObject& parent, const std::string& name, FrameTagType type)
    : Rx(parent, name), mImpl(new Impl(type))
{
}

TaggedRx::~TaggedRx() = default;

bool TaggedRx::Initialize()
{
    return Rx::Initialize();
}

bool TaggedRx::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::frameTag);
    return Rx::Finalize();
}

FrameTagRx* TaggedRx::FrameTagGet()
{
    return Detail::LazyChild(mImpl->frameTag, *this, mImpl->type);
}

void TaggedRx::FrameTagSet(FrameTagTx& tag)
{
    // The tag's format and metrics are read after the waits for the analyser's own tag.
    const Detail::Engagement::Several reading{this, &tag};
    // The kind is compared before the analyser's own tag is asked for, so a mismatched tag throws
    // with nothing created or changed.
    if (tag.TypeGet() != mImpl->type)
        throw PrivateExceptions::InvalidArgumentException(std::string("FrameTag is of incorrect Type"));
    const FrameTagFormat* format = tag.FormatGet();
    const FrameTagMetrics* metrics = tag.MetricsGet();
    const FrameTag::frame_position_type position = tag.PositionGet();
    // From here on the three settings are applied one after another; if one throws, the earlier
    // ones stay applied.
    FrameTagRx* own = FrameTagGet();
    own->FormatSet(*format);
    own->MetricsSet(*metrics);
    own->PositionSet(position);
}

void TaggedRx::FrameTagDefaultSet()
{
    FrameTagRx* own = FrameTagGet();
    own->FormatDefaultSet();
    own->MetricsDefaultSet();
    own->PositionDefaultSet();
}

} // namespace API
