#pragma once

#include <memory>

#include "FrameSizeModifier.h"
#include "Proxy.h"

namespace API {

class Stream;

/// Makes the server send one frame at random sizes between a minimum and a maximum (bytes). Every
/// change checks both sizes and sends the whole rule ("Frame.SetRandomSizeModifier" with minimum
/// and maximum); the values held are those the server accepted last. Made by
/// Frame::ModifierSizeRandomSet() and held in the frame's size slot. Used from the interpreter's
/// threads, one call at a time.
class FrameSizeModifierRandom : public FrameSizeModifier, public proxy::Proxiable<FrameSizeModifierRandom>
{
public:
    /// Takes the defaults 60, 1514 after checking both; Initialize() sends them. Blocks on the
    /// server; throws the size check's errors and the server's remote and connection errors (no
    /// modifier comes into being then).
    explicit FrameSizeModifierRandom(Frame& frame);
    ~FrameSizeModifierRandom() override;

    /// Registers "Minimum" and "Maximum", then sends the rule taken. Blocks on the server; throws
    /// its remote and connection errors and std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// The values last accepted. Do not block; do not throw.
    int MinimumGet() const noexcept;
    int MaximumGet() const noexcept;

    /// Send the new value with the other one held after checking both, then keep them. Block on
    /// the server; throw the size check's errors and the server's remote and connection errors,
    /// the values staying as they were.
    void MinimumSet(int minimum);
    void MaximumSet(int maximum);

    /// The stream of the modifier's frame. Does not block; does not throw.
    Stream* StreamGet() noexcept;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
