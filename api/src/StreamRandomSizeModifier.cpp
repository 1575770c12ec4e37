#include "StreamRandomSizeModifier.h"

#include <vector>

#include "Engagement.h"
#include "Frame.h"
#include "FrameSizeModifierRandom.h"
#include "Stream.h"

namespace API {

/// The values kept: the last ones that passed the size check.
class StreamRandomSizeModifier::Impl
{
public:
    explicit Impl(Stream& owner) : stream(owner) {}

    /// Checks both sizes, keeps them, then hands them to every frame.
    void commit(const SizeModifier& modifier, long long min, long long max)
    {
        // The values go to the frames through their own modifiers, which are the stream's
        // modifier's relatives, not objects below it: every frame and its size modifier is
        // admitted before anything is kept or sent, and the stream is used until the last frame
        // has its values, so that no frame goes while the frames before it wait.
        Detail::Engagement::Admit(modifier);
        const Detail::Engagement committing(stream);
        const std::vector<Frame*> frames = admittedFrames();
        keep(modifier, min, max);
        for (Frame* frame : frames)
            apply(*frame);
    }

    /// Checks both sizes, then keeps them.
    void keep(const SizeModifier& modifier, long long min, long long max)
    {
        modifier.checkSize(static_cast<unsigned long long>(min));
        modifier.checkSize(static_cast<unsigned long long>(max));
        minimum = min;
        maximum = max;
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

    /// Gives the frame a random size modifier if it has none, then sets both values on it.
    void apply(Frame& frame) const
    {
        FrameSizeModifierRandom* target = frame.ModifierSizeRandomGet();
        if (target == nullptr)
            target = frame.ModifierSizeRandomSet();
        target->MinimumSet(static_cast<int>(minimum));
        target->MaximumSet(static_cast<int>(maximum));
    }

    Stream& stream;
    long long minimum = 0;
    long long maximum = 0;
};

StreamRandomSizeModifier::StreamRandomSizeModifier(Stream& stream)
    : SizeModifier(stream, "StreamRandomSizeModifier", ModifierType::RandomSize), mImpl(new Impl(stream))
{
    mImpl->keep(*this, 60, 1514);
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
    // The values kept here are read again after each wait for the frame's modifier.
    const Detail::Engagement::Several reading{this, &frame};
    mImpl->apply(frame);
}

} // namespace API
