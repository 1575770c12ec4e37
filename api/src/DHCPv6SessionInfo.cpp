/*
 * Holds the message counters of a client's DHCPv6 session as last read and serves them as
 * attributes. The constructor has the server create a session-information object and takes a first
 * reading; RefreshImpl() fetches another one. The getters look into the stored reading by name and
 * send no request themselves, so polling them without a refresh shows nothing new.
 */
#include "DHCPv6SessionInfo.h"

#include "DHCPSessionCounters.h"
#include "DHCPv6Protocol.h"
#include "DHCPv6Requests.h"

namespace API {

namespace DHCPv6SessionInfoRequests = Korvanta::Communication::DHCPv6::SessionInfo;

namespace {

/// Creates the object on the server, for the client, and returns its identifier.
Korvanta::RPC::RemoteId CreateDHCPv6SessionInfoOnServer(DHCPv6Protocol& client)
{
    // Sent through the client, because the new object has no identifier to send with until this
    // reply arrives.
    return client.send<DHCPv6SessionInfoRequests::CreateSessionInfo>();
}

} // namespace

/// The object's private state: the last reading.
class DHCPv6SessionInfo::Impl
{
public:
    Detail::DHCPSessionCounters counters;
};

// The bases come first, so the server object exists before mImpl is made. The reading in the body
// needs both the identifier and mImpl. An exception from either request leaves the constructor.
DHCPv6SessionInfo::DHCPv6SessionInfo(DHCPv6Protocol& client)
    : AbstractObject(client, "DHCPv6SessionInfo"),
      Korvanta::RPC::ClientObject<DHCPv6SessionInfo>(client.getClient(), CreateDHCPv6SessionInfoOnServer(client)),
      mImpl(new Impl)
{
    RefreshImpl();
}

DHCPv6SessionInfo::~DHCPv6SessionInfo() = default;

bool DHCPv6SessionInfo::Initialize()
{
    RegisterAttribute("Refresh timestamp", &DHCPv6SessionInfo::RefreshTimestampGet);
    RegisterAttribute("Rx", &DHCPv6SessionInfo::RxGet);
    RegisterAttribute("Tx", &DHCPv6SessionInfo::TxGet);
    RegisterAttribute("Solicit.Timestamp.Last", &DHCPv6SessionInfo::SolicitTimestampLastGet);
    RegisterAttribute("Advertise.Timestamp.Last", &DHCPv6SessionInfo::AdvertiseTimestampLastGet);
    RegisterAttribute("Request.Timestamp.Last", &DHCPv6SessionInfo::RequestTimestampLastGet);
    RegisterAttribute("Reply.Timestamp.Last", &DHCPv6SessionInfo::ReplyTimestampLastGet);
    return AbstractObject::Initialize();
}

bool DHCPv6SessionInfo::Finalize()
{
    return AbstractObject::Finalize();
}

void DHCPv6SessionInfo::RefreshImpl()
{
    // One reply carries both the time and the counters, so the timestamp belongs to the same
    // reading as the values.
    mImpl->counters.Take(send<DHCPv6SessionInfoRequests::GetCurrentStats>());
}

int64_t DHCPv6SessionInfo::RefreshTimestampGet() const
{
    return mImpl->counters.Timestamp();
}

int64_t DHCPv6SessionInfo::RxGet() const
{
    // The counter is found by its text, so a misspelt name would still compile.
    return mImpl->counters.Get("Rx");
}

int64_t DHCPv6SessionInfo::TxGet() const
{
    return mImpl->counters.Get("Tx");
}

int64_t DHCPv6SessionInfo::SolicitTimestampLastGet() const
{
    return mImpl->counters.Get("Solicit.Timestamp.Last");
}

int64_t DHCPv6SessionInfo::AdvertiseTimestampLastGet() const
{
    return mImpl->counters.Get("Advertise.Timestamp.Last");
}

int64_t DHCPv6SessionInfo::RequestTimestampLastGet() const
{
    return mImpl->counters.Get("Request.Timestamp.Last");
}

int64_t DHCPv6SessionInfo::ReplyTimestampLastGet() const
{
    return mImpl->counters.Get("Reply.Timestamp.Last");
}

} // namespace API
