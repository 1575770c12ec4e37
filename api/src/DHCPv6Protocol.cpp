#include "DHCPv6Protocol.h"

#include "ChildObject.h"
#include "DHCPv6Requests.h"
#include "DHCPv6SessionInfo.h"
#include "Duration.h"
#include "Engagement.h"
#include "IPv6Configuration.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "OutstandingReply.h"
#include "ReleaseChildrenOf.h"
#include "RetransmissionWire.h"

namespace API {

namespace Request = Korvanta::Communication::DHCPv6;

/// The client's private state: a pending start and the session information once asked for
/// (released in the reverse order: the session information first, then the start, unread).
class DHCPv6Protocol::Impl
{
public:
    Detail::OutstandingReply<void> pendingStart;
    ChildObject<DHCPv6SessionInfo> sessionInfo;
};

DHCPv6Protocol::DHCPv6Protocol(IPv6Configuration& configuration, const Korvanta::RPC::RemoteId& id)
    : AbstractObject(configuration, "DHCPv6"),
      Korvanta::RPC::ClientObject<DHCPv6Protocol>(configuration.PortGet().getClient(), id),
      mImpl(new Impl)
{
}

DHCPv6Protocol::~DHCPv6Protocol() = default;

bool DHCPv6Protocol::Initialize()
{
    RegisterAttribute("RetransmissionPolicy",
                      [this] { return ConvertRetransmissionPolicyToString(RetransmissionPolicyGet()); });
    RegisterAttribute("SolicitInitialTimeout", [this] { return Duration(SolicitInitialTimeoutGet()); });
    RegisterAttribute("SolicitMaxTimeout", [this] { return Duration(SolicitMaxTimeoutGet()); });
    RegisterAttribute("SolicitMaxRetries", &DHCPv6Protocol::SolicitMaxRetriesGet);
    RegisterAttribute("SolicitMaxDuration", [this] { return Duration(SolicitMaxDurationGet()); });
    RegisterAttribute("RequestInitialTimeout", [this] { return Duration(RequestInitialTimeoutGet()); });
    RegisterAttribute("RequestMaxTimeout", [this] { return Duration(RequestMaxTimeoutGet()); });
    RegisterAttribute("RequestMaxRetries", &DHCPv6Protocol::RequestMaxRetriesGet);
    RegisterAttribute("RequestMaxDuration", [this] { return Duration(RequestMaxDurationGet()); });
    RegisterAttribute("ConfirmInitialTimeout", [this] { return Duration(ConfirmInitialTimeoutGet()); });
    RegisterAttribute("ConfirmMaxTimeout", [this] { return Duration(ConfirmMaxTimeoutGet()); });
    RegisterAttribute("ConfirmMaxRetries", &DHCPv6Protocol::ConfirmMaxRetriesGet);
    RegisterAttribute("ConfirmMaxDuration", [this] { return Duration(ConfirmMaxDurationGet()); });
    RegisterAttribute("RenewInitialTimeout", [this] { return Duration(RenewInitialTimeoutGet()); });
    RegisterAttribute("RenewMaxTimeout", [this] { return Duration(RenewMaxTimeoutGet()); });
    RegisterAttribute("RenewMaxRetries", &DHCPv6Protocol::RenewMaxRetriesGet);
    RegisterAttribute("RenewMaxDuration", [this] { return Duration(RenewMaxDurationGet()); });
    RegisterAttribute("InformInitialTimeout", [this] { return Duration(InformInitialTimeoutGet()); });
    RegisterAttribute("InformMaxTimeout", [this] { return Duration(InformMaxTimeoutGet()); });
    RegisterAttribute("InformMaxRetries", &DHCPv6Protocol::InformMaxRetriesGet);
    RegisterAttribute("InformMaxDuration", [this] { return Duration(InformMaxDurationGet()); });
    return AbstractObject::Initialize();
}

bool DHCPv6Protocol::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessionInfo);
    return AbstractObject::Finalize();
}

void DHCPv6Protocol::Perform()
{
    // A reply sent earlier is taken out of the object before its wait: the object is admitted
    // first, and used until the reply is in.
    const Detail::Engagement collecting(*this);
    if (mImpl->pendingStart.Pending())
        mImpl->pendingStart.Collect();
    else
        send<Request::Perform>();
}

void DHCPv6Protocol::PerformAsync()
{
    mImpl->pendingStart.StartUnlessPending([this] { return send_async<Request::Perform>(); });
}

void DHCPv6Protocol::Release()
{
    send<Request::Release>();
}

void DHCPv6Protocol::ReleaseEnable(bool enable)
{
    send<Request::SetReleaseEnabled>(enable);
}

bool DHCPv6Protocol::ReleaseIsEnabled() const
{
    return send<Request::GetReleaseEnabled>();
}

RetransmissionPolicy DHCPv6Protocol::RetransmissionPolicyGet() const
{
    return Detail::RetransmissionPolicyFromWire(static_cast<int>(send<Request::GetRetransmissionPolicy>()));
}

void DHCPv6Protocol::RetransmissionPolicySet(RetransmissionPolicy policy)
{
    const int wire = Detail::RetransmissionPolicyToWire(policy);
    send<Request::SetRetransmissionPolicy>(static_cast<Request::RetransmissionPolicy>(wire));
}

void DHCPv6Protocol::SolicitInitialTimeoutSet(long long value)
{
    send<Request::SetSolicitInitialTimeout>(value);
}

long long DHCPv6Protocol::SolicitInitialTimeoutGet() const
{
    return send<Request::GetSolicitInitialTimeout>();
}

