#pragma once

#include <memory>

#include "FrameSizeModifier.h"
#include "Proxy.h"

namespace API {

/// Makes the server send one frame at sizes from a minimum to a maximum (bytes), growing by a step
/// after each size was sent a number of times (the iteration). Every change checks both sizes and
/// sends the whole rule ("Frame.SetGrowingSizeModifier" with minimum, maximum, step, iteration);
/// the values held are those the server accepted last. Made by Frame::ModifierSizeGrowingSet()
/// and held in the frame's size slot. Used from the interpreter's threads, one call at a time.
class FrameSizeModifierGrowing : public FrameSizeModifier, public proxy::Proxiable<FrameSizeModifierGrowing>
{
public:
    static const long long DEFAULT_STEP_SIZE = 1;
    static const long long DEFAULT_ITERATION = 1;

    /// Takes the defaults 60, 1514, 1, 1 after checking both sizes; Initialize() sends them.
    /// Blocks on the server; throws the size check's errors and the server's remote and connection
    /// errors (no modifier comes into being then).
    explicit FrameSizeModifierGrowing(Frame& frame);
    ~FrameSizeModifierGrowing() override;

    /// Registers "Minimum", "Maximum", "Step" and "Iteration", then sends the rule taken. Blocks
    /// on the server; throws its remote and connection errors and std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// The values last accepted. Do not block; do not throw.
    int MinimumGet() const noexcept;
    int MaximumGet() const noexcept;
    int StepGet() const noexcept;
    int IterationGet() const noexcept;

    /// Send the new value with the three others held, after checking the minimum and the maximum
    /// to be sent (step and iteration go unchecked), then keep all four. Block on the server;
    /// throw the size check's errors and the server's remote and connection errors, the values
    /// staying as they were.
    void MinimumSet(int minimum);
    void MaximumSet(int maximum);
    void StepSet(int step);
    void IterationSet(int iteration);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
