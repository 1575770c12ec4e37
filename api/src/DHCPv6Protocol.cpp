/*
 * Controls one DHCPv6 client that already exists on the server. Five message kinds (solicit,
 * request, confirm, renew and inform) each have the same four settings: initial timeout, maximum
 * timeout, maximum retries and maximum duration. Each getter and setter of these is one request
 * that waits for the answer, and no value is cached. Perform and PerformAsync share pendingStart,
 * through which a started exchange is collected later. The session information is a child made
 * when first asked for and released in Finalize.
 */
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

namespace DHCPv6Requests = Korvanta::Communication::DHCPv6;

/// The client's private state: a pending start and the session information once asked for
/// (released in the reverse order: the session information first, then the start, unread).
class DHCPv6Protocol::Impl
{
public:
    // Set by PerformAsync and taken by Perform, which is how the second learns that an exchange is
    // already under way.
    Detail::OutstandingReply<void> pendingStart;
    ChildObject<DHCPv6SessionInfo> sessionInfo;
};

// The client was created on the server beforehand, and this only binds its identifier to the
// connection of the configuration's port.
DHCPv6Protocol::DHCPv6Protocol(IPv6Configuration& configuration, const Korvanta::RPC::RemoteId& id)
    : AbstractObject(configuration, "DHCPv6"),
      Korvanta::RPC::ClientObject<DHCPv6Protocol>(configuration.PortGet().getClient(), id),
      mImpl(new Impl)
{
}

DHCPv6Protocol::~DHCPv6Protocol() = default;

// Times are wrapped in a Duration, while retry counts are registered directly. The getters behind
// these attributes each send a request, so reading the full list takes 21 round trips: the policy
// and four settings for each of five message kinds.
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

// Releases the child first, since it was made for this client and refers to it as its parent.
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
    // Decides between collecting and sending: after PerformAsync a new request would run the
    // exchange a second time, so the reply already under way is awaited instead.
    if (mImpl->pendingStart.Pending())
        mImpl->pendingStart.Collect();
    else
        send<DHCPv6Requests::Perform>();
}

// Returns without waiting for the exchange. Whether it succeeded is learned from the Perform that
// collects the reply.
void DHCPv6Protocol::PerformAsync()
{
    mImpl->pendingStart.StartUnlessPending([this] { return send_async<DHCPv6Requests::Perform>(); });
}

// Acts at once on the current lease, whereas ReleaseEnable only changes a setting.
void DHCPv6Protocol::Release()
{
    send<DHCPv6Requests::Release>();
}

void DHCPv6Protocol::ReleaseEnable(bool enable)
{
    send<DHCPv6Requests::SetReleaseEnabled>(enable);
}

bool DHCPv6Protocol::ReleaseIsEnabled() const
{
    return send<DHCPv6Requests::GetReleaseEnabled>();
}

// Goes through int because the shared converter knows neither the DHCPv4 nor the DHCPv6 request
// enum.
RetransmissionPolicy DHCPv6Protocol::RetransmissionPolicyGet() const
{
    return Detail::RetransmissionPolicyFromWire(static_cast<int>(send<DHCPv6Requests::GetRetransmissionPolicy>()));
}

void DHCPv6Protocol::RetransmissionPolicySet(RetransmissionPolicy policy)
{
    // Translated to the server's numbering first; the cast then changes the type and not the
    // number.
    const int wire = Detail::RetransmissionPolicyToWire(policy);
    send<DHCPv6Requests::SetRetransmissionPolicy>(static_cast<DHCPv6Requests::RetransmissionPolicy>(wire));
}

// A time in nanoseconds, like the other timeouts and durations here: one second is 1000000000. The
// value is passed on as given, without a range check on this side.
void DHCPv6Protocol::SolicitInitialTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetSolicitInitialTimeout>(value);
}

long long DHCPv6Protocol::SolicitInitialTimeoutGet() const
{
    return send<DHCPv6Requests::GetSolicitInitialTimeout>();
}

// Caps the growing wait between retransmissions. Leaving out the random part that DHCPv6 adds, an
// initial timeout of 1 s and a maximum of 4 s give waits of 1, 2, 4 and 4 s.
void DHCPv6Protocol::SolicitMaxTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetSolicitMaxTimeout>(value);
}

long long DHCPv6Protocol::SolicitMaxTimeoutGet() const
{
    return send<DHCPv6Requests::GetSolicitMaxTimeout>();
}

// A count and so an int, while the times are long long: a nanosecond value outgrows a 32-bit int
// after about 2.1 s.
void DHCPv6Protocol::SolicitMaxRetriesSet(int value)
{
    send<DHCPv6Requests::SetSolicitMaxRetries>(value);
}

int DHCPv6Protocol::SolicitMaxRetriesGet() const
{
    return send<DHCPv6Requests::GetSolicitMaxRetries>();
}

// Bounds the whole stage, not a single wait. It works beside the retry limit, and in DHCPv6
// whichever is reached first ends the attempts.
void DHCPv6Protocol::SolicitMaxDurationSet(long long value)
{
    send<DHCPv6Requests::SetSolicitMaxDuration>(value);
}

long long DHCPv6Protocol::SolicitMaxDurationGet() const
{
    return send<DHCPv6Requests::GetSolicitMaxDuration>();
}

// The request stage follows a server's advertisement and is timed on its own: the solicit values
// do not carry over.
void DHCPv6Protocol::RequestInitialTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetRequestInitialTimeout>(value);
}

long long DHCPv6Protocol::RequestInitialTimeoutGet() const
{
    return send<DHCPv6Requests::GetRequestInitialTimeout>();
}

