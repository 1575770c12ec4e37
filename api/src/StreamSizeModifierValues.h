#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

#include "Engagement.h"
#include "Frame.h"
#include "SendThenKeep.h"
#include "SizeModifier.h"
#include "Stream.h"

namespace API {
namespace Detail {

/// The values of a stream's size modifier, the last ones that passed the size check, and how they
/// reach the stream's frames: each frame holds a FrameModifier (made when it has none) whose
/// setters carry the values, in the order of `Setters`. The first two values are the minimum and
/// the maximum size, checked before anything is kept or sent.
template <class FrameModifier, std::size_t N>
class StreamSizeModifierValues
{
public:
    using Values = std::array<long long, N>;
    using Setter = void (FrameModifier::*)(int);
    using Setters = std::array<Setter, N>;

    StreamSizeModifierValues(Stream& owner, FrameModifier* (Frame::*held)() noexcept, FrameModifier* (Frame::*made)(),
                             const Setters& setters)
        : stream(owner), mHeld(held), mMade(made), mSetters(setters)
    {
    }

    /// Checks both sizes, then hands the values to every frame. Each value is kept once the first
    /// frame's request that carries it went out (SendThenKeep), or at once on a stream without
    /// frames: the modifier holds what the server took, as its first frame does, also when the call
    /// is cut short or a later frame fails.
    void commit(const SizeModifier& modifier, const Values& next)
    {
        // The values go to the frames through their own modifiers, which are the stream's
        // modifier's relatives, not objects below it: every frame and its size modifier is
        // admitted before anything is kept or sent, and the stream is used until the last frame
        // has its values, so that no frame goes while the frames before it wait.
        Engagement::Admit(modifier);
        const Engagement committing(stream);
        const std::vector<Frame*> frames = stream.FrameGet();
        for (Frame* frame : frames)
            Engagement::AdmitChanging(*frame, {frame->ModifierSizeGet()});
        check(modifier, next);
        if (frames.empty()) {
            values = next;
            return;
        }
        FrameModifier* first = target(*frames.front());
        for (std::size_t i = 0; i < N; ++i)
            SendThenKeep(
                modifier, [&] { (first->*mSetters[i])(static_cast<int>(next[i])); }, [&] { values[i] = next[i]; });
        for (auto frame = std::next(frames.begin()); frame != frames.end(); ++frame)
            apply(**frame, next);
    }

    /// Checks both sizes, then keeps the values: those the modifier is made with, handed to the
    /// frames once it is whole (handOut).
    void keep(const SizeModifier& modifier, const Values& initial)
    {
        check(modifier, initial);
        values = initial;
    }

    /// Hands the values kept to every frame, admitted as by commit().
    void handOut(const SizeModifier& modifier)
    {
        Engagement::Admit(modifier);
        const Engagement committing(stream);
        const std::vector<Frame*> frames = stream.FrameGet();
        for (Frame* frame : frames)
            Engagement::AdmitChanging(*frame, {frame->ModifierSizeGet()});
        for (Frame* frame : frames)
            apply(*frame, values);
    }

    /// Sets the values on the frame's modifier (target).
    void apply(Frame& frame, const Values& which) const
    {
        FrameModifier* modifier = target(frame);
        for (std::size_t i = 0; i < N; ++i)
            (modifier->*mSetters[i])(static_cast<int>(which[i]));
    }

    /// The values kept, with the one at `index` replaced by `value`.
    Values with(std::size_t index, long long value) const
    {
        Values next = values;
        next[index] = value;
        return next;
    }

    Stream& stream;
    Values values{};

private:
    static void check(const SizeModifier& modifier, const Values& which)
    {
        modifier.checkSize(static_cast<unsigned long long>(which[0]));
        modifier.checkSize(static_cast<unsigned long long>(which[1]));
    }

    /// The frame's modifier of this kind; one is made when it has none.
    FrameModifier* target(Frame& frame) const
    {
        FrameModifier* modifier = (frame.*mHeld)();
        return modifier != nullptr ? modifier : (frame.*mMade)();
    }

    FrameModifier* (Frame::*mHeld)() noexcept;
    FrameModifier* (Frame::*mMade)();
    Setters mSetters;
};

} // namespace Detail
} // namespace API
