#include "StreamGrowingSizeModifier.h"

#include <iterator>
#include <vector>

#include "Engagement.h"
#include "Frame.h"
#include "FrameSizeModifierGrowing.h"
#include "SendThenKeep.h"
#include "Stream.h"

namespace API {

/// The values kept: the last ones that passed the size check.
class StreamGrowingSizeModifier::Impl
{
public:
    explicit Impl(Stream& owner) : stream(owner) {}

    /// Checks both sizes, then hands the four values to every frame. Each value is kept once the
    /// first frame's request that carries it went out (SendThenKeep), or at once on a stream
    /// without frames: the modifier holds what the server took, as its first frame does, also when
    /// the call is cut short or a later frame fails.
    void commit(const SizeModifier& modifier, long long min, long long max, long long stepSize, long long iterations)
    {
        // The values go to the frames through their own modifiers, which are the stream's
        // modifier's relatives, not objects below it: every frame and its size modifier is
        // admitted before anything is kept or sent, and the stream is used until the last frame
        // has its values, so that no frame goes while the frames before it wait.
        Detail::Engagement::Admit(modifier);
        const Detail::Engagement committing(stream);
        const std::vector<Frame*> frames = stream.FrameGet();
        for (Frame* frame : frames)
            Detail::Engagement::AdmitChanging(*frame, {frame->ModifierSizeGet()});
        modifier.checkSize(static_cast<unsigned long long>(min));
        modifier.checkSize(static_cast<unsigned long long>(max));
        if (frames.empty()) {
            minimum = min;
            maximum = max;
            step = stepSize;
            iteration = iterations;
            return;
        }
        FrameSizeModifierGrowing* first = target(*frames.front());
        Detail::SendThenKeep(
            modifier, [&] { first->MinimumSet(static_cast<int>(min)); }, [&] { minimum = min; });
        Detail::SendThenKeep(
            modifier, [&] { first->MaximumSet(static_cast<int>(max)); }, [&] { maximum = max; });
        Detail::SendThenKeep(
            modifier, [&] { first->StepSet(static_cast<int>(stepSize)); }, [&] { step = stepSize; });
        Detail::SendThenKeep(
            modifier, [&] { first->IterationSet(static_cast<int>(iterations)); }, [&] { iteration = iterations; });
        for (auto frame = std::next(frames.begin()); frame != frames.end(); ++frame)
            apply(**frame, min, max, stepSize, iterations);
    }

    /// The frame's growing size modifier; one is made when it has none.
    static FrameSizeModifierGrowing* target(Frame& frame)
    {
        FrameSizeModifierGrowing* modifier = frame.ModifierSizeGrowingGet();
        return modifier != nullptr ? modifier : frame.ModifierSizeGrowingSet();
    }

    /// Sets the four values on the frame's growing size modifier (target).
    static void apply(Frame& frame, long long min, long long max, long long stepSize, long long iterations)
    {
        FrameSizeModifierGrowing* modifier = target(frame);
        modifier->MinimumSet(static_cast<int>(min));
        modifier->MaximumSet(static_cast<int>(max));
        modifier->StepSet(static_cast<int>(stepSize));
        modifier->IterationSet(static_cast<int>(iterations));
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
    mImpl->commit(*this, 60, 1514, 1, 1);
}

StreamGrowingSizeModifier::~StreamGrowingSizeModifier() = default;

bool StreamGrowingSizeModifier::Initialize()
{
    RegisterAttribute("Minimum", &StreamGrowingSizeModifier::MinimumGet);
    RegisterAttribute("Maximum", &StreamGrowingSizeModifier::MaximumGet);
    RegisterAttribute("Step", &StreamGrowingSizeModifier::StepGet);
    RegisterAttribute("Iteration", &StreamGrowingSizeModifier::IterationGet);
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
    // The modifier is used until the frame has its values.
    const Detail::Engagement::Several reading{this, &frame};
    mImpl->apply(frame, mImpl->minimum, mImpl->maximum, mImpl->step, mImpl->iteration);
}

} // namespace API
