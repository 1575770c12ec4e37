/*
 * Drives one ICMPv4 echo session that already exists on the traffic server. Setters send a request
 * and hand over the matching cached field in Impl, and getters answer from that cache without
 * asking the server. Initialize sends the default settings when the protocol adopts the session.
 * Finalize sends the destroy request once the counters object is gone.
 */
#include "ICMPEchoSession.h"

#include <limits>

#include "ChildObject.h"
#include "EchoSupport.h"
#include "Exception.h"
#include "ICMPEchoSessionInfo.h"
#include "ICMPProtocol.h"
#include "ICMPRequests.h"
#include "IPv4Address.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"

namespace API {

namespace ICMPv4Requests = Korvanta::Communication::ICMPv4;

/// The session's cached settings and its counters once asked for (released first).
class ICMPEchoSession::Impl
{
public:
    Impl(ICMPProtocol& owningProtocol, int sessionIdentifier) : protocol(owningProtocol), identifier(sessionIdentifier)
    {
    }

    ICMPProtocol& protocol;
    int identifier;
    std::string destination;
    // Payload only: with the 8-byte ICMP header a request is 64 bytes, and 84 with a 20-byte IPv4
    // header.
    int dataSize = 56;
    long long interval = 1000000000;
    // With the default interval of 1000000000 ns, one request per second, this count would take
    // billions of years to run out.
    long long count = std::numeric_limits<long long>::max();
    int ttl = 255;
    int typeOfService = 0;
    ChildObject<ICMPEchoSessionInfo> info;
};

// The protocol has already created the session on the server, so its id is only taken over here.
ICMPEchoSession::ICMPEchoSession(ICMPProtocol& protocol, const Korvanta::RPC::RemoteId& id, int identifier)
    : AbstractObject(protocol, "ICMPSession"),
      Korvanta::RPC::ClientObject<ICMPEchoSession>(protocol.PortGet()->getClient(), id),
      mImpl(new Impl(protocol, identifier))
{
}

ICMPEchoSession::~ICMPEchoSession() = default;

bool ICMPEchoSession::Initialize()
{
    // Sending the defaults makes the server agree with what the getters return from the start.
    // Destination and type of service go out only through their setters.
    send<ICMPv4Requests::SetDataSize>(mImpl->dataSize);
    send<ICMPv4Requests::SetEchoLoopCount>(mImpl->count);
    send<ICMPv4Requests::SetEchoLoopInterval>(mImpl->interval);
    send<ICMPv4Requests::SetTTL>(mImpl->ttl);
    RegisterAttribute("PacketSize", &ICMPEchoSession::DataSizeGet);
    RegisterAttribute("DestinationIP", &ICMPEchoSession::RemoteAddressGet);
    return AbstractObject::Initialize();
}

bool ICMPEchoSession::Finalize()
{
    // The counters object reads through this session's handle, so it must go while the server
    // still knows the session.
    Detail::ReleaseChildrenOf(mImpl, &Impl::info);
    send_cleanup<ICMPv4Requests::DestroySession>();
    return AbstractObject::Finalize();
}

void ICMPEchoSession::RemoteAddressSet(const std::string& address)
{
    // A malformed address throws before anything is sent, so the server and the cached destination
    // stay as they were.
    if (!Korvanta::IPv4Address::IsValidAddress(address))
        throw PrivateExceptions::BadIPAddress(address);
    Detail::SendThenKeep<ICMPv4Requests::SetDestinationIP>(*this, mImpl->destination, address);
}

std::string ICMPEchoSession::RemoteAddressGet() const
{
    return mImpl->destination;
}

void ICMPEchoSession::DataSizeSet(int size)
{
    Detail::SendThenKeep<ICMPv4Requests::SetDataSize>(*this, mImpl->dataSize, size);
}

void ICMPEchoSession::TtlSet(int ttl)
{
    Detail::SendThenKeep<ICMPv4Requests::SetTTL>(*this, mImpl->ttl, ttl);
}

// Can be const because the cached value lives behind mImpl, and the pointer's constness does not
// reach it.
void ICMPEchoSession::TypeOfServiceSet(int typeOfService) const
{
    Detail::SendThenKeep<ICMPv4Requests::SetTypeOfService>(*this, mImpl->typeOfService, typeOfService);
}

void ICMPEchoSession::EchoLoopIntervalSet(long long interval)
{
    Detail::SendThenKeep<ICMPv4Requests::SetEchoLoopInterval>(*this, mImpl->interval, interval);
}

void ICMPEchoSession::EchoLoopCountSet(long long count)
{
    Detail::SendThenKeep<ICMPv4Requests::SetEchoLoopCount>(*this, mImpl->count, count);
}

int ICMPEchoSession::DataSizeGet() const
{
    return mImpl->dataSize;
}

int ICMPEchoSession::TtlGet() const
{
    return mImpl->ttl;
}

int ICMPEchoSession::TypeOfServiceGet() const
{
    return mImpl->typeOfService;
}

long long ICMPEchoSession::EchoLoopIntervalGet() const
{
    return mImpl->interval;
}

long long ICMPEchoSession::EchoLoopCountGet() const
{
    return mImpl->count;
}

int ICMPEchoSession::IdentifierGet() const
{
    return mImpl->identifier;
}

void ICMPEchoSession::EchoRequestSend()
{
    send<ICMPv4Requests::SendEchoRequest>();
}

void ICMPEchoSession::EchoLoopStart()
{
    send<ICMPv4Requests::StartEchoLoop>();
}

void ICMPEchoSession::EchoLoopStop()
{
    send<ICMPv4Requests::StopEchoLoop>();
}

// Only the server's counters are reset; a counters object already made keeps its last reading
// until it is refreshed.
void ICMPEchoSession::EchoStatsClear()
{
    send<ICMPv4Requests::ClearStats>();
}

ICMPEchoSessionInfo* ICMPEchoSession::SessionInfoGet()
{
    return Detail::LazyChild(mImpl->info, *this);
}

ICMPProtocol& ICMPEchoSession::GetICMPProtocol()
{
    return mImpl->protocol;
}

} // namespace API
