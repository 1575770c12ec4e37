/*
 * Controls a frame size that grows by a step between a minimum and a maximum. The server takes the
 * four values only as one rule, so every setter combines its new value with the three held ones
 * and passes them to commit. The getters read the held rule without a request, which is why it
 * must change only together with the server's.
 */
#include "FrameSizeModifierGrowing.h"

#include "Frame.h"
#include "FrameRequests.h"
#include "SendThenKeep.h"

namespace API {

/// The rule the server accepted last.
class FrameSizeModifierGrowing::Impl
{
public:
    explicit Impl(FrameSizeModifierGrowing& owner) : modifier(owner) {}

    /// Checks both sizes, sends the whole rule, then keeps it.
    void commit(long long min, long long max, long long stepSize, long long iterations)
    {
        // Both checks come before the request, so a size that is out of range throws with nothing
        // sent and the held rule unchanged.
        modifier.checkSize(min);
        modifier.checkSize(max);
        Detail::SendThenKeep(
            modifier,
            [&] {
                // Four arguments of one type: the compiler would not notice a swapped order, which
                // has to stay minimum, maximum, step, iteration. The lambdas capture by reference
                // and are valid only while commit runs.
                modifier.FrameGet()->send<Korvanta::Communication::Frame::SetGrowingSizeModifier>(min, max, stepSize,
                                                                                                  iterations);
            },
            [&] {
                minimum = min;
                maximum = max;
                step = stepSize;
                iteration = iterations;
            });
    }

    FrameSizeModifierGrowing& modifier;
    // The zeros are placeholders until the constructor's commit replaces them.
    long long minimum = 0;
    long long maximum = 0;
    long long step = 0;
    long long iteration = 0;
};

FrameSizeModifierGrowing::FrameSizeModifierGrowing(Frame& frame)
    : FrameSizeModifier(frame, "FrameSizeModifierGrowing"), mImpl(new Impl(*this))
{
    // Making the modifier already sends a rule. Construction therefore throws if the port's
    // largest size is below DEFAULT_MAX_SIZE.
    mImpl->commit(DEFAULT_MIN_SIZE, DEFAULT_MAX_SIZE, DEFAULT_STEP_SIZE, DEFAULT_ITERATION);
}

FrameSizeModifierGrowing::~FrameSizeModifierGrowing() = default;

bool FrameSizeModifierGrowing::Initialize()
{
    RegisterAttribute("Minimum", &FrameSizeModifierGrowing::MinimumGet);
    RegisterAttribute("Maximum", &FrameSizeModifierGrowing::MaximumGet);
    RegisterAttribute("Step", &FrameSizeModifierGrowing::StepGet);
    RegisterAttribute("Iteration", &FrameSizeModifierGrowing::IterationGet);
    return FrameSizeModifier::Initialize();
}

bool FrameSizeModifierGrowing::Finalize()
{
    return FrameSizeModifier::Finalize();
}

int FrameSizeModifierGrowing::MinimumGet() const noexcept
{
    // The rule is held in the request's wider type; a value that came through a setter was an int,
    // so narrowing it loses nothing.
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

// With 100, 1000, 10 and 1 held, StepSet(20) sends 100, 1000, 20 and 1.
void FrameSizeModifierGrowing::StepSet(int step)
{
    mImpl->commit(mImpl->minimum, mImpl->maximum, step, mImpl->iteration);
}

void FrameSizeModifierGrowing::IterationSet(int iteration)
{
    mImpl->commit(mImpl->minimum, mImpl->maximum, mImpl->step, iteration);
}

} // namespace API
