#pragma once

#include <string>

#include "FrameTag.h"
#include "Proxy.h"

namespace API {

class TaggedRx;

/// The tag a receive analyser looks for in the frames it counts: a time stamp or a sequence
/// number, with its format, metrics and position. It sends nothing itself: every setting and
/// query goes through its analyser's tag operations (TaggedRx), which ask the analyser's server.
/// The format and metrics read last are held (see FrameTag) until a setting changes them. Made
/// on first use by TaggedRx::FrameTagGet() and owned by the analyser. Used from the interpreter's
/// threads, one call at a time.
class FrameTagRx : public FrameTag, public proxy::Proxiable<FrameTagRx>
{
public:
    /// The receive tag of the analyser, of the kind given. Sends nothing; may throw
    /// std::bad_alloc.
    FrameTagRx(TaggedRx& rx, FrameTagType type);
    ~FrameTagRx() override;

    /// Registers the tag's attributes. Sends nothing; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the metrics and the format held, as FrameTag does. Sends nothing; does not throw.
    bool Finalize() override;

    /// The analyser's tag position (bytes back from the end of the frame); nothing is held.
    /// Blocks on the server; throws its errors.
    frame_position_type PositionGet() override;
    /// Sets the analyser's tag position (the same 32 bits as a signed integer on the wire); what
    /// the tag holds stays. Blocks on the server; throws its errors.
    void PositionSet(frame_position_type position) override;
    /// The analyser's tag format and metrics as its server reports them now. Block on the
    /// server; throw its errors.
    packet::TagFormat GetFormat() override;
    packet::TagMetrics GetMetrics() override;

    /// Sets the format when it differs from the current one (FormatGet(), which may ask the
    /// server first); once the request went out, drops the metrics and the format held (also
    /// when the call is cut short in its wait). The tag's own format object, or an equal format,
    /// sends nothing and drops nothing. Blocks on the server. Throws
    /// InvalidEnumException<packet::TagType> for a format of neither kind, PrivateExceptions::
    /// InvalidArgumentException "FrameTagFormat is for different Frame Tag Type" for one of the
    /// other kind (nothing sent), and the server's errors (nothing dropped).
    void FormatSet(const FrameTagFormat& format);
    /// Sets the format named by the text (any letter case), an encoding of the current format's
    /// kind, even when it is already set; once the request went out, drops the metrics and the
    /// format held (also when the call is cut short in its wait). Blocks on the server. Throws
    /// PrivateExceptions::ParseEnumException ("TimeStampFormat: " or "SequenceNumberFormat: " and
    /// the text) for another text, sending nothing, and the server's errors.
    void FormatSetFromString(const std::string& text);
    /// Puts the server's default format back; once the request went out, drops the metrics and
    /// the format held (also when the call is cut short in its wait). Blocks on the server; throws
    /// its errors (nothing dropped).
    void FormatDefaultSet();
    /// Sets the length and alignment of any tag's metrics; once the request went out, drops the
    /// metrics held (also when the call is cut short in its wait). Blocks on the server; throws
    /// its errors (nothing dropped).
    void MetricsSet(const FrameTagMetrics& metrics);
    /// Puts the server's default metrics back; once the request went out, drops the metrics held
    /// (also when the call is cut short in its wait). Blocks on the server; throws its errors
    /// (nothing dropped).
    void MetricsDefaultSet();
    /// Puts the server's default position back (the tag at the very end of the frame); what the
    /// tag holds stays. Blocks on the server; throws its errors.
    void PositionDefaultSet();
    /// Sets the format unchecked; once the request went out, drops the metrics and the format
    /// held (also when the call is cut short in its wait). Blocks on the server; throws its errors
    /// (nothing dropped), and std::logic_error "Invalid tag format" for a kind other than 0 and 1
    /// (nothing sent).
    void SetFormat(const packet::TagFormat& format);

    /// The analyser, the tag's parent. Does not block. Throws PrivateExceptions::BadCastException
    /// "PacketvaneTaggedRx" when the parent is none.
    TaggedRx* GetPacketvaneTaggedRx() const;

private:
    TaggedRx* mRx;
};

} // namespace API
