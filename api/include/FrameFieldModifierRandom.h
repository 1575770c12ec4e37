#pragma once

#include <cstdint>
#include <memory>

#include "FrameFieldModifier.h"
#include "Proxy.h"

namespace API {

/// A field of random values between the minimum and the maximum. Made on the server by
/// Frame::ModifierFieldRandomAdd() and removed there when it goes (without waiting). Used from
/// the interpreter's threads, one call at a time.
class FrameFieldModifierRandom : public FrameFieldModifier, public proxy::Proxiable<FrameFieldModifierRandom>
{
public:
    /// Makes the modifier on the server ("FrameModifier.AddRandomFieldModifier"), then reads its
    /// offset, length, minimum and maximum. Blocks on the server. Throws UnsupportedFeature "Frame
    /// Field Modifiers" when the server lacks the command (nothing sent), and the remote and
    /// connection errors; a read failing after the creation removes the modifier on the server
    /// first.
    explicit FrameFieldModifierRandom(Frame& frame);
    /// Removes the modifier on the server ("FrameModifier.DestroyFieldModifier", not awaited).
    /// Does not throw.
    ~FrameFieldModifierRandom() override;

    /// Registers "Offset", "Length", "Minimum value" and "Maximum value". Does not block; may
    /// throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing: the modifier is removed on the server with the destructor. Does not throw.
    bool Finalize() override;

    int32_t OffsetGet() const override;
    void OffsetSet(int32_t offset) override;
    int32_t LengthGet() const override;
    void LengthSet(int32_t length) override;

    /// The values held. Do not block; do not throw.
    int64_t MinimumGet() const noexcept;
    int64_t MaximumGet() const noexcept;
    /// Send the value unchecked, then read the minimum and maximum back (the server may adjust
    /// them), which replace what is held. Block on the server; throw its remote and connection
    /// errors: a refused value changes nothing; once the value went out it is held (its getter
    /// answers it), also when the call is cut short (Ctrl-C or a handler's exception in a wait),
    /// and a read failing or cut short keeps it with the values read before.
    void MinimumSet(int64_t value);
    void MaximumSet(int64_t value);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
