#include "RTPSessionInfo.h"

#include "ChildObject.h"
#include "ChildObjects.h"
#include "LazyChild.h"
#include "RTPInboundResult.h"
#include "RTPOutboundResult.h"
#include "RTPProtocol.h"
#include "RTPRequests.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace RTPRequests = Korvanta::Communication::RTP;

/// The session, then the results, released in the reverse order: the inbound results (the last
/// first), then the outbound result.
class RTPSessionInfo::Impl
{
public:
    explicit Impl(RTPProtocol& owner) : session(owner) {}

    RTPProtocol& session;
    ChildObject<RTPOutboundResult> outbound;
    ChildObjects<RTPInboundResult> inbound;
};

RTPSessionInfo::RTPSessionInfo(RTPProtocol& session) : AbstractObject(session, "SessionInfo"), mImpl(new Impl(session))
{
}

RTPSessionInfo::~RTPSessionInfo()
{
    // Taken out first: what Finalize() left finds the session information without private
    // state as it goes.
    std::unique_ptr<Impl> state = std::move(mImpl);
}

bool RTPSessionInfo::Initialize()
{
    return AbstractObject::Initialize();
}

bool RTPSessionInfo::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::inbound, &Impl::outbound);
    return AbstractObject::Finalize();
}

void RTPSessionInfo::RefreshImpl()
{
    InboundResultGet();
}

std::vector<RTPInboundResult*> RTPSessionInfo::InboundResultGet()
{
    mImpl->inbound.RemoveAll();
    const std::vector<RTPRequests::InboundCounters> sources = mImpl->session.send<RTPRequests::GetInboundResults>();
    for (const RTPRequests::InboundCounters& counters : sources)
        mImpl->inbound.Add(new RTPInboundResult(*this, counters));
    return mImpl->inbound.Get();
}

RTPOutboundResult* RTPSessionInfo::OutboundResultGet()
{
    return Detail::LazyChild(mImpl->outbound, *this);
}

RTPProtocol* RTPSessionInfo::GetRTPProtocol() const
{
    return &mImpl->session;
}

} // namespace API