void DHCPv6Protocol::RequestMaxTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetRequestMaxTimeout>(value);
}

long long DHCPv6Protocol::RequestMaxTimeoutGet() const
{
    return send<DHCPv6Requests::GetRequestMaxTimeout>();
}

// Limits the request messages only; solicit retries are counted separately.
void DHCPv6Protocol::RequestMaxRetriesSet(int value)
{
    send<DHCPv6Requests::SetRequestMaxRetries>(value);
}

int DHCPv6Protocol::RequestMaxRetriesGet() const
{
    return send<DHCPv6Requests::GetRequestMaxRetries>();
}

void DHCPv6Protocol::RequestMaxDurationSet(long long value)
{
    send<DHCPv6Requests::SetRequestMaxDuration>(value);
}

// Asks the server, so it shows the value in force there and not one remembered from the last set.
long long DHCPv6Protocol::RequestMaxDurationGet() const
{
    return send<DHCPv6Requests::GetRequestMaxDuration>();
}

// Confirm messages check whether addresses obtained earlier still suit the link; their timing
// plays no part in a first exchange of solicit and request.
void DHCPv6Protocol::ConfirmInitialTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetConfirmInitialTimeout>(value);
}

long long DHCPv6Protocol::ConfirmInitialTimeoutGet() const
{
    return send<DHCPv6Requests::GetConfirmInitialTimeout>();
}

void DHCPv6Protocol::ConfirmMaxTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetConfirmMaxTimeout>(value);
}

long long DHCPv6Protocol::ConfirmMaxTimeoutGet() const
{
    return send<DHCPv6Requests::GetConfirmMaxTimeout>();
}

// Sent separately from the duration limit: setting one leaves the other as it was.
void DHCPv6Protocol::ConfirmMaxRetriesSet(int value)
{
    send<DHCPv6Requests::SetConfirmMaxRetries>(value);
}

int DHCPv6Protocol::ConfirmMaxRetriesGet() const
{
    return send<DHCPv6Requests::GetConfirmMaxRetries>();
}

// To change several confirm settings, call each setter in turn. They are separate requests, so a
// failure in between leaves the earlier ones applied.
void DHCPv6Protocol::ConfirmMaxDurationSet(long long value)
{
    send<DHCPv6Requests::SetConfirmMaxDuration>(value);
}

long long DHCPv6Protocol::ConfirmMaxDurationGet() const
{
    return send<DHCPv6Requests::GetConfirmMaxDuration>();
}

// Renew messages extend a lease already held, so this matters after a successful exchange and not
// while obtaining the first lease.
void DHCPv6Protocol::RenewInitialTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetRenewInitialTimeout>(value);
}

long long DHCPv6Protocol::RenewInitialTimeoutGet() const
{
    return send<DHCPv6Requests::GetRenewInitialTimeout>();
}

// Should not lie below the initial renew timeout if the waits are meant to grow; the two are sent
// separately and not compared here.
void DHCPv6Protocol::RenewMaxTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetRenewMaxTimeout>(value);
}

long long DHCPv6Protocol::RenewMaxTimeoutGet() const
{
    return send<DHCPv6Requests::GetRenewMaxTimeout>();
}

void DHCPv6Protocol::RenewMaxRetriesSet(int value)
{
    send<DHCPv6Requests::SetRenewMaxRetries>(value);
}

int DHCPv6Protocol::RenewMaxRetriesGet() const
{
    return send<DHCPv6Requests::GetRenewMaxRetries>();
}

// In nanoseconds as well: ten minutes are 600000000000.
void DHCPv6Protocol::RenewMaxDurationSet(long long value)
{
    send<DHCPv6Requests::SetRenewMaxDuration>(value);
}

long long DHCPv6Protocol::RenewMaxDurationGet() const
{
    return send<DHCPv6Requests::GetRenewMaxDuration>();
}

// Inform messages ask for configuration options without addresses, and their four settings are
// independent of those for leases.
void DHCPv6Protocol::InformInitialTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetInformInitialTimeout>(value);
}

long long DHCPv6Protocol::InformInitialTimeoutGet() const
{
    return send<DHCPv6Requests::GetInformInitialTimeout>();
}

void DHCPv6Protocol::InformMaxTimeoutSet(long long value)
{
    send<DHCPv6Requests::SetInformMaxTimeout>(value);
}

long long DHCPv6Protocol::InformMaxTimeoutGet() const
{
    return send<DHCPv6Requests::GetInformMaxTimeout>();
}

// Takes a plain count, not a time, unlike the other three inform settings.
void DHCPv6Protocol::InformMaxRetriesSet(int value)
{
    send<DHCPv6Requests::SetInformMaxRetries>(value);
}

int DHCPv6Protocol::InformMaxRetriesGet() const
{
    return send<DHCPv6Requests::GetInformMaxRetries>();
}

void DHCPv6Protocol::InformMaxDurationSet(long long value)
{
    send<DHCPv6Requests::SetInformMaxDuration>(value);
}

// Blocks for the answer like the other getters; a caller that needs the value repeatedly should
// keep it.
long long DHCPv6Protocol::InformMaxDurationGet() const
{
    return send<DHCPv6Requests::GetInformMaxDuration>();
}

// Created on the first call and kept in mImpl, which owns it. The pointer must not be deleted by
// the caller and is no longer valid once Finalize has released the child.
DHCPv6SessionInfo* DHCPv6Protocol::DHCPv6SessionInfoGet()
{
    return Detail::LazyChild(mImpl->sessionInfo, *this);
}

} // namespace API
