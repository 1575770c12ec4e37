/*
 * Lets a caller read and change a counter that is written into a field of a frame. The nested Impl
 * derives from a shared link, which holds the six values and is constructed with the add request
 * for this kind of modifier. Getters return the held value and send nothing themselves, while each
 * setter goes through the link with the request type for its one property.
 */
#include "FrameFieldModifierIncremental.h"

#include "FieldModifierLink.h"

namespace API {

namespace FM = Korvanta::Communication::FrameModifier;

class FrameFieldModifierIncremental::Impl : public Detail::FieldModifierLink
{
public:
    // The null pointer carries only its type, by which the base constructor picks the add request;
    // a constructor's template arguments cannot be written out in a call.
    Impl(const MetaData& modifier, Frame& frame)
        : FieldModifierLink(modifier, frame, static_cast<const FM::AddIncrementalFieldModifier*>(nullptr), true)
    {
    }
};

FrameFieldModifierIncremental::FrameFieldModifierIncremental(Frame& frame)
    : FrameFieldModifier(frame, "FrameFieldModifierIncremental"), mImpl(new Impl(*this, frame))
{
}

// Defaulted at a point where Impl is complete, which deleting it requires.
FrameFieldModifierIncremental::~FrameFieldModifierIncremental() = default;

bool FrameFieldModifierIncremental::Initialize()
{
    RegisterAttribute("Offset", &FrameFieldModifierIncremental::OffsetGet);
    RegisterAttribute("Length", &FrameFieldModifierIncremental::LengthGet);
    RegisterAttribute("Initial value", &FrameFieldModifierIncremental::InitialValueGet);
    RegisterAttribute("Minimum value", &FrameFieldModifierIncremental::MinimumGet);
    RegisterAttribute("Maximum value", &FrameFieldModifierIncremental::MaximumGet);
    RegisterAttribute("Step", &FrameFieldModifierIncremental::StepGet);
    return FrameFieldModifier::Initialize();
}

bool FrameFieldModifierIncremental::Finalize()
{
    return FrameFieldModifier::Finalize();
}

int32_t FrameFieldModifierIncremental::OffsetGet() const
{
    return mImpl->offset;
}

// Moves the start of the field and leaves its length alone: with length 2, offset 14 covers two
// bytes, the first one 14 bytes into the frame.
void FrameFieldModifierIncremental::OffsetSet(int32_t offset)
{
    mImpl->set<FM::SetFieldModifierOffset>(*this, mImpl->offset, offset);
}

int32_t FrameFieldModifierIncremental::LengthGet() const
{
    return mImpl->length;
}

void FrameFieldModifierIncremental::LengthSet(int32_t length)
{
    mImpl->set<FM::SetFieldModifierLength>(*this, mImpl->length, length);
}

int64_t FrameFieldModifierIncremental::InitialValueGet() const noexcept
{
    return mImpl->initialValue;
}

int64_t FrameFieldModifierIncremental::MinimumGet() const noexcept
{
    return mImpl->minimum;
}

int64_t FrameFieldModifierIncremental::MaximumGet() const noexcept
{
    return mImpl->maximum;
}

int64_t FrameFieldModifierIncremental::StepGet() const noexcept
{
    return mImpl->step;
}

// Initial value, minimum and maximum take the setAndReread path, unlike offset, length and step,
// and pass the same true that the constructor gave the link.
void FrameFieldModifierIncremental::InitialValueSet(int64_t value)
{
    mImpl->setAndReread<FM::SetFieldModifierInitialValue>(*this, mImpl->initialValue, value, true);
}

void FrameFieldModifierIncremental::MinimumSet(int64_t value)
{
    mImpl->setAndReread<FM::SetFieldModifierMinimumValue>(*this, mImpl->minimum, value, true);
}

void FrameFieldModifierIncremental::MaximumSet(int64_t value)
{
    mImpl->setAndReread<FM::SetFieldModifierMaximumValue>(*this, mImpl->maximum, value, true);
}

void FrameFieldModifierIncremental::StepSet(int64_t step)
{
    mImpl->set<FM::SetFieldModifierValueStep>(*this, mImpl->step, step);
}

} // namespace API
