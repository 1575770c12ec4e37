#pragma once

#include <string>

#include "AbstractModifier.h"

namespace API {

/// What the two stream size modifiers share: the check of a size against the largest frame size
/// of the stream's port. A stream size modifier keeps its values and hands them to a frame size
/// modifier of its kind on each frame the stream has when the values change. Used from the
/// interpreter's threads, one call at a time.
class SizeModifier : public AbstractModifier
{
public:
    /// Do nothing beyond the modifier's own. Do not block; do not throw.
    bool Initialize() override;
    bool Finalize() override;

    /// Accepts a size (read as unsigned, so a negative one is a very large size) from 60 bytes up
    /// to the port's largest frame size, both included. Throws PrivateExceptions::FrameTooSmall
    /// below 60 (asking nothing), else asks the port ("Port.GetMaximumMDL", blocking, throwing
    /// its remote and connection errors) and throws PrivateExceptions::FrameSizeExceedsMDL above
    /// it; either carries the refused size as an unsigned number.
    void checkSize(unsigned long long size) const;

protected:
    /// A modifier of the stream, named after its class. Does not block; may throw std::bad_alloc.
    SizeModifier(Stream& stream, const std::string& name, ModifierType type);
};

} // namespace API
