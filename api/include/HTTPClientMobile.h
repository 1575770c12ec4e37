#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "HTTPRequestEnums.h"
#include "Proxy.h"

namespace API {

class HTTPResultHistory;
class HTTPResultSnapshot;
class HTTPSessionInfo;
class WirelessEndpoint;

/// An HTTP client that runs on a wireless endpoint: during the endpoint's scenario the app opens a
/// TCP connection from a local port to a remote address and port and transfers a number of bytes
/// or data for a time, downloading with GET (the default) or uploading with PUT, optionally
/// rate-limited and after an initial wait. It has no start, stop or wait of its own: the
/// endpoint's scenario runs it. Lives on the hub as an object of the HTTP client service; every
/// request goes through the hub's connection with the client's own identifier and may fail with
/// the hub's translated error or a connection error. Most settings are kept in a cache once the
/// hub accepted them (a failed setter leaves the cache as it was); the local port, the client and
/// server identifiers and the status are asked for on every read. Created and owned by its
/// endpoint (ProtocolHttpClientAdd). Used from one thread at a time.
class HTTPClientMobile : public AbstractObject,
                         public Korvanta::RPC::ClientObject<HTTPClientMobile>,
                         public proxy::Proxiable<HTTPClientMobile>
{
public:
    class Impl;

    /// Creates the client on the hub ("HTTP.Client.Create" with the endpoint's identifier). Blocks
    /// on the hub; throws its translated and connection errors, and no object comes into being.
    explicit HTTPClientMobile(WirelessEndpoint& endpoint);
    /// Drops the session information if one is still held (destroying it on the hub, not waited
    /// for). Does not throw.
    ~HTTPClientMobile() override;

    /// Registers the client's attributes; three of them ask the hub whenever they are read. Does
    /// not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Destroys the client on the hub ("HTTP.Client.Destroy", not waited for); the cache and the
    /// session information stay until the object is deleted. Does not throw.
    bool Finalize() override;

    /// The app's own TCP port ("HTTP.Client.SetLocalPort", not cached; the getter asks on every
    /// call) and the HTTP server's port ("HTTP.Client.SetRemotePort", cached; the getter asks
    /// while it knows none). A port below 1 is refused before sending with
    /// Korvanta::Communication::InvalidConfig carrying the value (not translated); any other value
    /// is sent as given. Block on the hub; throw its errors.
    void LocalPortSet(int port);
    int LocalPortGet() const;
    void RemotePortSet(int port);
    int RemotePortGet() const;
    /// The HTTP server's address ("HTTP.Client.SetRemoteAddress", cached; the getter asks while
    /// the cache is empty). Block on the hub; throw its errors.
    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;

    /// Sets the method ("HTTP.Client.SetMethod" with its upper-case text, so "put" travels as
    /// "PUT"). Blocks on the hub. Throws InvalidEnumException<HTTPRequestMethod> for a value
    /// outside the enumeration, and the text form PrivateExceptions::ParseEnumException for a text
    /// that names no method, both before sending; then the hub's errors.
    void HttpMethodSet(HTTPRequestMethod method);
    void HttpMethodSet(const std::string& method);
    /// The cached method, GET until one is set. Sends nothing; does not throw.
    HTTPRequestMethod HttpMethodGet() const;

    /// Request by size ("HTTP.Client.SetRequestSize", bytes, 0 for no limit) or by duration
    /// ("HTTP.Client.SetRequestDuration", ns): one value, whose kind the last accepted set decides
    /// (by duration at first). Block on the hub; throw its errors.
    void RequestSizeSet(int64_t bytes);
    void RequestDurationSet(int64_t nanoseconds);
    /// The cached size (duration); 0 while the request is by duration (size). Send nothing; do not
    /// throw.
    int64_t RequestSizeGet() const;
    int64_t RequestDurationGet() const;
    /// The rate limit in bytes per second, 0 for none ("HTTP.Client.SetRateLimit"), and the
    /// nanoseconds the app waits before its request ("HTTP.Client.SetRequestInitialTimeToWait").
    /// The setters block on the hub and throw its errors; the getters answer the cache (0 at
    /// first), send nothing and do not throw.
    void RequestRateLimitSet(int64_t bytesPerSecond);
    int64_t RequestRateLimitGet() const;
    void RequestInitialTimeToWaitSet(int64_t nanoseconds);
    int64_t RequestInitialTimeToWaitGet();
    /// The byte of the IPv4 type-of-service or IPv6 traffic-class field
    /// ("HTTP.Client.SetTypeOfService", sent as given). The setter blocks and throws the hub's
    /// errors; the getter answers the cache (0 at first) and does not throw.
    void TypeOfServiceSet(int tos);
    int TypeOfServiceGet() const;
    /// Switches latency measurement ("HTTP.Client.SetLatencyEnabled" with 1 or 0); kept nowhere.
    /// Blocks on the hub; throws its errors.
    void LatencyEnable(bool enable = true);
    /// Whether the app sets up a new connection when the connection is lost
    /// ("HTTP.Client.EnableTcpRestart"). The setter blocks and throws the hub's errors; the getter
    /// answers the cache (false at first) and does not throw.
    void RestartEnable(bool enable);
    bool RestartIsEnabled() const;
    /// Asks for TCP Prague ("HTTP.Client.SetPragueEnabled"), then reads back whether the device
    /// runs it ("HTTP.Client.IsPragueEnabled") and keeps that answer: a device without TCP Prague
    /// keeps it off without an error. Blocks on the hub; throws its errors (an error of the
    /// read-back leaves the kept answer as it was; a wait that the installed check ends once the
    /// set went out keeps it off, so that the getter asks the device).
    void TcpPragueEnable(bool enable);
    /// True when the kept answer is true (no request); otherwise asks the hub
    /// ("HTTP.Client.IsPragueEnabled") and returns its answer without keeping it. Blocks on the
    /// hub while asking; throws its errors.
    bool TcpPragueIsEnabled() const;
    /// The sampling interval of the session's history on the hub, ns
    /// ("HTTP.Client.SetHistoryIntervalDuration", cached; the getter asks once). Block on the hub;
    /// throw its errors.
    void HistorySamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t HistorySamplingIntervalDurationGet() const;

    /// The client's identifier and the HTTP server's ("HTTP.Client.GetClientId",
    /// "HTTP.Client.GetServerId", asked on every call), and the one under which an HTTP server
    /// knows the session ("HTTP.Client.GetServerClientId", asked once and kept). Block on the hub;
    /// throw its errors.
    std::string ClientIdGet() const;
    std::string ServerIdGet() const;
    std::string ServerClientIdGet() const;
    /// The request's status ("HTTP.Client.GetRequestStatus", asked on every call). Blocks on the
    /// hub; throws its errors and InvalidEnumException<Korvanta::Communication::HTTP::RequestStatus>
    /// for a status number the library does not know.
    HTTPRequestStatus RequestStatusGet() const;
    /// Always the empty text: the hub keeps no error text of an endpoint's request. Sends nothing;
    /// does not throw.
    std::string ErrorMessageGet() const;

    /// The client side of the session, created on the first call (see HTTPSessionInfo) and then
    /// the same object (the client keeps ownership). Blocks while creating; throws the errors of
    /// the creation (nothing kept then, so the next call tries again).
    HTTPSessionInfo* HttpSessionInfoGet();
    /// Drops the session information (which destroys it on the hub, not waited for) with its
    /// results; nothing without one. Does not block; throws ReentrantCall when refused (the
    /// information stays then).
    void HttpSessionInfoDestroy();
    /// The session's result snapshot and history, through the session information (made when
    /// needed). Block and throw as HttpSessionInfoGet() and the result's creation.
    HTTPResultSnapshot* ResultGet();
    HTTPResultHistory* ResultHistoryGet();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
