#include "StreamGrowingSizeModifier.h"

#include <vector>

#include "Engagement.h"
#include "Frame.h"
#include "FrameSizeModifierGrowing.h"
#include "Stream.h"

namespace API {

/// The values kept: the last ones that passed the size check.
class StreamGrowingSizeModifier::Impl
{
public:
    explicit Impl(Stream& owner) : stream(owner) {}

    /// Checks both sizes, keeps the four values, then hands them to every frame.
    void commit(const SizeModifier& modifier, long long min, long long max, long long stepSize, long long iterations)
    {
        // The values go to the frames through their own modifiers, which are the stream's
        // modifier's relatives, not objects below it: every frame and its size modifier is
        // admitted before anything is kept or sent, and the stream is used until the last frame
        // has its values, so that no frame goes while the frames before it wait.
        Detail::Engagement::Admit(modifier);
        const Detail::Engagement committing(stream);
        const std::vector<Frame*> frames = admittedFrames();
        keep(modifier, min, max, stepSize, iterations);
        for (Frame* frame : frames)
            apply(*frame);
    }

    /// Checks both sizes, then keeps the four values.
    void keep(const SizeModifier& modifier, long long min, long long max, long long stepSize, long long iterations)
    {
        modifier.checkSize(static_cast<unsigned long long>(min));
        modifier.checkSize(static_cast<unsigned long long>(max));
        minimum = min;
        maximum = max;
        step = stepSize;
        iteration = iterations;
    }

    /// Hands the values kept to every frame, admitted as by commit().
    void handOut(const SizeModifier& modifier)
    {
        Detail::Engagement::Admit(modifier);
        const Detail::Engagement committing(stream);
        for (Frame* frame : admittedFrames())
            apply(*frame);
    }

    /// The stream's frames, each admitted with its size modifier.
    std::vector<Frame*> admittedFrames() const
    {
        std::vector<Frame*> frames = stream.FrameGet();
        for (Frame* frame : frames)
            Detail::Engagement::AdmitChanging(*frame, {frame->ModifierSizeGet()});
        return frames;
    }

    /// Gives the frame a growing size modifier if it has none, then sets the four values on it.
    void apply(Frame& frame) const
    {
        FrameSizeModifierGrowing* target = frame.ModifierSizeGrowingGet();
        if (target == nullptr)
            target = frame.ModifierSizeGrowingSet();
        target->MinimumSet(static_cast<int>(minimum));
        target->MaximumSet(static_cast<int>(maximum));
        target->StepSet(static_cast<int>(step));
        target->IterationSet(static_cast<int>(iteration));
    }

    Stream& stream;
    long long minimum = 0;
    long long maximum = 0;
    long long step = 0;
    long long iteration = 0;
};

StreamGrowingSizeModifier::StreamGrowingSizeModifier(Stream& stream)
    : SizeModifier(stream, "StreamGrowingSizeModifier", ModifierType::GrowingSize), mImpl(new Impl(stream))
{
    mImpl->keep(*this, 60, 1514, 1, 1);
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
    return mImpl->minimum;
}

long long StreamGrowingSizeModifier::MaximumGet() const noexcept
{
    return mImpl->maximum;
}

long long StreamGrowingSizeModifier::StepGet() const noexcept
{
    return mImpl->step;
}

long long StreamGrowingSizeModifier::IterationGet() const noexcept
{
    return mImpl->iteration;
}

void StreamGrowingSizeModifier::MinimumSet(long long minimum)
{
    mImpl->commit(*this, minimum, mImpl->maximum, mImpl->step, mImpl->iteration);
}

void StreamGrowingSizeModifier::MaximumSet(long long maximum)
{
    mImpl->commit(*this, mImpl->minimum, maximum, mImpl->step, mImpl->iteration);
}

void StreamGrowingSizeModifier::StepSet(long long step)
{
    mImpl->commit(*this, mImpl->minimum, mImpl->maximum, step, mImpl->iteration);
}

void StreamGrowingSizeModifier::IterationSet(long long iteration)
{
    mImpl->commit(*this, mImpl->minimum, mImpl->maximum, mImpl->step, iteration);
}

void StreamGrowingSizeModifier::ReCommitValues(Frame& frame)
{
    // The values kept here are read again after each wait for the frame's modifier.
    const Detail::Engagement::Several reading{this, &frame};
    mImpl->apply(frame);
}

} // namespace API
