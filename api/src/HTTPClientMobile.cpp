/*
 * Implements a client object whose counterpart lives on a hub: construction creates the remote
 * client, the setters pass each setting on as a request, and Finalize asks for its destruction.
 * Impl, reached through mImpl, holds local copies of many settings. Some getters answer from that
 * copy alone, some ask the hub only while the copy is unknown, and others, such as those for the
 * local port and the request status, send a request on each call. Results are reached through the
 * session information child, which Impl also holds.
 */
#include "HTTPClientMobile.h"

#include <optional>

#include "AskedOnce.h"
#include "ChildObject.h"
#include "Duration.h"
#include "HTTPRequests.h"
#include "HTTPSessionInfo.h"
#include "HTTPWire.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "WirelessEndpoint.h"

namespace API {

namespace HTTPClientRequests = Korvanta::Communication::HTTP::Client;
using Korvanta::Communication::HTTP::PortNumber;

namespace {

/// Creates the client on the hub, on the endpoint, and returns its identifier.
Korvanta::RPC::RemoteId CreateHTTPClientMobileOnHub(WirelessEndpoint& endpoint)
{
    return endpoint.send<HTTPClientRequests::Create>();
}

} // namespace

/// The client's cache and its session information. A remote address left empty and a remote port
/// of -1 stand for "not known yet".
class HTTPClientMobile::Impl
{
public:
    HTTPRequestMethod method = HTTPRequestMethod::Get;
    // Together with the zero requestValue this start value makes both RequestSizeGet and
    // RequestDurationGet return 0 until one of the setters has run.
    HTTPRequestType requestType = HTTPRequestType::Duration;
    std::string remoteAddress;
    int remotePort = -1;
    int64_t requestValue = 0; ///< bytes or nanoseconds, as requestType says
    int64_t rateLimit = 0;
    int64_t initialTimeToWait = 0;
    // An optional rather than a plain string, so that an empty identifier can count as known;
    // remoteAddress cannot make that distinction.
    std::optional<std::string> serverClientId;
    int typeOfService = 0;
    bool restartEnabled = false;
    bool prague = false; ///< what the hub reported after the last TcpPragueEnable
    std::optional<long long> historyInterval;
    ChildObject<HTTPSessionInfo> sessionInfo;
};

// Base classes are initialised before members, so the remote client is created before Impl is
// allocated. If the Create request throws, no Impl exists yet and the destructor does not run.
HTTPClientMobile::HTTPClientMobile(WirelessEndpoint& endpoint)
    : AbstractObject(endpoint, "HTTPClientMobile"),
      Korvanta::RPC::ClientObject<HTTPClientMobile>(endpoint.getClient(), CreateHTTPClientMobileOnHub(endpoint)),
      mImpl(new Impl)
{
}

HTTPClientMobile::~HTTPClientMobile() = default;

bool HTTPClientMobile::Initialize()
{
    RegisterAttribute("Local.Port", &HTTPClientMobile::LocalPortGet);
    RegisterAttribute("Remote.Address", &HTTPClientMobile::RemoteAddressGet);
    RegisterAttribute("Remote.Port", &HTTPClientMobile::RemotePortGet);
    // The lambda turns plain nanoseconds into a Duration. It goes through RequestDurationGet, not
    // requestValue, because that field may hold a byte count; a request defined by size therefore
    // gives a Duration of 0 here.
    RegisterAttribute("Request.Duration", [this] { return Duration(RequestDurationGet()); });
    RegisterAttribute("Request.InitialTimeToWait", [this] { return Duration(mImpl->initialTimeToWait); });
    RegisterAttribute("Request.Method", &HTTPClientMobile::HttpMethodGet);
    RegisterAttribute("Request.Size", &HTTPClientMobile::RequestSizeGet);
    RegisterAttribute("ClientId", &HTTPClientMobile::ClientIdGet);
    RegisterAttribute("ServerClientId", &HTTPClientMobile::ServerClientIdGet);
    RegisterAttribute("ServerId", &HTTPClientMobile::ServerIdGet);
    return AbstractObject::Initialize();
}

bool HTTPClientMobile::Finalize()
{
    // The session information's own destroy request follows the client's.
    send_cleanup<HTTPClientRequests::Destroy>();
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessionInfo);
    return AbstractObject::Finalize();
}

