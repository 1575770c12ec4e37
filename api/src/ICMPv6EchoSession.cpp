/*
 * Drives one ICMPv6 echo session, which its own constructor creates on the traffic server. Setters
 * send a request and hand over the matching cached field, getters read the cache, and the echo
 * commands are plain requests without arguments. Initialize sends the defaults, and Finalize
 * releases the counters object before it destroys the session on the server.
 */
#include "ICMPv6EchoSession.h"

#include <limits>

#include "ChildObject.h"
#include "EchoSupport.h"
#include "Exception.h"
#include "ICMPRequests.h"
#include "ICMPv6EchoSessionInfo.h"
#include "ICMPv6Protocol.h"
#include "IPv6Address.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"

namespace API {

namespace ICMPv6Requests = Korvanta::Communication::ICMPv6;

/// The session's cached settings and its counters once asked for (released first).
class ICMPv6EchoSession::Impl
{
public:
    Impl(ICMPv6Protocol& owningProtocol, int sessionIdentifier)
        : protocol(owningProtocol), identifier(sessionIdentifier)
    {
    }

    ICMPv6Protocol& protocol;
    std::string destination;
    // Payload only: with the 8-byte ICMPv6 header a request is 64 bytes, and 104 with the 40-byte
    // IPv6 header.
    int dataSize = 56;
    // In nanoseconds, so one request per second.
    long long interval = 1000000000;
    // The largest value the type holds, so that by default a loop runs until EchoLoopStop in
    // practice.
    long long count = std::numeric_limits<long long>::max();
    int hopLimit = 128;
    int trafficClass = 0;
    int identifier;
    ChildObject<ICMPv6EchoSessionInfo> info;
};

namespace {

/// Creates the session on the server, for the protocol's port, and returns its identifier.
Korvanta::RPC::RemoteId CreateICMPv6EchoSessionOnServer(ICMPv6Protocol& protocol, int identifier)
{
    // Takes only the protocol and the identifier, so it can run while the session's base classes
    // are still being built.
    return protocol.PortGet()->send<ICMPv6Requests::CreateSession>(identifier);
}

} // namespace

// The id that CreateSession returns feeds the ClientObject base, so the session exists on the
// server before mImpl is set. If the request throws, no session object comes into being.
ICMPv6EchoSession::ICMPv6EchoSession(ICMPv6Protocol& protocol, int identifier)
    : AbstractObject(protocol, "ICMPv6EchoSession"),
      Korvanta::RPC::ClientObject<ICMPv6EchoSession>(protocol.PortGet()->getClient(),
                                                     CreateICMPv6EchoSessionOnServer(protocol, identifier)),
      mImpl(new Impl(protocol, identifier))
{
}

ICMPv6EchoSession::~ICMPv6EchoSession() = default;

bool ICMPv6EchoSession::Initialize()
{
    // Brings the server in line with the cached defaults, so getters are right before any setter
    // is called. The destination and the traffic class are sent only by their setters.
    send<ICMPv6Requests::SetDataSize>(mImpl->dataSize);
    send<ICMPv6Requests::SetEchoLoopCount>(mImpl->count);
    send<ICMPv6Requests::SetEchoLoopInterval>(mImpl->interval);
    send<ICMPv6Requests::SetHopLimit>(mImpl->hopLimit);
    RegisterAttribute("PacketSize", &ICMPv6EchoSession::DataSizeGet);
    RegisterAttribute("Remote Address", &ICMPv6EchoSession::RemoteAddressGet);
    return AbstractObject::Initialize();
}

bool ICMPv6EchoSession::Finalize()
{
    // The counters object sends its refreshes through this session, so it is released before the
    // session's id is given up.
    Detail::ReleaseChildrenOf(mImpl, &Impl::info);
    send<ICMPv6Requests::DestroySession>();
    return AbstractObject::Finalize();
}

// Nothing to fetch: the settings come from this side, and the counters are refreshed by the
// ICMPv6EchoSessionInfo object.
void ICMPv6EchoSession::RefreshImpl() {}

void ICMPv6EchoSession::RemoteAddressSet(const std::string& address)
{
    // Checked first, so a bad address throws with nothing sent and the old destination still
    // cached.
    if (!Korvanta::IPv6Address::IsValidAddress(address))
        throw PrivateExceptions::BadIPAddress(address);
    Detail::SendThenKeep<ICMPv6Requests::SetDestinationIP>(*this, mImpl->destination, address);
}

std::string ICMPv6EchoSession::RemoteAddressGet() const
{
    return mImpl->destination;
}

void ICMPv6EchoSession::DataSizeSet(int size)
{
    Detail::SendThenKeep<ICMPv6Requests::SetDataSize>(*this, mImpl->dataSize, size);
}

void ICMPv6EchoSession::HopLimitSet(int hopLimit)
{
    Detail::SendThenKeep<ICMPv6Requests::SetHopLimit>(*this, mImpl->hopLimit, hopLimit);
}

void ICMPv6EchoSession::TrafficClassSet(int trafficClass)
{
    Detail::SendThenKeep<ICMPv6Requests::SetTrafficClass>(*this, mImpl->trafficClass, trafficClass);
}

void ICMPv6EchoSession::EchoLoopIntervalSet(long long interval)
{
    Detail::SendThenKeep<ICMPv6Requests::SetEchoLoopInterval>(*this, mImpl->interval, interval);
}

void ICMPv6EchoSession::EchoLoopCountSet(long long count)
{
    Detail::SendThenKeep<ICMPv6Requests::SetEchoLoopCount>(*this, mImpl->count, count);
}

int ICMPv6EchoSession::DataSizeGet() const
{
    return mImpl->dataSize;
}

int ICMPv6EchoSession::HopLimitGet() const
{
    return mImpl->hopLimit;
}

int ICMPv6EchoSession::TrafficClassGet() const
{
    return mImpl->trafficClass;
}

long long ICMPv6EchoSession::EchoLoopIntervalGet() const
{
    return mImpl->interval;
}

long long ICMPv6EchoSession::EchoLoopCountGet() const
{
    return mImpl->count;
}

int ICMPv6EchoSession::IdentifierGet() const
{
    return mImpl->identifier;
}

void ICMPv6EchoSession::EchoRequestSend()
{
    send<ICMPv6Requests::SendEchoRequest>();
}

// Carries no arguments, because count and interval reached the server earlier, from Initialize or
// their setters.
void ICMPv6EchoSession::EchoLoopStart()
{
    send<ICMPv6Requests::StartEchoLoop>();
}

void ICMPv6EchoSession::EchoLoopStop()
{
    send<ICMPv6Requests::StopEchoLoop>();
}

// Does not touch the counters object; its getters show the old numbers until the next refresh.
void ICMPv6EchoSession::EchoStatisticsClear()
{
    send<ICMPv6Requests::ClearStats>();
}

// The first call builds the counters object, whose constructor reads from the server, so it can
// take a round trip and throw.
ICMPv6EchoSessionInfo* ICMPv6EchoSession::SessionInfoGet()
{
    return Detail::LazyChild(mImpl->info, *this);
}

ICMPv6Protocol& ICMPv6EchoSession::GetICMPv6Protocol()
{
    return mImpl->protocol;
}

const ICMPv6Protocol& ICMPv6EchoSession::GetICMPv6Protocol() const
{
    return mImpl->protocol;
}

} // namespace API
