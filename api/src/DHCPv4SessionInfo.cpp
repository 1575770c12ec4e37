/*
 * Shows the state of a DHCPv4 client's session from two sources. Message counters and message
 * timestamps come from the last reading, which the constructor takes and RefreshImpl replaces, so
 * they belong to one moment and cost no request. Addresses, lease time, transaction identifier and
 * options are asked from the server at each call. The two groups can therefore describe different
 * moments unless a refresh has just been made.
 */
#include "DHCPv4SessionInfo.h"

#include "DHCPSessionCounters.h"
#include "DHCPv4Protocol.h"
#include "DHCPv4Requests.h"
#include "Duration.h"

namespace API {

namespace DHCPv4SessionInfoRequests = Korvanta::Communication::DHCPv4::SessionInfo;

namespace {

/// Creates the object on the server, for the client, and returns its identifier.
Korvanta::RPC::RemoteId CreateDHCPv4SessionInfoOnServer(DHCPv4Protocol& client)
{
    // Called while the base classes are being initialized: the ClientObject base needs the
    // identifier before any member of the new object exists.
    return client.send<DHCPv4SessionInfoRequests::CreateSessionInfo>();
}

} // namespace

/// The object's private state: the last reading.
class DHCPv4SessionInfo::Impl
{
public:
    // Holds no names until the first Take, and a lookup before that would throw.
    Detail::DHCPSessionCounters counters;
};

DHCPv4SessionInfo::DHCPv4SessionInfo(DHCPv4Protocol& client)
    : AbstractObject(client, "DHCPv4SessionInfo"),
      Korvanta::RPC::ClientObject<DHCPv4SessionInfo>(client.getClient(), CreateDHCPv4SessionInfoOnServer(client)),
      mImpl(new Impl)
{
    // Needs mImpl, hence its place in the body. Without this first reading the counter getters
    // would throw CounterUnavailable until someone refreshed.
    RefreshImpl();
}

DHCPv4SessionInfo::~DHCPv4SessionInfo() = default;

// The attributes mix both sources: some read the stored counters, while the addresses, the lease
// time and the transaction identifier each cost a request.
bool DHCPv4SessionInfo::Initialize()
{
    RegisterAttribute("Refresh timestamp", &DHCPv4SessionInfo::RefreshTimestampGet);
    RegisterAttribute("Rx", &DHCPv4SessionInfo::RxGet);
    RegisterAttribute("Tx", &DHCPv4SessionInfo::TxGet);
    RegisterAttribute("SiAddr", &DHCPv4SessionInfo::SiAddrGet);
    RegisterAttribute("GiAddr", &DHCPv4SessionInfo::GiAddrGet);
    RegisterAttribute("DHCPServer", &DHCPv4SessionInfo::DHCPServerAddrGet);
    RegisterAttribute("LeaseTime", [this] { return Duration(LeaseTimeGet()); });
    RegisterAttribute("TransactionID", &DHCPv4SessionInfo::TransactionIDGet);
    RegisterAttribute("Discover.Timestamp.Last", &DHCPv4SessionInfo::DiscoverTimestampLastGet);
    RegisterAttribute("Offer.Timestamp.Last", &DHCPv4SessionInfo::OfferTimestampLastGet);
    RegisterAttribute("Request.Timestamp.Last", &DHCPv4SessionInfo::RequestTimestampLastGet);
    RegisterAttribute("Ack.Timestamp.Last", &DHCPv4SessionInfo::AckTimestampLastGet);
    return AbstractObject::Initialize();
}

bool DHCPv4SessionInfo::Finalize()
{
    return AbstractObject::Finalize();
}

// The reply is complete before Take runs, so a request that throws leaves the previous reading in
// place.
void DHCPv4SessionInfo::RefreshImpl()
{
    mImpl->counters.Take(send<DHCPv4SessionInfoRequests::GetCurrentStats>());
}

// The time that came with the reading, in nanoseconds, and not the moment this object received it.
int64_t DHCPv4SessionInfo::RefreshTimestampGet() const
{
    return mImpl->counters.Timestamp();
}

// The name must match the server's key exactly. A name missing from the reading throws instead of
// giving 0, which keeps "not reported" apart from "none received".
int64_t DHCPv4SessionInfo::RxGet() const
{
    return mImpl->counters.Get("Rx");
}

int64_t DHCPv4SessionInfo::TxGet() const
{
    return mImpl->counters.Get("Tx");
}

// The message timestamps are entries of the same map as Rx and Tx, so they too stay fixed until
// the next refresh and throw when the reading lacks them.
int64_t DHCPv4SessionInfo::DiscoverTimestampLastGet() const
{
    return mImpl->counters.Get("Discover.Timestamp.Last");
}

int64_t DHCPv4SessionInfo::OfferTimestampLastGet() const
{
    return mImpl->counters.Get("Offer.Timestamp.Last");
}

int64_t DHCPv4SessionInfo::RequestTimestampLastGet() const
{
    return mImpl->counters.Get("Request.Timestamp.Last");
}

int64_t DHCPv4SessionInfo::AckTimestampLastGet() const
{
    return mImpl->counters.Get("Ack.Timestamp.Last");
}

// Asked afresh at each call, so it can change without a refresh.
std::string DHCPv4SessionInfo::SiAddrGet() const
{
    return send<DHCPv4SessionInfoRequests::GetSiAddr>();
}

std::string DHCPv4SessionInfo::GiAddrGet() const
{
    return send<DHCPv4SessionInfoRequests::GetGiAddr>();
}

std::string DHCPv4SessionInfo::DHCPServerAddrGet() const
{
    return send<DHCPv4SessionInfoRequests::GetDHCPServerAddr>();
}

// In nanoseconds: a lease of one hour reads as 3600000000000.
int64_t DHCPv4SessionInfo::LeaseTimeGet() const
{
    return send<DHCPv4SessionInfoRequests::GetLeaseTime>();
}

// Widened with its sign: an answer of -1 stays -1.
int64_t DHCPv4SessionInfo::TransactionIDGet() const
{
    return static_cast<int64_t>(send<DHCPv4SessionInfoRequests::GetTransactionID>());
}

// Returned by value and ordered by option number; changing the map has no effect on the server.
std::map<long long, std::string> DHCPv4SessionInfo::DHCPOptionGet() const
{
    return send<DHCPv4SessionInfoRequests::GetDHCPOptions>();
}

} // namespace API
