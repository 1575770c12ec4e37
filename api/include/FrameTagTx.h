#pragma once

#include <memory>

#include "FrameTag.h"
#include "Proxy.h"

namespace API {

class Frame;
class FrameMobile;

/// A tag the server writes into every copy of a frame it sends: a time stamp or a sequence number,
/// switched on or off, at a position the script or the server chooses; the server decides its
/// format and metrics. Each request ("Frame.EnableTag", "Frame.GetTagPosition", ...) names the
/// frame and the tag's kind. Made on first use by Frame::FrameTagTimeGet() or
/// Frame::FrameTagSequenceGet() (or FrameMobile::FrameTagTimeGet(), whose requests go to the hub)
/// and owned by the frame; it lives on the server as part of its
/// frame, so releasing it sends nothing. Used from the interpreter's threads, one call at a time.
class FrameTagTx : public FrameTag, public proxy::Proxiable<FrameTagTx>
{
public:
    /// A disabled tag of this kind of the frame. Sends nothing; may throw std::bad_alloc.
    FrameTagTx(Frame& frame, FrameTagType type);
    /// The same for a frame of a wireless endpoint's stream. Sends nothing; may throw
    /// std::bad_alloc.
    FrameTagTx(FrameMobile& frame, FrameTagType type);
    ~FrameTagTx() override;

    /// Switches the tag off on the server ("Frame.EnableTag" with false), then registers
    /// "Enabled" and the tag's attributes. Blocks on the server; throws its errors (the frame
    /// keeps no tag then).
    bool Initialize() override;
    /// Sends nothing. Does not throw.
    bool Finalize() override;

    /// Whether the tag is on, as last accepted. Does not block; does not throw.
    bool IsEnabled() const noexcept;
    /// Switches the tag on or off ("Frame.EnableTag"), then keeps the switch. Blocks on the
    /// server; throws its errors, the switch held staying.
    void Enable(bool enable);

    /// The position ("Frame.GetTagPosition"), read as unsigned; nothing is kept. Blocks on the
    /// server; throws its errors.
    frame_position_type PositionGet() override;
    /// Places the tag ("Frame.SetTagPosition", the same 32 bits as a signed integer). Blocks on
    /// the server; throws its errors.
    void PositionSet(frame_position_type position) override;
    /// Hands the placement back to the server ("Frame.SetAutomaticTagPosition"). Blocks on the
    /// server; throws its errors.
    void PositionAutomaticSet();
    /// "Frame.GetTagFormat" and "Frame.GetTagMetrics". Block on the server; throw its errors.
    packet::TagFormat GetFormat() override;
    packet::TagMetrics GetMetrics() override;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
