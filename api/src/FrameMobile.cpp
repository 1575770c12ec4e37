#include "FrameMobile.h"

#include <utility>
#include <vector>

#include "ChildObject.h"
#include "Engagement.h"
#include "FrameRequests.h"
#include "FrameResultHistory.h"
#include "FrameResultSnapshot.h"
#include "FrameTagTx.h"
#include "HeldChild.h"
#include "HexText.h"
#include "LazyChild.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "StreamMobile.h"
#include "StringUtils.h"

namespace API {

namespace FrameRequests = Korvanta::Communication::Frame;

namespace {

Korvanta::RPC::RemoteId CreateFrameMobileOnHub(StreamMobile& stream)
{
    return stream.send<FrameRequests::Create>();
}

} // namespace

/// The frame's payload and results, released in the reverse of this order.
class FrameMobile::Impl
{
public:
    explicit Impl(StreamMobile& owner) : stream(owner), payload(60, 0) {}

    StreamMobile& stream;
    std::vector<unsigned char> payload;
    ChildObject<FrameTagTx> timeTag;
    ChildObject<FrameResultSnapshot> resultSnapshot;
    ChildObject<FrameResultHistory> resultHistory;
};

FrameMobile::FrameMobile(StreamMobile& stream)
    : AbstractObject(stream, "FrameMobile"),
      Korvanta::RPC::ClientObject<FrameMobile>(stream.getClient(), CreateFrameMobileOnHub(stream)),
      mImpl(new Impl(stream))
{
}

FrameMobile::~FrameMobile() = default;

bool FrameMobile::Initialize()
{
    RegisterAttribute("Payload", &FrameMobile::PayloadGet);
    return AbstractObject::Initialize();
}

bool FrameMobile::Finalize()
{
    send_cleanup<FrameRequests::Destroy>();
    Detail::ReleaseChildrenOf(mImpl, &Impl::resultHistory, &Impl::resultSnapshot, &Impl::timeTag);
    return AbstractObject::Finalize();
}

StreamMobile* FrameMobile::StreamGet() noexcept
{
    return &mImpl->stream;
}

void FrameMobile::PayloadSet(const std::string& text)
{
    // Held before it is sent: a payload the hub refuses stays the one held. The call is admitted
    // before that, so that a refused call keeps nothing.
    std::vector<unsigned char> payload = Detail::BytesFromHexText(text);
    Detail::Engagement::Admit(*this);
    mImpl->payload = std::move(payload);
    send<FrameRequests::SetPayload>(mImpl->payload);
}

std::string FrameMobile::PayloadGet() const
{
    return ToHexString(mImpl->payload);
}

FrameTagTx* FrameMobile::FrameTagTimeGet()
{
    return Detail::LazyChild(mImpl->timeTag, *this, FrameTagType::TimeStamp);
}

void FrameMobile::ResultClear()
{
    // The results below are emptied once the request went out, also when its wait is cut short
    // (SendThenKeep): they are admitted with the call, so that a refusal comes before the request.
    Detail::Engagement::AdmitChanging(*this, {Detail::HeldChild(mImpl->resultHistory), Detail::HeldChild(mImpl->resultSnapshot)});
    Detail::SendThenKeep(*this, [this] { send<FrameRequests::ClearCounters>(); }, [this] {
        Detail::ClearHeld(mImpl->resultHistory);
        Detail::ClearHeld(mImpl->resultSnapshot);
    });
}

FrameResultSnapshot* FrameMobile::ResultGet()
{
    return Detail::LazyChild(mImpl->resultSnapshot, *this);
}

FrameResultHistory* FrameMobile::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->resultHistory, *this);
}

} // namespace API
