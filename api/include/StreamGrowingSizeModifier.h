#pragma once

#include <memory>

#include "Proxy.h"
#include "SizeModifier.h"

namespace API {

class Frame;

/// One growing size rule (minimum, maximum, step, iteration; see FrameSizeModifierGrowing) for
/// every frame of a stream. Each change checks both sizes, keeps the four values, then walks the
/// stream's frames in creation order, giving each a growing frame size modifier where it has none
/// and setting its minimum, maximum, step and iteration in this order, each as its low 32 bits.
/// Frames added later are not touched (ReCommitValues() gives them the values). Made by
/// Stream::GrowingSizeModifierAdd() and held in the stream's frame-size slot; releasing it
/// leaves the frames as they are. Used from the interpreter's threads, one call at a time.
class StreamGrowingSizeModifier : public SizeModifier, public proxy::Proxiable<StreamGrowingSizeModifier>
{
public:
    /// Commits the defaults 60, 1514, 1, 1 to the stream's frames. Blocks on the server; throws
    /// the size check's errors and those of the frames (frames handled before keep their new
    /// modifiers).
    explicit StreamGrowingSizeModifier(Stream& stream);
    ~StreamGrowingSizeModifier() override;

    /// Registers "Minimum", "Maximum", "Step" and "Iteration". Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// The values kept. Do not block; do not throw.
    long long MinimumGet() const noexcept;
    long long MaximumGet() const noexcept;
    long long StepGet() const noexcept;
    long long IterationGet() const noexcept;

    /// Check the minimum and maximum, then hand the new value with the three others to every
    /// frame; each value is kept once the first frame's request that carries it went out (at
    /// once without frames), also when the installed check ends that wait (Interrupted). Block on
    /// the server. Throw the size check's errors (nothing changes then) and the first error of a
    /// frame, which reaches the caller at once: the values that went out stay kept, the frames
    /// before keep theirs, the frames after are untouched.
    void MinimumSet(long long minimum);
    void MaximumSet(long long maximum);
    void StepSet(long long step);
    void IterationSet(long long iteration);

    /// Hands the values kept to one frame, as to each frame on a change, without checking them
    /// again. Blocks on the server; throws the frame's errors.
    void ReCommitValues(Frame& frame);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
