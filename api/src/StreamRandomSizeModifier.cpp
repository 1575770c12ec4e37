#include "StreamRandomSizeModifier.h"

#include <iterator>
#include <vector>

#include "Engagement.h"
#include "Frame.h"
#include "FrameSizeModifierRandom.h"
#include "SendThenKeep.h"
#include "Stream.h"

namespace API {

/// The values kept: the last ones that passed the size check.
class StreamRandomSizeModifier::Impl
{
public:
    explicit Impl(Stream& owner) : stream(owner) {}

    /// Checks both sizes, then hands them to every frame. Each value is kept once the first frame's
    /// request that carries it went out (SendThenKeep), or at once on a stream without frames: the
    /// modifier holds what the server took, as its first frame does, also when the call is cut
    /// short or a later frame fails.
    void commit(const SizeModifier& modifier, long long min, long long max)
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
            return;
        }
        FrameSizeModifierRandom* first = target(*frames.front());
        Detail::SendThenKeep(
            modifier, [&] { first->MinimumSet(static_cast<int>(min)); }, [&] { minimum = min; });
        Detail::SendThenKeep(
            modifier, [&] { first->MaximumSet(static_cast<int>(max)); }, [&] { maximum = max; });
        for (auto frame = std::next(frames.begin()); frame != frames.end(); ++frame)
            apply(**frame, min, max);
    }

    /// The frame's random size modifier; one is made when it has none.
    static FrameSizeModifierRandom* target(Frame& frame)
    {
        FrameSizeModifierRandom* modifier = frame.ModifierSizeRandomGet();
        return modifier != nullptr ? modifier : frame.ModifierSizeRandomSet();
    }

    /// Sets both values on the frame's random size modifier (target).
    static void apply(Frame& frame, long long min, long long max)
    {
        FrameSizeModifierRandom* modifier = target(frame);
        modifier->MinimumSet(static_cast<int>(min));
        modifier->MaximumSet(static_cast<int>(max));
    }

    Stream& stream;
    long long minimum = 0;
    long long maximum = 0;
};

StreamRandomSizeModifier::StreamRandomSizeModifier(Stream& stream)
    : SizeModifier(stream, "StreamRandomSizeModifier", ModifierType::RandomSize), mImpl(new Impl(stream))
{
    mImpl->commit(*this, 60, 1514);
}

StreamRandomSizeModifier::~StreamRandomSizeModifier() = default;

bool StreamRandomSizeModifier::Initialize()
{
    RegisterAttribute("Minimum", &StreamRandomSizeModifier::MinimumGet);
    RegisterAttribute("Maximum", &StreamRandomSizeModifier::MaximumGet);
    return SizeModifier::Initialize();
}

bool StreamRandomSizeModifier::Finalize()
{
    return SizeModifier::Finalize();
}

long long StreamRandomSizeModifier::MinimumGet() const noexcept
{
    return mImpl->minimum;
}

long long StreamRandomSizeModifier::MaximumGet() const noexcept
{
    return mImpl->maximum;
}

void StreamRandomSizeModifier::MinimumSet(long long minimum)
{
    mImpl->commit(*this, minimum, mImpl->maximum);
}

void StreamRandomSizeModifier::MaximumSet(long long maximum)
{
    mImpl->commit(*this, mImpl->minimum, maximum);
}

void StreamRandomSizeModifier::ReCommitValues(Frame& frame)
{
    // The modifier is used until the frame has its values.
    const Detail::Engagement::Several reading{this, &frame};
    mImpl->apply(frame, mImpl->minimum, mImpl->maximum);
}

} // namespace API