// The local port is not kept in Impl, so LocalPortGet sends a request each time and reports what
// the hub holds, not what was last passed in here.
void HTTPClientMobile::LocalPortSet(int port)
{
    send<HTTPClientRequests::SetLocalPort>(PortNumber(port));
}

int HTTPClientMobile::LocalPortGet() const
{
    return send<HTTPClientRequests::GetLocalPort>();
}

void HTTPClientMobile::RemotePortSet(int port)
{
    // Converted before SendThenKeep is entered: if the conversion throws, no request is sent and
    // remotePort keeps its earlier value.
    const PortNumber checked(port);
    Detail::SendThenKeep(*this, mImpl->remotePort, port, [&] { send<HTTPClientRequests::SetRemotePort>(checked); });
}

int HTTPClientMobile::RemotePortGet() const
{
    // With remotePort at -1 the first call asks the hub; a reply of 8080 is stored, and the next
    // call returns 8080 without a request. A throwing request leaves -1 in place, so the following
    // call asks again.
    if (mImpl->remotePort == -1)
        mImpl->remotePort = send<HTTPClientRequests::GetRemotePort>();
    return mImpl->remotePort;
}

void HTTPClientMobile::RemoteAddressSet(const std::string& address)
{
    Detail::SendThenKeep<HTTPClientRequests::SetRemoteAddress>(*this, mImpl->remoteAddress, address);
}

std::string HTTPClientMobile::RemoteAddressGet() const
{
    // An empty reply cannot be told from "not known yet", so the hub is asked again on each call
    // until it gives a non-empty address.
    if (mImpl->remoteAddress.empty())
        mImpl->remoteAddress = send<HTTPClientRequests::GetRemoteAddress>();
    return mImpl->remoteAddress;
}

void HTTPClientMobile::HttpMethodSet(HTTPRequestMethod method)
{
    // The conversion to text comes first, so an enumerator it rejects by throwing reaches neither
    // the hub nor the cache.
    const std::string text = ConvertHTTPRequestMethodToString(method);
    Detail::SendThenKeep(*this, mImpl->method, method, [&] { send<HTTPClientRequests::SetMethod>(text); });
}

void HTTPClientMobile::HttpMethodSet(const std::string& method)
{
    HttpMethodSet(ParseHTTPRequestMethodFromString(method));
}

HTTPRequestMethod HTTPClientMobile::HttpMethodGet() const
{
    return mImpl->method;
}

void HTTPClientMobile::RequestSizeSet(int64_t bytes)
{
    // The value and its type must change together, as each getter trusts requestType to tell the
    // unit. After RequestSizeSet(1000), RequestSizeGet gives 1000 and RequestDurationGet gives 0;
    // a later RequestDurationSet(5000) turns this round, to 0 and 5000.
    Detail::SendThenKeep(
        *this, [&] { send<HTTPClientRequests::SetRequestSize>(static_cast<long long>(bytes)); },
        [&] {
            mImpl->requestValue = bytes;
            mImpl->requestType = HTTPRequestType::Size;
        });
}

void HTTPClientMobile::RequestDurationSet(int64_t nanoseconds)
{
    Detail::SendThenKeep(
        *this, [&] { send<HTTPClientRequests::SetRequestDuration>(static_cast<long long>(nanoseconds)); },
        [&] {
            mImpl->requestValue = nanoseconds;
            mImpl->requestType = HTTPRequestType::Duration;
        });
}

int64_t HTTPClientMobile::RequestSizeGet() const
{
    // A result of 0 means either a size of zero or a request that is currently defined by
    // duration.
    return mImpl->requestType == HTTPRequestType::Size ? mImpl->requestValue : 0;
}

int64_t HTTPClientMobile::RequestDurationGet() const
{
    return mImpl->requestType == HTTPRequestType::Duration ? mImpl->requestValue : 0;
}

void HTTPClientMobile::RequestRateLimitSet(int64_t bytesPerSecond)
{
    Detail::SendThenKeep<HTTPClientRequests::SetRateLimit>(*this, mImpl->rateLimit, static_cast<long long>(bytesPerSecond));
}

int64_t HTTPClientMobile::RequestRateLimitGet() const
{
    return mImpl->rateLimit;
}

