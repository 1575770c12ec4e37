#include "StreamRandomSizeModifier.h"

#include "Engagement.h"
#include "Frame.h"
#include "FrameSizeModifierRandom.h"
#include "StreamSizeModifierValues.h"

namespace API {

/// The values kept, in the order of the frame modifier's setters.
class StreamRandomSizeModifier::Impl : public Detail::StreamSizeModifierValues<FrameSizeModifierRandom, 2>
{
public:
    enum Index { Minimum, Maximum };

    explicit Impl(Stream& owner)
        : StreamSizeModifierValues(owner, &Frame::ModifierSizeRandomGet, &Frame::ModifierSizeRandomSet,
                                   {&FrameSizeModifierRandom::MinimumSet, &FrameSizeModifierRandom::MaximumSet})
    {
    }
};

StreamRandomSizeModifier::StreamRandomSizeModifier(Stream& stream)
    : SizeModifier(stream, "StreamRandomSizeModifier", ModifierType::RandomSize), mImpl(new Impl(stream))
{
    mImpl->keep(*this, {60, 1514});
}

StreamRandomSizeModifier::~StreamRandomSizeModifier() = default;

bool StreamRandomSizeModifier::Initialize()
{
    RegisterAttribute("Minimum", &StreamRandomSizeModifier::MinimumGet);
    RegisterAttribute("Maximum", &StreamRandomSizeModifier::MaximumGet);
    // Handed out once the modifier is whole: the stream holds it when a wait is cut short, the
    // frames that had their values before keeping them.
    mImpl->handOut(*this);
    return SizeModifier::Initialize();
}

bool StreamRandomSizeModifier::Finalize()
{
    return SizeModifier::Finalize();
}

long long StreamRandomSizeModifier::MinimumGet() const noexcept
{
    return mImpl->values[Impl::Minimum];
}

long long StreamRandomSizeModifier::MaximumGet() const noexcept
{
    return mImpl->values[Impl::Maximum];
}

void StreamRandomSizeModifier::MinimumSet(long long minimum)
{
    mImpl->commit(*this, mImpl->with(Impl::Minimum, minimum));
}

void StreamRandomSizeModifier::MaximumSet(long long maximum)
{
    mImpl->commit(*this, mImpl->with(Impl::Maximum, maximum));
}

void StreamRandomSizeModifier::ReCommitValues(Frame& frame)
{
    // The modifier is used until the frame has its values.
    const Detail::Engagement::Several reading{this, &frame};
    mImpl->apply(frame, mImpl->values);
}

} // namespace API
