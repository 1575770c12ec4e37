#include "RTCPSessionInfo.h"

#include "ChildObject.h"
#include "ChildObjects.h"
#include "RTCPInboundResult.h"
#include "RTCPOutboundResult.h"
#include "RTCPProtocol.h"
#include "RTCPRequests.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace RTCPRequests = Korvanta::Communication::RTCP;

/// The session and the results, released in the reverse order: the outbound result, then the
/// inbound results (the last first). Made with the first fetch.
class RTCPSessionInfo::Impl
{
public:
    Impl(RTCPProtocol& rtcp, RTCPSessionInfo& self) : session(rtcp), owner(self) { refresh(); }

    /// Replaces the inbound results, then the outbound result, by the server's. The inbound
    /// results go once their release is admitted: a refused refresh removes none of them.
    void refresh()
    {
        inbound.RemoveAll();
        const std::vector<RTCPRequests::InboundResult> records = session.send<RTCPRequests::GetInboundResults>();
        for (const RTCPRequests::InboundResult& record : records)
            inbound.Add(new RTCPInboundResult(owner, record));
        const RTCPRequests::OutboundResult sent = session.send<RTCPRequests::GetOutboundResult>();
        outbound = ChildObject<RTCPOutboundResult>(new RTCPOutboundResult(owner, sent));
    }

    RTCPProtocol& session;
    RTCPSessionInfo& owner;
    ChildObjects<RTCPInboundResult> inbound;
    ChildObject<RTCPOutboundResult> outbound;
};

RTCPSessionInfo::RTCPSessionInfo(RTCPProtocol& session)
    : AbstractObject(session, "RTCPSessionInfo"), mImpl(new Impl(session, *this))
{
}

RTCPSessionInfo::~RTCPSessionInfo() = default;

bool RTCPSessionInfo::Initialize()
{
    return AbstractObject::Initialize();
}

bool RTCPSessionInfo::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::outbound, &Impl::inbound);
    return AbstractObject::Finalize();
}

void RTCPSessionInfo::RefreshImpl()
{
    mImpl->refresh();
}

std::vector<RTCPInboundResult*> RTCPSessionInfo::InboundResultsGet()
{
    return mImpl->inbound.Get();
}

RTCPOutboundResult* RTCPSessionInfo::OutboundResultsGet()
{
    return mImpl->outbound.Get();
}

RTCPProtocol* RTCPSessionInfo::GetRTCPProtocol()
{
    return &mImpl->session;
}

const RTCPProtocol* RTCPSessionInfo::GetRTCPProtocol() const
{
    return &mImpl->session;
}

} // namespace API
