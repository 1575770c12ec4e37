/*
 * Controls a frame size drawn at random between a minimum and a maximum. Either setter joins its
 * new bound with the held one and hands both to commit, because the server takes the pair as one
 * rule. The getters answer from the pair kept by the last commit.
 */
#include "FrameSizeModifierRandom.h"

#include "Frame.h"
#include "FrameRequests.h"
#include "SendThenKeep.h"

namespace API {

/// The rule the server accepted last.
class FrameSizeModifierRandom::Impl
{
public:
    explicit Impl(FrameSizeModifierRandom& owner) : modifier(owner) {}

    /// Checks both sizes, sends the whole rule, then keeps it.
    void commit(long long min, long long max)
    {
        // Either check can throw, which leaves both the server's rule and the held pair as they
        // were.
        modifier.checkSize(min);
        modifier.checkSize(max);
        Detail::SendThenKeep(
            modifier,
            [&] { modifier.FrameGet()->send<Korvanta::Communication::Frame::SetRandomSizeModifier>(min, max); },
            [&] {
                minimum = min;
                maximum = max;
            });
    }

    FrameSizeModifierRandom& modifier;
    long long minimum = 0;
    long long maximum = 0;
};

FrameSizeModifierRandom::FrameSizeModifierRandom(Frame& frame)
    : FrameSizeModifier(frame, "FrameSizeModifierRandom"), mImpl(new Impl(*this))
{
    // Sends the default pair at once, so the getters and the server agree from the start; a
    // refusal makes the construction fail.
    mImpl->commit(DEFAULT_MIN_SIZE, DEFAULT_MAX_SIZE);
}

FrameSizeModifierRandom::~FrameSizeModifierRandom() = default;

bool FrameSizeModifierRandom::Initialize()
{
    RegisterAttribute("Minimum", &FrameSizeModifierRandom::MinimumGet);
    RegisterAttribute("Maximum", &FrameSizeModifierRandom::MaximumGet);
    return FrameSizeModifier::Initialize();
}

bool FrameSizeModifierRandom::Finalize()
{
    return FrameSizeModifier::Finalize();
}

int FrameSizeModifierRandom::MinimumGet() const noexcept
{
    return static_cast<int>(mImpl->minimum);
}

int FrameSizeModifierRandom::MaximumGet() const noexcept
{
    return static_cast<int>(mImpl->maximum);
}

// With 100 and 1000 held, MinimumSet(200) sends 200 and 1000; the maximum is checked again too,
// against the port's present limit.
void FrameSizeModifierRandom::MinimumSet(int minimum)
{
    mImpl->commit(minimum, mImpl->maximum);
}

void FrameSizeModifierRandom::MaximumSet(int maximum)
{
    mImpl->commit(mImpl->minimum, maximum);
}

Stream* FrameSizeModifierRandom::StreamGet() noexcept
{
    return FrameGet()->StreamGet();
}

} // namespace API
