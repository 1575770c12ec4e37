/* The HTTP client of a wireless endpoint: the endpoint twin of a port's HTTP client, with the
 * settings an endpoint's app knows (request size or duration, rate limit, method, ports, remote
 * address, initial wait, restart, TCP Prague, type of service) and the session's identifiers.
 * The endpoint's scenario runs the request, so there is no start, stop or wait. The endpoint owns
 * its clients and a client its session information: the class has no constructor or delete
 * function, and a proxy whose object its owner dropped is refused. */

%{
#include "HTTPClientMobile.h"
%}

PV_DOC(API::HTTPClientMobile::RequestStatusGet, "Returns the status of the request as the hub reports it; asked on every call.

:returns: an ``HTTPRequestStatus_*`` constant (int).
:raises RuntimeError: for a status number the library does not know.
:meta private:")
PV_DOC(API::HTTPClientMobile::ErrorMessageGet, "Returns the empty text: the hub keeps no error text of an endpoint's request.

:returns: \"\" (str).
:meta private:")
PV_DOC(API::HTTPClientMobile::RequestSizeSet, "Makes the request one for this many bytes; 0 asks for an unlimited amount. Replaces a
duration set before.

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPClientMobile::RequestSizeGet, "Returns the requested size; 0 while the request is by duration (as it is at first).

:returns: bytes (int).")
PV_DOC(API::HTTPClientMobile::RequestDurationSet, "Makes the request one for data during this long. Replaces a size set before.

:param duration: nanoseconds.
:type duration: int

Example::

    client.RequestDurationSet(10 * 1000000000)")
PV_DOC(API::HTTPClientMobile::RequestDurationGet, "Returns the requested duration; 0 while the request is by size.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPClientMobile::LocalPortSet, "Sets the TCP port the endpoint's app connects from (1 to 65535).

:param port: the port.
:type port: int
:raises RuntimeError: for a port below 1, before anything is sent.")
PV_DOC(API::HTTPClientMobile::LocalPortGet, "Returns the TCP port the endpoint's app connects from; asked on every call.

:returns: the port (int).")
PV_DOC(API::HTTPClientMobile::RemoteAddressSet, "Sets the IP address of the HTTP server (no name resolution).

:param address: such as \"10.0.0.1\".
:type address: str")
PV_DOC(API::HTTPClientMobile::RemoteAddressGet, "Returns the IP address of the HTTP server; asked of the hub while none is known.

:returns: the address (str).")
PV_DOC(API::HTTPClientMobile::RemotePortSet, "Sets the TCP port of the HTTP server (1 to 65535).

:param port: the port.
:type port: int
:raises RuntimeError: for a port below 1, before anything is sent.")
PV_DOC(API::HTTPClientMobile::RemotePortGet, "Returns the TCP port of the HTTP server; asked of the hub while none is known.

:returns: the port (int).")
PV_DOC(API::HTTPClientMobile::HttpSessionInfoGet, "Returns the client side of the session, made on the first call and then the same object.

:returns: the session information (HTTPSessionInfo).
:meta private:")
PV_DOC(API::HTTPClientMobile::HttpSessionInfoDestroy, "Drops the session information and its results; their handles are invalid afterwards.

:meta private:")
PV_DOC(API::HTTPClientMobile::RequestInitialTimeToWaitGet, "Returns how long the endpoint waits before it sends the request (0 at first).

:returns: nanoseconds (int).")
PV_DOC(API::HTTPClientMobile::RequestInitialTimeToWaitSet, "Sets how long the endpoint waits, once its scenario started, before it sends the request.

:param time: nanoseconds.
:type time: int")
PV_DOC(API::HTTPClientMobile::HttpMethodSet, "Sets the request's method: ``HTTPRequestMethod_Get`` (the default, a download) or
``HTTPRequestMethod_Put`` (an upload), as a constant or as its name in any letter case
(\"put\"); the hub always gets the upper-case name. Endpoints support only these two.

:param method: the method.
:type method: int or str
:raises ConfigError: for a text that names no method; nothing is sent.

Example::

    client.HttpMethodSet(\"PUT\")")
PV_DOC(API::HTTPClientMobile::HttpMethodGet, "Returns the request's method (GET until one is set).

:returns: an ``HTTPRequestMethod_*`` constant (int).")
PV_DOC(API::HTTPClientMobile::LatencyEnable, "Switches the measurement of latency on (the default) or off.

:param enable: True to measure.
:type enable: bool
:meta private:")
PV_DOC(API::HTTPClientMobile::RequestRateLimitSet, "Limits the request's rate; 0 removes the limit (the default).

:param rate: bytes per second.
:type rate: int")
PV_DOC(API::HTTPClientMobile::RequestRateLimitGet, "Returns the rate limit (0: none).

:returns: bytes per second (int).")
PV_DOC(API::HTTPClientMobile::RestartIsEnabled, "Tells whether the endpoint sets up a new HTTP connection when the connection is lost.

:returns: the flag (bool).")
PV_DOC(API::HTTPClientMobile::RestartEnable, "Lets the endpoint set up a new HTTP connection when the connection is lost (True) or not
(False, the default). Each attempt's session identifier is the server-client identifier followed
by the attempt's number.

:param enable: the flag.
:type enable: bool")
PV_DOC(API::HTTPClientMobile::TcpPragueEnable, "Asks for TCP Prague (L4S). A device that cannot run it keeps it off without an error;
``TcpPragueIsEnabled`` tells what the device does.

:param enable: the flag.
:type enable: bool")
PV_DOC(API::HTTPClientMobile::TcpPragueIsEnabled, "Tells whether TCP Prague is in effect on the device; asked of the hub while it is not known to
be on.

:returns: the flag (bool).")
PV_DOC(API::HTTPClientMobile::ClientIdGet, "Returns the client's identifier; asked on every call.

:returns: the identifier (str).")
PV_DOC(API::HTTPClientMobile::ServerIdGet, "Returns the HTTP server's identifier; asked on every call.

:returns: the identifier (str).")
PV_DOC(API::HTTPClientMobile::ServerClientIdGet, "Returns the identifier under which an HTTP server knows this session
(``HTTPServer.HttpSessionInfoGet``); asked once, then kept.

:returns: the identifier (str).")
PV_DOC(API::HTTPClientMobile::ResultGet, "Returns the session's cumulative result (through the session information, made when needed).

:returns: the snapshot (HTTPResultSnapshot).
:meta private:")
PV_DOC(API::HTTPClientMobile::ResultHistoryGet, "Returns the session's result history (through the session information, made when needed).

:returns: the history (HTTPResultHistory).
:meta private:")
PV_DOC(API::HTTPClientMobile::HistorySamplingIntervalDurationGet, "Returns the sampling interval of the session's history; asked once, then kept.

:returns: nanoseconds (int).
:meta private:")
PV_DOC(API::HTTPClientMobile::HistorySamplingIntervalDurationSet, "Sets the sampling interval of the session's history.

:param duration: nanoseconds.
:type duration: int
:meta private:")
PV_DOC(API::HTTPClientMobile::TypeOfServiceSet, "Sets the IPv4 type of service or IPv6 traffic class byte (0 to 255, written unchanged); only
while the endpoint is being configured.

:param tos: the byte.
:type tos: int")
PV_DOC(API::HTTPClientMobile::TypeOfServiceGet, "Returns the type of service or traffic class byte (0 at first).

:returns: the byte (int).")

namespace API {

class HTTPSessionInfo;
class HTTPResultSnapshot;
class HTTPResultHistory;

%nodefaultctor HTTPClientMobile;
%nodefaultdtor HTTPClientMobile;
class HTTPClientMobile : public API::AbstractObject
{
public:
    API::HTTPRequestStatus RequestStatusGet() const;
    std::string ErrorMessageGet() const;
    void RequestSizeSet(int64_t size);
    int64_t RequestSizeGet() const;
    void RequestDurationSet(int64_t duration);
    int64_t RequestDurationGet() const;
    void LocalPortSet(int32_t port);
    int32_t LocalPortGet() const;
    void RemoteAddressSet(std::string const &address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(int32_t port);
    int32_t RemotePortGet() const;
    API::HTTPSessionInfo *HttpSessionInfoGet();
    void HttpSessionInfoDestroy();
    int64_t RequestInitialTimeToWaitGet();
    void RequestInitialTimeToWaitSet(int64_t time);
    void HttpMethodSet(API::HTTPRequestMethod method);
    void HttpMethodSet(std::string const &method);
    API::HTTPRequestMethod HttpMethodGet() const;
    void LatencyEnable(bool enable = true);
    void RequestRateLimitSet(int64_t rate);
    int64_t RequestRateLimitGet() const;
    bool RestartIsEnabled() const;
    void RestartEnable(bool enable);
    void TcpPragueEnable(bool enable);
    bool TcpPragueIsEnabled() const;
    std::string ClientIdGet() const;
    std::string ServerIdGet() const;
    std::string ServerClientIdGet() const;
    API::HTTPResultSnapshot *ResultGet();
    API::HTTPResultHistory *ResultHistoryGet();
    int64_t HistorySamplingIntervalDurationGet() const;
    void HistorySamplingIntervalDurationSet(int64_t duration);
    void TypeOfServiceSet(int32_t tos);
    int32_t TypeOfServiceGet() const;
};

}
