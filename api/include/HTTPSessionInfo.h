#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "HTTPRequestEnums.h"
#include "Proxy.h"

namespace API {

class HTTPClient;
class HTTPClientMobile;
class HTTPResultHistory;
class HTTPResultSnapshot;
class HTTPServer;
class TCPSessionInfo;

/// One HTTP session as a traffic server records it, seen from the client side (made by an HTTP
/// client) or from the server side (made by an HTTP server for one client identifier): the request
/// that was made (fixed when the object is made), its live status and error text, and the session's
/// result snapshot and history. The owner is the parent and keeps ownership; dropping the object
/// destroys it on the server. Used from the interpreter's threads, one call at a time.
class HTTPSessionInfo : public AbstractObject,
                        public Korvanta::RPC::ClientObject<HTTPSessionInfo>,
                        public proxy::Proxiable<HTTPSessionInfo>
{
public:
    /// The side the session is seen from.
    enum class Role { Client = 0, Server = 1 };

    class Impl;

    /// The client side of an HTTP client's session: "HTTP.SessionInfo.CreateClientInfo" with the
    /// client's identifier, then the request's type, value and method ("HTTP.SessionInfo.
    /// GetRequestType", "GetRequestValue", "GetMethod"). Blocks on the server. Throws the remote
    /// and connection errors, and PrivateExceptions::ParseEnumException for a method the library
    /// does not know; once the object was created on the server, a failure destroys it there
    /// ("HTTP.SessionInfo.Destroy", not waited for) before the error passes on.
    explicit HTTPSessionInfo(HTTPClient& client);
    /// The client side of the session of a wireless endpoint's HTTP client: the same requests on
    /// the hub's connection, and blocks and throws as the constructor above.
    explicit HTTPSessionInfo(HTTPClientMobile& client);
    /// The server side of the session of the client that the server knows by `clientId`:
    /// "HTTP.SessionInfo.CreateServerInfoForClient" with the server's identifier and `clientId`,
    /// then the same three requests. Blocks and throws as the client-side constructor (the server
    /// refuses an identifier it knows no session for).
    HTTPSessionInfo(HTTPServer& server, const std::string& clientId);
    /// Sends nothing; does not throw.
    ~HTTPSessionInfo() override;

    /// Registers "Role", on the side of an HTTP client "Request.Status" (asked whenever read),
    /// "Request.Method", and "Request.Size" or "Request.Duration" by the request type; then makes
    /// the result snapshot (which fetches it). Blocks on the server. Throws
    /// InvalidEnumException<Korvanta::Communication::HTTP::RequestType> for a request type the
    /// library does not know, and the errors of the snapshot's fetch.
    bool Initialize() override;
    /// Destroys the object on the server ("HTTP.SessionInfo.Destroy", not waited for), then drops
    /// the history and the snapshot. Does not throw.
    bool Finalize() override;

    /// The side the session is seen from. Does not block; does not throw.
    Role RoleGet() const;
    /// The request's method, type and value (bytes or ns), as read when the object was made. Send
    /// nothing. The type (and the size and duration getters, which answer the value for their
    /// type and 0 for the other) throw InvalidEnumException<Korvanta::Communication::HTTP::
    /// RequestType> for a type the library does not know.
    HTTPRequestMethod RequestMethodGet() const;
    HTTPRequestType RequestTypeGet() const;
    int64_t RequestValueGet() const;
    int64_t RequestSizeGet() const;
    int64_t RequestDurationGet() const;
    /// The identifier of the client on the server side; empty on the client side. Does not block;
    /// does not throw.
    std::string ServerClientIdGet() const;
    /// The request's status: the client's own on the client side (HTTPClient::RequestStatusGet,
    /// HTTPClientMobile::RequestStatusGet), "HTTP.SessionInfo.GetRequestStatus" on the server
    /// side; asked on every call. Blocks; throws the server's errors and
    /// InvalidEnumException<Korvanta::Communication::HTTP::RequestStatus> for a status number the
    /// library does not know.
    HTTPRequestStatus RequestStatusGet() const;
    /// The request's error text: the client's own on the client side (HTTPClient::ErrorMessageGet,
    /// HTTPClientMobile::ErrorMessageGet, which is always empty); on the server side the message of
    /// TCPConnectionResetByPeer when the status is Error, else empty. Blocks and throws as
    /// RequestStatusGet().
    std::string ErrorMessageGet() const;
    /// The session's cumulative result snapshot and its history, made on first use (the history
    /// fetches the server's samples then) and kept (the object keeps ownership). Block while
    /// making; throw the errors of the fetch (nothing kept then).
    HTTPResultSnapshot* ResultGet();
    HTTPResultHistory* ResultHistoryGet();
    /// The TCP view of the session's connection, made on first use ("TCP.SessionInfo.Create") and
    /// kept (the object keeps ownership). Blocks while making; throws the server's errors (nothing
    /// kept then, so the next call tries again). A wireless endpoint's session has none: throws
    /// PrivateExceptions::UnsupportedConfig without additional information, and sends nothing.
    TCPSessionInfo* TcpSessionInfoGet();
    /// Asks the owner to drop this object, which destroys it (see Finalize()); nothing may use the
    /// object afterwards. Throws ReentrantCall when refused (the object stays then).
    void Destroy();

    /// "Client" or "Server". Does not block. Throws InvalidEnumException<HTTPSessionInfo::Role> for
    /// any other value.
    static std::string ConvertRoleToString(Role role);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
