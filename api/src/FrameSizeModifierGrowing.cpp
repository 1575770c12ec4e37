#include "FrameSizeModifierGrowing.h"

#include "Frame.h"
#include "FrameRequests.h"
#include "SendThenKeep.h"

namespace API {

/// The rule the server accepted last, or the defaults the modifier is set up with.
class FrameSizeModifierGrowing::Impl
{
public:
    explicit Impl(FrameSizeModifierGrowing& owner) : modifier(owner) {}

    /// Checks both sizes, sends the whole rule, then keeps it.
    void commit(long long min, long long max, long long stepSize, long long iterations)
    {
        modifier.checkSize(min);
        modifier.checkSize(max);
        Detail::SendThenKeep(
            modifier, [&] { send(min, max, stepSize, iterations); },
            [&] {
                minimum = min;
                maximum = max;
                step = stepSize;
                iteration = iterations;
            });
    }

    /// Sends the whole rule.
    void send(long long min, long long max, long long stepSize, long long iterations) const
    {
        modifier.FrameGet()->send<Korvanta::Communication::Frame::SetGrowingSizeModifier>(min, max, stepSize,
                                                                                          iterations);
    }

    FrameSizeModifierGrowing& modifier;
    long long minimum = 0;
    long long maximum = 0;
    long long step = 0;
    long long iteration = 0;
};

FrameSizeModifierGrowing::FrameSizeModifierGrowing(Frame& frame)
    : FrameSizeModifier(frame, "FrameSizeModifierGrowing"), mImpl(new Impl(*this))
{
    checkSize(DEFAULT_MIN_SIZE);
    checkSize(DEFAULT_MAX_SIZE);
    mImpl->minimum = DEFAULT_MIN_SIZE;
    mImpl->maximum = DEFAULT_MAX_SIZE;
    mImpl->step = DEFAULT_STEP_SIZE;
    mImpl->iteration = DEFAULT_ITERATION;
}

FrameSizeModifierGrowing::~FrameSizeModifierGrowing() = default;

bool FrameSizeModifierGrowing::Initialize()
{
    RegisterAttribute("Minimum", &FrameSizeModifierGrowing::MinimumGet);
    RegisterAttribute("Maximum", &FrameSizeModifierGrowing::MaximumGet);
    RegisterAttribute("Step", &FrameSizeModifierGrowing::StepGet);
    RegisterAttribute("Iteration", &FrameSizeModifierGrowing::IterationGet);
    // Sent once the modifier is whole: the frame holds it when the wait is cut short.
    mImpl->send(mImpl->minimum, mImpl->maximum, mImpl->step, mImpl->iteration);
    return FrameSizeModifier::Initialize();
}

bool FrameSizeModifierGrowing::Finalize()
{
    return FrameSizeModifier::Finalize();
}

int FrameSizeModifierGrowing::MinimumGet() const noexcept
{
    return static_cast<int>(mImpl->minimum);
}

int FrameSizeModifierGrowing::MaximumGet() const noexcept
{
    return static_cast<int>(mImpl->maximum);
}

int FrameSizeModifierGrowing::StepGet() const noexcept
{
    return static_cast<int>(mImpl->step);
}

int FrameSizeModifierGrowing::IterationGet() const noexcept
{
    return static_cast<int>(mImpl->iteration);
}

void FrameSizeModifierGrowing::MinimumSet(int minimum)
{
    mImpl->commit(minimum, mImpl->maximum, mImpl->step, mImpl->iteration);
}

void FrameSizeModifierGrowing::MaximumSet(int maximum)
{
    mImpl->commit(mImpl->minimum, maximum, mImpl->step, mImpl->iteration);
}

void FrameSizeModifierGrowing::StepSet(int step)
{
    mImpl->commit(mImpl->minimum, mImpl->maximum, step, mImpl->iteration);
}

void FrameSizeModifierGrowing::IterationSet(int iteration)
{
    mImpl->commit(mImpl->minimum, mImpl->maximum, mImpl->step, iteration);
}

} // namespace API
