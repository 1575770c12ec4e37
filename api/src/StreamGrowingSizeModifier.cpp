/*
 * Holds one set of growing-size values for a stream and passes it on to the growing size modifier
 * of its frames. The constructor only keeps the starting values; Initialize hands them out, each
 * setter commits a changed set, and ReCommitValues brings a single frame up to date. Getters read
 * the kept set and send nothing.
 */
#include "StreamGrowingSizeModifier.h"

#include "Engagement.h"
#include "Frame.h"
#include "FrameSizeModifierGrowing.h"
#include "StreamSizeModifierValues.h"

namespace API {

/// The values kept, in the order of the frame modifier's setters.
class StreamGrowingSizeModifier::Impl : public Detail::StreamSizeModifierValues<FrameSizeModifierGrowing, 4>
{
public:
    // Each enumerator is the index of its value and of the matching setter in the list below, so
    // Step is 2 in both. Reorder or extend them together, along with the count 4 and the starting
    // values.
    enum Index { Minimum, Maximum, Step, Iteration };

    explicit Impl(Stream& owner)
        : StreamSizeModifierValues(owner, &Frame::ModifierSizeGrowingGet, &Frame::ModifierSizeGrowingSet,
                                   {&FrameSizeModifierGrowing::MinimumSet, &FrameSizeModifierGrowing::MaximumSet,
                                    &FrameSizeModifierGrowing::StepSet, &FrameSizeModifierGrowing::IterationSet})
    {
    }
};

StreamGrowingSizeModifier::StreamGrowingSizeModifier(Stream& stream)
    : SizeModifier(stream, "StreamGrowingSizeModifier", ModifierType::GrowingSize), mImpl(new Impl(stream))
{
    // In Index order: minimum 60, maximum 1514, step 1, iteration 1.
    mImpl->keep(*this, {60, 1514, 1, 1});
}

StreamGrowingSizeModifier::~StreamGrowingSizeModifier() = default;

bool StreamGrowingSizeModifier::Initialize()
{
    RegisterAttribute("Minimum", &StreamGrowingSizeModifier::MinimumGet);
    RegisterAttribute("Maximum", &StreamGrowingSizeModifier::MaximumGet);
    RegisterAttribute("Step", &StreamGrowingSizeModifier::StepGet);
    RegisterAttribute("Iteration", &StreamGrowingSizeModifier::IterationGet);
    // Handed out once the modifier is whole: the stream holds it when a wait is cut short, the
    // frames that had their values before keeping them.
    mImpl->handOut(*this);
    return SizeModifier::Initialize();
}

bool StreamGrowingSizeModifier::Finalize()
{
    return SizeModifier::Finalize();
}

long long StreamGrowingSizeModifier::MinimumGet() const noexcept
{
    return mImpl->values[Impl::Minimum];
}

long long StreamGrowingSizeModifier::MaximumGet() const noexcept
{
    return mImpl->values[Impl::Maximum];
}

long long StreamGrowingSizeModifier::StepGet() const noexcept
{
    return mImpl->values[Impl::Step];
}

long long StreamGrowingSizeModifier::IterationGet() const noexcept
{
    return mImpl->values[Impl::Iteration];
}

void StreamGrowingSizeModifier::MinimumSet(long long minimum)
{
    // The commit takes a complete set, not one value: from the starting values, a minimum of 100
    // gives {100, 1514, 1, 1}. The other three setters work the same way.
    mImpl->commit(*this, mImpl->with(Impl::Minimum, minimum));
}

void StreamGrowingSizeModifier::MaximumSet(long long maximum)
{
    mImpl->commit(*this, mImpl->with(Impl::Maximum, maximum));
}

void StreamGrowingSizeModifier::StepSet(long long step)
{
    mImpl->commit(*this, mImpl->with(Impl::Step, step));
}

void StreamGrowingSizeModifier::IterationSet(long long iteration)
{
    mImpl->commit(*this, mImpl->with(Impl::Iteration, iteration));
}

void StreamGrowingSizeModifier::ReCommitValues(Frame& frame)
{
    // The modifier is used until the frame has its values.
    const Detail::Engagement::Several reading{this, &frame};
    // Writes the kept set to this frame alone and changes nothing in the modifier.
    mImpl->apply(frame, mImpl->values);
}

} // namespace API