void DHCPv6Protocol::SolicitMaxTimeoutSet(long long value)
{
    send<Request::SetSolicitMaxTimeout>(value);
}

long long DHCPv6Protocol::SolicitMaxTimeoutGet() const
{
    return send<Request::GetSolicitMaxTimeout>();
}

void DHCPv6Protocol::SolicitMaxRetriesSet(int value)
{
    send<Request::SetSolicitMaxRetries>(value);
}

int DHCPv6Protocol::SolicitMaxRetriesGet() const
{
    return send<Request::GetSolicitMaxRetries>();
}

void DHCPv6Protocol::SolicitMaxDurationSet(long long value)
{
    send<Request::SetSolicitMaxDuration>(value);
}

long long DHCPv6Protocol::SolicitMaxDurationGet() const
{
    return send<Request::GetSolicitMaxDuration>();
}

void DHCPv6Protocol::RequestInitialTimeoutSet(long long value)
{
    send<Request::SetRequestInitialTimeout>(value);
}

long long DHCPv6Protocol::RequestInitialTimeoutGet() const
{
    return send<Request::GetRequestInitialTimeout>();
}

void DHCPv6Protocol::RequestMaxTimeoutSet(long long value)
{
    send<Request::SetRequestMaxTimeout>(value);
}

long long DHCPv6Protocol::RequestMaxTimeoutGet() const
{
    return send<Request::GetRequestMaxTimeout>();
}

void DHCPv6Protocol::RequestMaxRetriesSet(int value)
{
    send<Request::SetRequestMaxRetries>(value);
}

int DHCPv6Protocol::RequestMaxRetriesGet() const
{
    return send<Request::GetRequestMaxRetries>();
}

void DHCPv6Protocol::RequestMaxDurationSet(long long value)
{
    send<Request::SetRequestMaxDuration>(value);
}

long long DHCPv6Protocol::RequestMaxDurationGet() const
{
    return send<Request::GetRequestMaxDuration>();
}

void DHCPv6Protocol::ConfirmInitialTimeoutSet(long long value)
{
    send<Request::SetConfirmInitialTimeout>(value);
}

long long DHCPv6Protocol::ConfirmInitialTimeoutGet() const
{
    return send<Request::GetConfirmInitialTimeout>();
}

void DHCPv6Protocol::ConfirmMaxTimeoutSet(long long value)
{
    send<Request::SetConfirmMaxTimeout>(value);
}

long long DHCPv6Protocol::ConfirmMaxTimeoutGet() const
{
    return send<Request::GetConfirmMaxTimeout>();
}

void DHCPv6Protocol::ConfirmMaxRetriesSet(int value)
{
    send<Request::SetConfirmMaxRetries>(value);
}

int DHCPv6Protocol::ConfirmMaxRetriesGet() const
{
    return send<Request::GetConfirmMaxRetries>();
}

void DHCPv6Protocol::ConfirmMaxDurationSet(long long value)
{
    send<Request::SetConfirmMaxDuration>(value);
}

long long DHCPv6Protocol::ConfirmMaxDurationGet() const
{
    return send<Request::GetConfirmMaxDuration>();
}

void DHCPv6Protocol::RenewInitialTimeoutSet(long long value)
{
    send<Request::SetRenewInitialTimeout>(value);
}

long long DHCPv6Protocol::RenewInitialTimeoutGet() const
{
    return send<Request::GetRenewInitialTimeout>();
}

void DHCPv6Protocol::RenewMaxTimeoutSet(long long value)
{
    send<Request::SetRenewMaxTimeout>(value);
}

long long DHCPv6Protocol::RenewMaxTimeoutGet() const
{
    return send<Request::GetRenewMaxTimeout>();
}

void DHCPv6Protocol::RenewMaxRetriesSet(int value)
{
    send<Request::SetRenewMaxRetries>(value);
}

int DHCPv6Protocol::RenewMaxRetriesGet() const
{
    return send<Request::GetRenewMaxRetries>();
}

void DHCPv6Protocol::RenewMaxDurationSet(long long value)
{
    send<Request::SetRenewMaxDuration>(value);
}

long long DHCPv6Protocol::RenewMaxDurationGet() const
{
    return send<Request::GetRenewMaxDuration>();
}

void DHCPv6Protocol::InformInitialTimeoutSet(long long value)
{
    send<Request::SetInformInitialTimeout>(value);
}

long long DHCPv6Protocol::InformInitialTimeoutGet() const
{
    return send<Request::GetInformInitialTimeout>();
}

void DHCPv6Protocol::InformMaxTimeoutSet(long long value)
{
    send<Request::SetInformMaxTimeout>(value);
}

long long DHCPv6Protocol::InformMaxTimeoutGet() const
{
    return send<Request::GetInformMaxTimeout>();
}

void DHCPv6Protocol::InformMaxRetriesSet(int value)
{
    send<Request::SetInformMaxRetries>(value);
}

int DHCPv6Protocol::InformMaxRetriesGet() const
{
    return send<Request::GetInformMaxRetries>();
}

void DHCPv6Protocol::InformMaxDurationSet(long long value)
{
    send<Request::SetInformMaxDuration>(value);
}

long long DHCPv6Protocol::InformMaxDurationGet() const
{
    return send<Request::GetInformMaxDuration>();
}

DHCPv6SessionInfo* DHCPv6Protocol::DHCPv6SessionInfoGet()
{
    return Detail::LazyChild(mImpl->sessionInfo, *this);
}

} // namespace API
