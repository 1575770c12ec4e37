#pragma once

#include <cstdint>
#include <string>

#include "AbstractObject.h"

namespace API {

class Frame;

/// What the two field modifiers share: the frame (their parent, which holds one of them in its
/// field slot) and the field the server rewrites in every copy it sends, a number of bytes (the
/// length) from a position (the offset, from the frame's first byte). The modifier lives on the
/// server; this object holds its settings as the server reported or accepted them last. Used
/// from the interpreter's threads, one call at a time.
class FrameFieldModifier : public AbstractObject
{
public:
    /// Do nothing beyond the object's own. Do not block; do not throw.
    bool Initialize() override;
    bool Finalize() override;

    /// The frame the modifier belongs to. Does not block; does not throw.
    Frame* FrameGet() noexcept;

    /// The offset and length held. Do not block; do not throw.
    virtual int32_t OffsetGet() const = 0;
    virtual int32_t LengthGet() const = 0;
    /// Send the value unchecked ("FrameModifier.SetFieldModifierOffset", "...Length"), then keep
    /// it. Block on the server; throw its remote and connection errors (the server refuses an
    /// offset outside the frame and a length it does not support), the value held staying.
    virtual void OffsetSet(int32_t offset) = 0;
    virtual void LengthSet(int32_t length) = 0;

protected:
    /// A modifier of the frame, named after its class. Does not block; may throw std::bad_alloc.
    FrameFieldModifier(Frame& frame, const std::string& name);

private:
    Frame& mFrame;
};

} // namespace API
