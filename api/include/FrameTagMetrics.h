#pragma once

#include "AbstractObject.h"
#include "Proxy.h"
#include "TagMetrics.h"

namespace API {

class FrameTag;

/// The room a frame tag takes, as one server answer gave it: its length in bytes and the
/// alignment (bytes) of its start within the frame. Made and owned by the tag that asked
/// (FrameTag::MetricsGet()); never changes. Used from the interpreter's threads, one call at a
/// time.
class FrameTagMetrics : public AbstractObject, public proxy::Proxiable<FrameTagMetrics>
{
public:
    /// Does not block; may throw std::bad_alloc.
    FrameTagMetrics(FrameTag* tag, const packet::TagMetrics& metrics);

    /// Registers "Length" and "Alignment". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// The tag described. Do not block; do not throw.
    FrameTag* FrameTagGet() noexcept;
    const FrameTag* FrameTagGet() const noexcept;
    /// The length and the alignment in bytes. Do not block; do not throw.
    unsigned int LengthGet() const noexcept;
    unsigned int AlignmentGet() const noexcept;
    /// The value as given. Does not block; does not throw.
    packet::TagMetrics GetPacketTagMetrics() const noexcept;

private:
    FrameTag* mTag;
    packet::TagMetrics mMetrics;
};

} // namespace API
