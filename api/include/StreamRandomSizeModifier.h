#pragma once

#include <memory>

#include "Proxy.h"
#include "SizeModifier.h"

namespace API {

class Frame;

/// One random size rule (minimum, maximum; see FrameSizeModifierRandom) for every frame of a
/// stream. Each change checks both sizes, keeps them, then walks the stream's frames in creation
/// order, giving each a random frame size modifier where it has none and setting its minimum,
/// then its maximum, each as its low 32 bits. Frames added later are not touched
/// (ReCommitValues() gives them the values). Made by Stream::RandomSizeModifierAdd() and held in
/// the stream's frame-size slot; releasing it leaves the frames as they are. Used from the
/// interpreter's threads, one call at a time.
class StreamRandomSizeModifier : public SizeModifier, public proxy::Proxiable<StreamRandomSizeModifier>
{
public:
    /// Commits the defaults 60, 1514 to the stream's frames. Blocks on the server; throws the
    /// size check's errors and those of the frames (frames handled before keep their new
    /// modifiers).
    explicit StreamRandomSizeModifier(Stream& stream);
    ~StreamRandomSizeModifier() override;

    /// Registers "Minimum" and "Maximum". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// The values kept. Do not block; do not throw.
    long long MinimumGet() const noexcept;
    long long MaximumGet() const noexcept;

    /// Check both sizes, then hand them to every frame; each value is kept once the first
    /// frame's request that carries it went out (at once without frames), also when the
    /// installed check ends that wait (Interrupted). Block on the server. Throw the size check's
    /// errors (nothing changes then) and the first error of a frame, which reaches the caller at
    /// once: the values that went out stay kept, the frames before keep theirs, the frames after
    /// are untouched.
    void MinimumSet(long long minimum);
    void MaximumSet(long long maximum);

    /// Hands the values kept to one frame without checking them again. Blocks on the server;
    /// throws the frame's errors.
    void ReCommitValues(Frame& frame);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
