#pragma once

#include <cstdint>
#include <string>

#include "AbstractObject.h"
#include "ChildObject.h"
#include "FrameTagConversions.h"
#include "FrameTagFormat.h"
#include "FrameTagMetrics.h"
#include "TagFormat.h"
#include "TagMetrics.h"

namespace API {

/// What a frame tag is on either side: its kind, its position (bytes back from the end of the
/// frame), and the format and metrics the server reports, each asked for once and kept (as a
/// child) until dropped. Used from the interpreter's threads, one call at a time.
class FrameTag : public AbstractObject
{
public:
    using frame_position_type = uint32_t;

    /// Registers "Type" and "Position" (describing a tag asks the server for its position). Does
    /// not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the metrics, then the format held. Does not throw.
    bool Finalize() override;

    /// The kind. Does not block; does not throw.
    FrameTagType TypeGet() const noexcept;

    /// The format and the metrics, asked for (GetFormat(), GetMetrics()) on the first call and
    /// kept until dropped (the tag keeps ownership). Block on the server on the first call; throw
    /// ReentrantCall when the first call is refused (nothing is asked then) and the errors of the
    /// request, nothing being kept then.
    FrameTagFormat* FormatGet();
    FrameTagMetrics* MetricsGet();
    /// The text of the format (FormatGet()->FormatStringGet()). Blocks and throws as FormatGet()
    /// and the format's text.
    std::string FormatStringGet();
    /// Drop the format, respectively the metrics, held; the next getter call asks again. Send
    /// nothing; throw ReentrantCall when refused (the object stays then).
    void FormatDestroy();
    void MetricsDestroy();

    /// The position, as the server reports it. Blocks on the server; throws its errors.
    virtual frame_position_type PositionGet() = 0;
    /// Places the tag. Blocks on the server; throws its errors.
    virtual void PositionSet(frame_position_type position) = 0;
    /// The format and metrics, as the server reports them now. Block on the server; throw its
    /// errors.
    virtual packet::TagFormat GetFormat() = 0;
    virtual packet::TagMetrics GetMetrics() = 0;

protected:
    /// A tag of this kind below the parent. Does not block; may throw std::bad_alloc.
    FrameTag(AbstractObject& parent, const std::string& name, FrameTagType type);

private:
    FrameTagType mType;
    ChildObject<FrameTagFormat> mFormat;
    ChildObject<FrameTagMetrics> mMetrics;
};

} // namespace API
