/*
 * Controls one DHCPv4 client that already exists on the server. Settings are not cached: getters
 * and setters pass them on as requests that wait for the answer. The exchange either runs within
 * Perform or is started by PerformAsync and collected by a later Perform, with pendingStart
 * carrying the outstanding reply between the two. The session information is a child object made
 * when first asked for and released in Finalize, ahead of the base class.
 */
#include "DHCPv4Protocol.h"

#include "ChildObject.h"
#include "DHCPv4Requests.h"
#include "DHCPv4SessionInfo.h"
#include "Duration.h"
#include "Engagement.h"
#include "Exception.h"
#include "IPv4Configuration.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "OutstandingReply.h"
#include "ReleaseChildrenOf.h"
#include "RetransmissionWire.h"

namespace API {

namespace DHCPv4Requests = Korvanta::Communication::DHCPv4;

/// The client's private state: a pending start and the session information once asked for
/// (released in the reverse order: the session information first, then the start, unread).
class DHCPv4Protocol::Impl
{
public:
    // Filled by PerformAsync and emptied by Perform; nothing else here touches it.
    Detail::OutstandingReply<void> pendingStart;
    ChildObject<DHCPv4SessionInfo> sessionInfo;
};

// Sends nothing: the identifier was obtained beforehand, and the connection is the one of the port
// that the configuration belongs to.
DHCPv4Protocol::DHCPv4Protocol(IPv4Configuration& configuration, const Korvanta::RPC::RemoteId& id)
    : AbstractObject(configuration, "DHCPv4"),
      Korvanta::RPC::ClientObject<DHCPv4Protocol>(configuration.PortGet().getClient(), id),
      mImpl(new Impl)
{
}

DHCPv4Protocol::~DHCPv4Protocol() = default;

// Timeouts are registered through lambdas that wrap the nanosecond count in a Duration; flags and
// retry counts need no conversion and are registered as they are.
bool DHCPv4Protocol::Initialize()
{
    RegisterAttribute("RetransmissionPolicy",
                      [this] { return ConvertRetransmissionPolicyToString(RetransmissionPolicyGet()); });
    RegisterAttribute("InitialDiscoverTimeout", [this] { return Duration(DiscoverInitialTimeoutGet()); });
    RegisterAttribute("MaximumDiscoverRetries", &DHCPv4Protocol::DiscoverMaxRetriesGet);
    RegisterAttribute("InitialRequestTimeout", [this] { return Duration(RequestInitialTimeoutGet()); });
    RegisterAttribute("MaximumRequestRetries", &DHCPv4Protocol::RequestMaxRetriesGet);
    RegisterAttribute("BroadcastFlag.Enabled", &DHCPv4Protocol::BroadcastFlagIsEnabled);
    RegisterAttribute("Release.Enabled", &DHCPv4Protocol::ReleaseIsEnabled);
    return AbstractObject::Initialize();
}

// The session information hangs below this client, so it is released while the client is still
// intact.
bool DHCPv4Protocol::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessionInfo);
    return AbstractObject::Finalize();
}

void DHCPv4Protocol::Perform()
{
    // A reply sent earlier is taken out of the object before its wait: the object is admitted
    // first, and used until the reply is in.
    const Detail::Engagement collecting(*this);
    // After PerformAsync this waits for the exchange already under way instead of asking for a
    // second one. Without a pending start it sends the request and waits for it.
    if (mImpl->pendingStart.Pending())
        mImpl->pendingStart.Collect();
    else
        send<DHCPv4Requests::Perform>();
}

// The send is handed over as a function, so that it need not run when a start is still
// outstanding. The outcome is learned when Perform collects the reply.
void DHCPv4Protocol::PerformAsync()
{
    mImpl->pendingStart.StartUnlessPending([this] { return send_async<DHCPv4Requests::Perform>(); });
}

void DHCPv4Protocol::Release()
{
    send<DHCPv4Requests::Release>();
}

