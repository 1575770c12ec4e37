/*
 * Represents one HTTP session, seen from a client, a mobile client or a server, and gives access
 * to its request and results. Each constructor creates the remote session, records the owner and
 * then reads the request's type, value and method once; later getters answer from those stored
 * facts. Status and error text depend on the owner and are fetched anew. The snapshot, history and
 * TCP children are created through their getters, and Destroy() goes through the owner.
 */
#include "HTTPSessionInfo.h"

#include "ChildObject.h"
#include "DataSize.h"
#include "Duration.h"
#include "EnumNames.h"
#include "Exception.h"
#include "HTTPClient.h"
#include "HTTPClientMobile.h"
#include "HTTPRequests.h"
#include "HTTPResultHistory.h"
#include "HTTPResultSnapshot.h"
#include "HTTPServer.h"
#include "HTTPWire.h"
#include "InvalidEnumException.h"
#include "LazyChild.h"
#include "ReleaseChildrenOf.h"
#include "TCPSessionInfo.h"
#include "WaitInterruption.h"

namespace API {

namespace HTTPSessionInfoRequests = Korvanta::Communication::HTTP::SessionInfo;
using WireType = Korvanta::Communication::HTTP::RequestType;

namespace {

// Names for the Role attribute; a role added to the enumeration needs a row here as well.
constexpr auto kRoles = Korvanta::MakeEnumNames<HTTPSessionInfo::Role>({
    {HTTPSessionInfo::Role::Client, "Client"},
    {HTTPSessionInfo::Role::Server, "Server"},
});

Korvanta::RPC::RemoteId CreateHTTPSessionInfoOnServer(HTTPClient& client)
{
    return client.send<HTTPSessionInfoRequests::CreateClientInfo>();
}

Korvanta::RPC::RemoteId CreateHTTPSessionInfoOnServer(HTTPClientMobile& client)
{
    return client.send<HTTPSessionInfoRequests::CreateClientInfo>();
}

// A server can have many clients, so the identifier has to say whose session is meant. The client
// overloads need none, as the request goes to the client itself.
Korvanta::RPC::RemoteId CreateHTTPSessionInfoOnServer(HTTPServer& server, const std::string& clientId)
{
    return server.send<HTTPSessionInfoRequests::CreateServerInfoForClient>(clientId);
}

} // namespace

/// The owner, the facts of the request and the result children. Exactly one owner is set; it
/// decides the side.
class HTTPSessionInfo::Impl
{
public:
    HTTPClient* client = nullptr;
    HTTPClientMobile* mobileClient = nullptr;
    HTTPServer* server = nullptr;
    // Stays empty when a client owns the session.
    std::string clientId;
    Role role = Role::Client;
    WireType requestType = WireType::Size;
    // Its meaning depends on requestType: an amount of data for Size, a length of time for
    // Duration.
    int64_t requestValue = 0;
    HTTPRequestMethod method = HTTPRequestMethod::Get;
    ChildObject<HTTPResultSnapshot> snapshot;
    ChildObject<HTTPResultHistory> history;
    ChildObject<TCPSessionInfo> tcp; ///< released first

    /// Reads the request's fixed facts from the session on the server.
    void readRequest(const HTTPSessionInfo& session)
    {
        requestType = session.send<HTTPSessionInfoRequests::GetRequestType>();
        requestValue = session.send<HTTPSessionInfoRequests::GetRequestValue>();
        method = ParseHTTPRequestMethodFromString(session.send<HTTPSessionInfoRequests::GetMethod>());
    }

