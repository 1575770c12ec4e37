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

namespace Request = Korvanta::Communication::ICMPv6;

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
    int dataSize = 56;
    long long interval = 1000000000;
    long long count = std::numeric_limits<long long>::max();
    int hopLimit = 128;
    int trafficClass = 0;
    int identifier;
    ChildObject<ICMPv6EchoSessionInfo> info;
};

namespace {

/// Creates the session on the server, for the protocol's port, and returns its identifier.
Korvanta::RPC::RemoteId CreateOnServer(ICMPv6Protocol& protocol, int identifier)
{
    return protocol.PortGet()->send<Request::CreateSession>(identifier);
}

} // namespace

ICMPv6EchoSession::ICMPv6EchoSession(ICMPv6Protocol& protocol, int identifier)
    : AbstractObject(protocol, "ICMPv6EchoSession"),
      Korvanta::RPC::ClientObject<ICMPv6EchoSession>(protocol.PortGet()->getClient(),
                                                     CreateOnServer(protocol, identifier)),
      mImpl(new Impl(protocol, identifier))
{
}

ICMPv6EchoSession::~ICMPv6EchoSession() = default;

bool ICMPv6EchoSession::Initialize()
{
    send<Request::SetDataSize>(mImpl->dataSize);
    send<Request::SetEchoLoopCount>(mImpl->count);
    send<Request::SetEchoLoopInterval>(mImpl->interval);
    send<Request::SetHopLimit>(mImpl->hopLimit);
    RegisterAttribute("PacketSize", &ICMPv6EchoSession::DataSizeGet);
    RegisterAttribute("Remote Address", &ICMPv6EchoSession::RemoteAddressGet);
    return AbstractObject::Initialize();
}

bool ICMPv6EchoSession::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::info);
    send<Request::DestroySession>();
    return AbstractObject::Finalize();
}

void ICMPv6EchoSession::RefreshImpl() {}

void ICMPv6EchoSession::RemoteAddressSet(const std::string& address)
{
    if (!Korvanta::IPv6Address::IsValidAddress(address))
        throw PrivateExceptions::BadIPAddress(address);
    Detail::SendThenKeep<Request::SetDestinationIP>(*this, mImpl->destination, address);
}

std::string ICMPv6EchoSession::RemoteAddressGet() const
{
    return mImpl->destination;
}

void ICMPv6EchoSession::DataSizeSet(int size)
{
    Detail::SendThenKeep<Request::SetDataSize>(*this, mImpl->dataSize, size);
}

void ICMPv6EchoSession::HopLimitSet(int hopLimit)
{
    Detail::SendThenKeep<Request::SetHopLimit>(*this, mImpl->hopLimit, hopLimit);
}

void ICMPv6EchoSession::TrafficClassSet(int trafficClass)
{
    Detail::SendThenKeep<Request::SetTrafficClass>(*this, mImpl->trafficClass, trafficClass);
}

void ICMPv6EchoSession::EchoLoopIntervalSet(long long interval)
{
    Detail::SendThenKeep<Request::SetEchoLoopInterval>(*this, mImpl->interval, interval);
}

void ICMPv6EchoSession::EchoLoopCountSet(long long count)
{
    Detail::SendThenKeep<Request::SetEchoLoopCount>(*this, mImpl->count, count);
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
    send<Request::SendEchoRequest>();
}

void ICMPv6EchoSession::EchoLoopStart()
{
    send<Request::StartEchoLoop>();
}

void ICMPv6EchoSession::EchoLoopStop()
{
    send<Request::StopEchoLoop>();
}

void ICMPv6EchoSession::EchoStatisticsClear()
{
    send<Request::ClearStats>();
}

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
