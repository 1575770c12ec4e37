/*
 * Implements the tag of a frame to be sent, for both Frame and FrameMobile. Requests go out
 * through the frame, with the tag's kind as first argument, since the tag has no sender of its
 * own. Only the enabled switch is remembered here; position, format and metrics are asked for on
 * each call, and the base class holds the objects built from the last two.
 */
#include "FrameTagTx.h"

#include "Frame.h"
#include "FrameMobile.h"
#include "FrameRequests.h"
#include "InvalidEnumException.h"
#include "SendThenKeep.h"

namespace API {

namespace FrameRequests = Korvanta::Communication::Frame;

/// The frame the tag belongs to (the sender of its requests) and the switch last accepted.
class FrameTagTx::Impl
{
public:
    Impl(const Korvanta::RPC::RequestSender& owner, FrameTagType kind) : frame(owner), type(kind) {}

    /// Sends Req for the frame and the tag's kind (0 time stamp, 1 sequence number), with the
    /// further arguments. Throws InvalidEnumException<FrameTagType> for another kind, sending
    /// nothing.
    template <class Req, class... Args>
    typename Req::result_type send(Args... args) const
    {
        // For a sequence number tag, send<EnableTag>(true) becomes frame.send<EnableTag>(1, true).
        return frame.send<Req>(wireType(), args...);
    }

    int wireType() const
    {
        switch (type) {
        case FrameTagType::TimeStamp:
            return static_cast<int>(packet::TagType::TimeStamp);
        case FrameTagType::SequenceNumber:
            return static_cast<int>(packet::TagType::SequenceNumber);
        }
        // Evaluated as an argument of the frame's send, so the throw comes before any request.
        throw InvalidEnumerator(type);
    }

    // Not owned: the frame must outlive the tag's use of it.
    const Korvanta::RPC::RequestSender& frame;
    FrameTagType type;
    bool enabled = false;
};

FrameTagTx::FrameTagTx(Frame& frame, FrameTagType type)
    : FrameTag(frame, "FrameTagTx", type), mImpl(new Impl(frame, type))
{
}

FrameTagTx::FrameTagTx(FrameMobile& frame, FrameTagType type)
    : FrameTag(frame, "FrameTagTx", type), mImpl(new Impl(frame, type))
{
}

FrameTagTx::~FrameTagTx() = default;

bool FrameTagTx::Initialize()
{
    // Sends the initial value, false, so that the server and the remembered switch agree from the
    // start.
    mImpl->send<FrameRequests::EnableTag>(mImpl->enabled);
    RegisterAttribute("Enabled", &FrameTagTx::IsEnabled);
    return FrameTag::Initialize();
}

bool FrameTagTx::Finalize()
{
    return FrameTag::Finalize();
}

bool FrameTagTx::IsEnabled() const noexcept
{
    return mImpl->enabled;
}

void FrameTagTx::Enable(bool enable)
{
    Detail::SendThenKeep(*this, mImpl->enabled, enable, [&] { mImpl->send<FrameRequests::EnableTag>(enable); });
}

FrameTag::frame_position_type FrameTagTx::PositionGet()
{
    return static_cast<frame_position_type>(mImpl->send<FrameRequests::GetTagPosition>());
}

void FrameTagTx::PositionSet(frame_position_type position)
{
    mImpl->send<FrameRequests::SetTagPosition>(static_cast<int>(position));
}

void FrameTagTx::PositionAutomaticSet()
{
    // Nothing needs dropping afterwards, because the position is not kept here.
    mImpl->send<FrameRequests::SetAutomaticTagPosition>();
}

packet::TagFormat FrameTagTx::GetFormat()
{
    return mImpl->send<FrameRequests::GetTagFormat>();
}

packet::TagMetrics FrameTagTx::GetMetrics()
{
    return mImpl->send<FrameRequests::GetTagMetrics>();
}

} // namespace API