    /// readRequest(), destroying the session on the server when it fails.
    void readRequestOrDestroy(const HTTPSessionInfo& session)
    {
        // Called from the constructors, where a throw means that neither the destructor nor
        // Finalize() of this object will run. Without the cleanup here, the session just created
        // would be left behind on the server.
        try {
            readRequest(session);
        } catch (...) {
            if (Korvanta::RPC::WaitInterruption::ObjectsMayBeTouched())
                session.send_cleanup<HTTPSessionInfoRequests::Destroy>();
            // Passes on the original exception, so the caller learns why reading failed.
            throw;
        }
    }
};

HTTPSessionInfo::HTTPSessionInfo(HTTPClient& client)
    : AbstractObject(client, "HTTPSessionInfo"),
      Korvanta::RPC::ClientObject<HTTPSessionInfo>(client.getClient(), CreateHTTPSessionInfoOnServer(client)),
      mImpl(new Impl)
{
    mImpl->client = &client;
    mImpl->readRequestOrDestroy(*this);
}

HTTPSessionInfo::HTTPSessionInfo(HTTPClientMobile& client)
    : AbstractObject(client, "HTTPSessionInfo"),
      Korvanta::RPC::ClientObject<HTTPSessionInfo>(client.getClient(), CreateHTTPSessionInfoOnServer(client)),
      mImpl(new Impl)
{
    mImpl->mobileClient = &client;
    mImpl->readRequestOrDestroy(*this);
}

HTTPSessionInfo::HTTPSessionInfo(HTTPServer& server, const std::string& clientId)
    : AbstractObject(server, "HTTPSessionInfo"),
      Korvanta::RPC::ClientObject<HTTPSessionInfo>(server.getClient(), CreateHTTPSessionInfoOnServer(server, clientId)),
      mImpl(new Impl)
{
    mImpl->server = &server;
    mImpl->clientId = clientId;
    // Needed on the server side only, because Impl starts out with Role::Client.
    mImpl->role = Role::Server;
    mImpl->readRequestOrDestroy(*this);
}

HTTPSessionInfo::~HTTPSessionInfo() = default;

bool HTTPSessionInfo::Initialize()
{
    RegisterAttribute("Role", [this] { return ConvertRoleToString(mImpl->role); });
    // Registered for an HTTPClient owner alone; sessions of mobile clients and servers do not list
    // a status attribute, though RequestStatusGet() works for them too.
    if (mImpl->client != nullptr)
        RegisterAttribute("Request.Status", &HTTPSessionInfo::RequestStatusGet);
    RegisterAttribute("Request.Method", &HTTPSessionInfo::RequestMethodGet);
    // Registers whichever attribute fits the stored value, so a session shows a size or a duration
    // but not both. Any other wire value stops the initialization with an exception.
    switch (mImpl->requestType) {
    case WireType::Size:
        RegisterAttribute("Request.Size", [this] { return DataSize(mImpl->requestValue); });
        break;
    case WireType::Duration:
        RegisterAttribute("Request.Duration", [this] { return Duration(mImpl->requestValue); });
        break;
    default:
        throw InvalidEnumerator(mImpl->requestType);
    }
    // Called for its side effect: the snapshot child exists from initialization on and doesn't
    // wait for the first caller.
    ResultGet();
    return AbstractObject::Initialize();
}

bool HTTPSessionInfo::Finalize()
{
    send_cleanup<HTTPSessionInfoRequests::Destroy>();
    // Listed in reverse order of declaration, which is also the order in which C++ would destroy
    // these members.
    Detail::ReleaseChildrenOf(mImpl, &Impl::tcp, &Impl::history, &Impl::snapshot);
    return AbstractObject::Finalize();
}

HTTPSessionInfo::Role HTTPSessionInfo::RoleGet() const
{
    return mImpl->role;
}

HTTPRequestMethod HTTPSessionInfo::RequestMethodGet() const
{
    return mImpl->method;
}

HTTPRequestType HTTPSessionInfo::RequestTypeGet() const
{
    return Detail::TypeFromWire(mImpl->requestType);
}

int64_t HTTPSessionInfo::RequestValueGet() const
{
    return mImpl->requestValue;
}

// Gives 0 when the request is limited by time. With type Size and value 5000 this returns 5000 and
// RequestDurationGet() returns 0. A type unknown to TypeFromWire() throws instead of giving 0.
int64_t HTTPSessionInfo::RequestSizeGet() const
{
    return RequestTypeGet() == HTTPRequestType::Size ? mImpl->requestValue : 0;
}

int64_t HTTPSessionInfo::RequestDurationGet() const
{
    return RequestTypeGet() == HTTPRequestType::Duration ? mImpl->requestValue : 0;
}

std::string HTTPSessionInfo::ServerClientIdGet() const
{
    return mImpl->clientId;
}

// A client-side session relays the status its owner reports. Only a server-side one asks the
// remote session, and there a number StatusFromWire() doesn't know raises an exception.
HTTPRequestStatus HTTPSessionInfo::RequestStatusGet() const
{
    if (mImpl->client != nullptr)
        return mImpl->client->RequestStatusGet();
    if (mImpl->mobileClient != nullptr)
        return mImpl->mobileClient->RequestStatusGet();
    return Detail::StatusFromWire(send<HTTPSessionInfoRequests::GetRequestStatus>());
}

std::string HTTPSessionInfo::ErrorMessageGet() const
{
    if (mImpl->client != nullptr)
        return mImpl->client->ErrorMessageGet();
    if (mImpl->mobileClient != nullptr)
        return mImpl->mobileClient->ErrorMessageGet();
    // The server side keeps no error text: an errored session there was reset by its peer.
    if (RequestStatusGet() == HTTPRequestStatus::Error)
        return TCPConnectionResetByPeer().getMessage();
    return std::string();
}

// The pointer stays owned by this session. Building the snapshot sends a request, so the first
// call can block or throw.
HTTPResultSnapshot* HTTPSessionInfo::ResultGet()
{
    return Detail::LazyChild(mImpl->snapshot, *this);
}

HTTPResultHistory* HTTPSessionInfo::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->history, *this);
}

TCPSessionInfo* HTTPSessionInfo::TcpSessionInfoGet()
{
    // A wireless endpoint's session has no TCP view.
    if (mImpl->mobileClient != nullptr)
        throw PrivateExceptions::UnsupportedConfig();
    return Detail::LazyChild(mImpl->tcp, *this);
}

// The owner holds this session, so it has to do the removal. Afterwards the object may no longer
// exist, and neither this method nor its caller may touch it again.
void HTTPSessionInfo::Destroy()
{
    if (mImpl->server != nullptr) {
        const std::string clientId = mImpl->clientId; // the object is gone once the server dropped it
        mImpl->server->HttpSessionInfoDestroy(clientId);
    } else if (mImpl->client != nullptr) {
        mImpl->client->HttpSessionInfoDestroy();
    } else if (mImpl->mobileClient != nullptr) {
        mImpl->mobileClient->HttpSessionInfoDestroy();
    }
}

std::string HTTPSessionInfo::ConvertRoleToString(Role role)
{
    // InvalidEnumerator is handed over for a role that has no row in the table.
    return kRoles.Text(role, InvalidEnumerator<Role>);
}

} // namespace API