void HTTPClientMobile::RequestInitialTimeToWaitSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<HTTPClientRequests::SetRequestInitialTimeToWait>(*this, mImpl->initialTimeToWait,
                                                               static_cast<long long>(nanoseconds));
}

int64_t HTTPClientMobile::RequestInitialTimeToWaitGet()
{
    return mImpl->initialTimeToWait;
}

void HTTPClientMobile::TypeOfServiceSet(int tos)
{
    Detail::SendThenKeep<HTTPClientRequests::SetTypeOfService>(*this, mImpl->typeOfService, tos);
}

int HTTPClientMobile::TypeOfServiceGet() const
{
    return mImpl->typeOfService;
}

void HTTPClientMobile::LatencyEnable(bool enable)
{
    // The request takes the flag as the number 1 or 0, not as a bool. Nothing is kept in Impl.
    send<HTTPClientRequests::SetLatencyEnabled>(enable ? 1 : 0);
}

void HTTPClientMobile::RestartEnable(bool enable)
{
    Detail::SendThenKeep<HTTPClientRequests::EnableTcpRestart>(*this, mImpl->restartEnabled, enable);
}

bool HTTPClientMobile::RestartIsEnabled() const
{
    return mImpl->restartEnabled;
}

void HTTPClientMobile::TcpPragueEnable(bool enable)
{
    // What the device reports after the set is kept. A call cut short once the set went out keeps
    // it off, so that the getter asks the device again.
    bool reported = false;
    Detail::SendThenKeep(
        *this,
        [&] {
            send<HTTPClientRequests::SetPragueEnabled>(enable);
            // The reply goes into a local first, so mImpl->prague changes only in the keep step.
            // If the hub answers false to an enable, false is what gets kept.
            reported = send<HTTPClientRequests::IsPragueEnabled>();
        },
        [&] { mImpl->prague = reported; });
}

bool HTTPClientMobile::TcpPragueIsEnabled() const
{
    // Only a kept true is answered locally. False covers both "off" and "not known", so it leads
    // to a request on each call, and the reply is not stored.
    return mImpl->prague || send<HTTPClientRequests::IsPragueEnabled>();
}

void HTTPClientMobile::HistorySamplingIntervalDurationSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<HTTPClientRequests::SetHistoryIntervalDuration>(*this, mImpl->historyInterval,
                                                              static_cast<long long>(nanoseconds));
}

int64_t HTTPClientMobile::HistorySamplingIntervalDurationGet() const
{
    // The optional lets an interval of 0 ns count as a known value, which a plain number starting
    // at 0 could not express.
    return Detail::AskedOnce(mImpl->historyInterval, [this] { return send<HTTPClientRequests::GetHistoryIntervalDuration>(); });
}

std::string HTTPClientMobile::ClientIdGet() const
{
    return send<HTTPClientRequests::GetClientId>();
}

std::string HTTPClientMobile::ServerIdGet() const
{
    return send<HTTPClientRequests::GetServerId>();
}

std::string HTTPClientMobile::ServerClientIdGet() const
{
    return Detail::AskedOnce(mImpl->serverClientId, [this] { return send<HTTPClientRequests::GetServerClientId>(); });
}

HTTPRequestStatus HTTPClientMobile::RequestStatusGet() const
{
    return Detail::StatusFromWire(send<HTTPClientRequests::GetRequestStatus>());
}

std::string HTTPClientMobile::ErrorMessageGet() const
{
    return std::string();
}

HTTPSessionInfo* HTTPClientMobile::HttpSessionInfoGet()
{
    return Detail::LazyChild(mImpl->sessionInfo, *this);
}

void HTTPClientMobile::HttpSessionInfoDestroy()
{
    Detail::ReleaseHeldChild(mImpl->sessionInfo);
}

HTTPResultSnapshot* HTTPClientMobile::ResultGet()
{
    // Goes through HttpSessionInfoGet rather than the sessionInfo field, so callers need not have
    // fetched the session information themselves beforehand.
    return HttpSessionInfoGet()->ResultGet();
}

HTTPResultHistory* HTTPClientMobile::ResultHistoryGet()
{
    return HttpSessionInfoGet()->ResultHistoryGet();
}

} // namespace API
