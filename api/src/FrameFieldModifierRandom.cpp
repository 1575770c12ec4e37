/*
 * Lets a caller read and change the range of the random values written into a field of a frame. It
 * rests on the same kind of link as the incremental modifier, but offers neither an initial value
 * nor a step. Getters answer from the values held in the link, and each setter names the request
 * for its one property.
 */
#include "FrameFieldModifierRandom.h"

#include "FieldModifierLink.h"

namespace API {

namespace FM = Korvanta::Communication::FrameModifier;

class FrameFieldModifierRandom::Impl : public Detail::FieldModifierLink
{
public:
    // The typed null pointer selects the random add request; the closing false is the value that
    // both range setters below pass as well.
    Impl(const MetaData& modifier, Frame& frame) : FieldModifierLink(modifier, frame, static_cast<const FM::AddRandomFieldModifier*>(nullptr), false)
    {
    }
};

// The base is constructed before mImpl, so the link receives a modifier whose base part already
// exists.
FrameFieldModifierRandom::FrameFieldModifierRandom(Frame& frame)
    : FrameFieldModifier(frame, "FrameFieldModifierRandom"), mImpl(new Impl(*this, frame))
{
}

FrameFieldModifierRandom::~FrameFieldModifierRandom() = default;

bool FrameFieldModifierRandom::Initialize()
{
    RegisterAttribute("Offset", &FrameFieldModifierRandom::OffsetGet);
    RegisterAttribute("Length", &FrameFieldModifierRandom::LengthGet);
    RegisterAttribute("Minimum value", &FrameFieldModifierRandom::MinimumGet);
    RegisterAttribute("Maximum value", &FrameFieldModifierRandom::MaximumGet);
    return FrameFieldModifier::Initialize();
}

bool FrameFieldModifierRandom::Finalize()
{
    return FrameFieldModifier::Finalize();
}

int32_t FrameFieldModifierRandom::OffsetGet() const
{
    return mImpl->offset;
}

void FrameFieldModifierRandom::OffsetSet(int32_t offset)
{
    mImpl->set<FM::SetFieldModifierOffset>(*this, mImpl->offset, offset);
}

int32_t FrameFieldModifierRandom::LengthGet() const
{
    return mImpl->length;
}

void FrameFieldModifierRandom::LengthSet(int32_t length)
{
    mImpl->set<FM::SetFieldModifierLength>(*this, mImpl->length, length);
}

int64_t FrameFieldModifierRandom::MinimumGet() const noexcept
{
    return mImpl->minimum;
}

int64_t FrameFieldModifierRandom::MaximumGet() const noexcept
{
    return mImpl->maximum;
}

void FrameFieldModifierRandom::MinimumSet(int64_t value)
{
    mImpl->setAndReread<FM::SetFieldModifierMinimumValue>(*this, mImpl->minimum, value, false);
}

void FrameFieldModifierRandom::MaximumSet(int64_t value)
{
    mImpl->setAndReread<FM::SetFieldModifierMaximumValue>(*this, mImpl->maximum, value, false);
}

} // namespace API