// The converter works on plain integers, which lets DHCPv4 and DHCPv6 share it although each has
// its own request enum.
RetransmissionPolicy DHCPv4Protocol::RetransmissionPolicyGet() const
{
    return Detail::RetransmissionPolicyFromWire(static_cast<int>(send<DHCPv4Requests::GetRetransmissionPolicy>()));
}

void DHCPv4Protocol::RetransmissionPolicySet(RetransmissionPolicy policy)
{
    // The converter yields the server's number and the cast only gives it the request's type: a
    // wire value of 110 goes out as RfcSuggested.
    const int wire = Detail::RetransmissionPolicyToWire(policy);
    send<DHCPv4Requests::SetRetransmissionPolicy>(static_cast<DHCPv4Requests::RetransmissionPolicy>(wire));
}

bool DHCPv4Protocol::BroadcastFlagIsEnabled() const
{
    // A server that does not list the request is reported as using broadcast, without being asked.
    if (!getClient().hasCommand<DHCPv4Requests::GetBroadcastFlag>())
        return true;
    return send<DHCPv4Requests::GetBroadcastFlag>();
}

void DHCPv4Protocol::BroadcastFlagEnable(bool enable)
{
    // Reading has a fallback but setting has none: the caller must learn that the flag was not
    // changed, so this throws before sending anything.
    if (!getClient().hasCommand<DHCPv4Requests::SetBroadcastFlag>())
        throw UnsupportedFeature("Unable to configure the Broadcast flag in DHCP.  Please update your server.");
    send<DHCPv4Requests::SetBroadcastFlag>(enable);
}

// Concerns the release the server makes when the port is destroyed, not the explicit Release call.
bool DHCPv4Protocol::ReleaseIsEnabled() const
{
    return send<DHCPv4Requests::GetReleaseEnabled>();
}

void DHCPv4Protocol::ReleaseEnable(bool enable)
{
    send<DHCPv4Requests::SetReleaseEnabled>(enable);
}

// In nanoseconds, so one second reads as 1000000000.
long long DHCPv4Protocol::DiscoverInitialTimeoutGet() const
{
    return send<DHCPv4Requests::GetInitialDiscoverTimeout>();
}

void DHCPv4Protocol::DiscoverInitialTimeoutSet(long long timeout)
{
    send<DHCPv4Requests::SetInitialDiscoverTimeout>(timeout);
}

int DHCPv4Protocol::DiscoverMaxRetriesGet() const
{
    return send<DHCPv4Requests::GetMaximumDiscoverRetries>();
}

// Counts retransmissions and not the first message: 3 allows up to four discover messages.
void DHCPv4Protocol::DiscoverMaxRetriesSet(int retries)
{
    send<DHCPv4Requests::SetMaximumDiscoverRetries>(retries);
}

long long DHCPv4Protocol::RequestInitialTimeoutGet() const
{
    return send<DHCPv4Requests::GetInitialRequestTimeout>();
}

// The request stage has its own timeout and retry count; changing them leaves the discover stage
// as it was.
void DHCPv4Protocol::RequestInitialTimeoutSet(long long timeout)
{
    send<DHCPv4Requests::SetInitialRequestTimeout>(timeout);
}

int DHCPv4Protocol::RequestMaxRetriesGet() const
{
    return send<DHCPv4Requests::GetMaximumRequestRetries>();
}

void DHCPv4Protocol::RequestMaxRetriesSet(int retries)
{
    send<DHCPv4Requests::SetMaximumRequestRetries>(retries);
}

// The first call blocks, since constructing the child creates it on the server and takes a first
// reading. The client keeps ownership: callers must not delete the pointer nor use it after
// Finalize.
DHCPv4SessionInfo* DHCPv4Protocol::DHCPv4SessionInfoGet()
{
    return Detail::LazyChild(mImpl->sessionInfo, *this);
}

} // namespace API
