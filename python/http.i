/* The single-session HTTP client and server of a port, the captured HTTP data of a client, and the
 * session information of either end with its result snapshot, history and samples. The port owns
 * its clients and servers, a client its capture, session information and schedules, a server one
 * session information per client identifier, and a session information its results: no class here
 * has a constructor or delete function, and a proxy whose object its owner dropped is refused. */

%{
#include "CapturedHTTPData.h"
#include "HTTPClient.h"
#include "HTTPResultData.h"
#include "HTTPResultHistory.h"
#include "HTTPResultSnapshot.h"
#include "HTTPServer.h"
#include "HTTPSessionInfo.h"
#include "TCPEnums.h"
#include "TCPSessionInfo.h"
%}

/* The text conversions of the request enumerations. */
PV_DOC(API::ConvertHTTPRequestMethodToString, "Returns the upper-case text of a request method (``HTTPRequestMethod_*``): \"UNDEFINED\",
\"OPTIONS\", \"GET\", \"HEAD\", \"POST\", \"PUT\", \"DELETE\" or \"TRACE\".

:param method: the method.
:type method: int
:returns: the text (str).
:raises RuntimeError: for a number outside the enumeration.")
PV_DOC(API::ParseHTTPRequestMethodFromString, "Returns the request method named by the text, letter case ignored (no blanks trimmed).

:param text: such as \"get\" or \"PUT\".
:type text: str
:returns: an ``HTTPRequestMethod_*`` constant (int).
:raises ConfigError: for any other text.")
PV_DOC(API::ConvertHTTPRequestStatusToString, "Returns the text of a request status (``HTTPRequestStatus_*``), such as \"Running\".

:param status: the status.
:type status: int
:returns: the text (str).
:raises RuntimeError: for a number outside the enumeration.")
PV_DOC(API::ParseHTTPRequestStatusFromString, "Returns the request status named by the text, letter case ignored.

:param text: such as \"finished\".
:type text: str
:returns: an ``HTTPRequestStatus_*`` constant (int).
:raises ConfigError: for any other text.")
PV_DOC(API::ConvertHTTPRequestTypeToString, "Returns \"Size\" or \"Duration\" for a request type (``HTTPRequestType_*``).

:param type: the type.
:type type: int
:returns: the text (str).
:raises RuntimeError: for a number outside the enumeration.")
PV_DOC(API::ParseHTTPRequestTypeFromString, "Returns the request type named by the text, letter case ignored.

:param text: \"size\" or \"duration\" in any case.
:type text: str
:returns: an ``HTTPRequestType_*`` constant (int).
:raises ConfigError: for any other text.")
PV_DOC(API::ConvertRequestStartTypeToString, "Returns \"direct\" or \"scheduled\" for a start type (``HTTPClient_RequestStartType_*``).

:param type: the start type.
:type type: int
:returns: the text (str).
:raises RuntimeError: for a number outside the enumeration.")
PV_DOC(API::ParseRequestStartType, "Returns the start type named by the text, letter case ignored.

:param text: \"direct\" or \"scheduled\" in any case.
:type text: str
:returns: an ``HTTPClient_RequestStartType_*`` constant (int).
:raises ConfigError: for any other text.")

/* The HTTP client. */
PV_DOC(API::HTTPClient::RequestStatusGet, "Returns the status of the request; asked on every call.

:returns: an ``HTTPRequestStatus_*`` constant (int).")
PV_DOC(API::HTTPClient::ErrorMessageGet, "Returns the text of the error the server stored for the request: empty without one, the message
of a domain error, \"No error message available.\" for a technical error.

:returns: the text (str).")
PV_DOC(API::HTTPClient::FinishedGet, "Returns whether the request finished; asked on every call.

:returns: the flag (bool).")
PV_DOC(API::HTTPClient::HasSession, "Returns whether the server-side HTTP session exists; asked on every call.

:returns: the flag (bool).")
PV_DOC(API::HTTPClient::HasError, "Returns whether the request's status is Error; asked on every call.

:returns: the flag (bool).")
PV_DOC(API::HTTPClient::WaitUntilConnected, "Waits until the request is running or finished, polling its status with growing sleeps (100 ms
at first, at most 1 s), and never past the timeout. Blocks the calling thread.

:param timeout: nanoseconds.
:type timeout: int
:returns: True when the request got connected in time, False when the timeout passed.
:raises ConfigError: in the Configuration or Stopped state.
:raises TechnicalError: in the Error state.

Example::

    client.RequestStart()
    if not client.WaitUntilConnected(5000000000):
        print(\"not connected within 5 s\")")
PV_DOC(API::HTTPClient::WaitUntilFinished, "Waits until the request is finished, polling its status with growing sleeps (50 ms at first, at
most 1 s), and never past the timeout. Blocks the calling thread.

:param timeout: nanoseconds.
:type timeout: int
:returns: True when the request finished in time, False when the timeout passed.
:raises ConfigError: in the Configuration or Stopped state.
:raises Exception: in the Error state, the error the server stored (TechnicalError when it stored none).")
PV_DOC(API::HTTPClient::RequestStartTypeSet, "Chooses how the request starts: ``HTTPClient_RequestStartType_Direct`` (at ``RequestStart``) or
``HTTPClient_RequestStartType_Scheduled`` (by the client's request-page schedule, after the initial
time to wait). Setting the current type again sends nothing, but after a switch to scheduled
cut short before the schedule had the initial time to wait: then it hands it on.

:param type: the start type.
:type type: int
:raises RuntimeError: for another number; nothing is sent.")
PV_DOC(API::HTTPClient::RequestStartTypeGet, "Returns how the request starts (direct at first).

:returns: an ``HTTPClient_RequestStartType_*`` constant (int).")
PV_DOC(API::HTTPClient::RequestStart, "Starts the request. Blocks until the server has answered.

:raises ConfigError: for a wrong configuration, such as an IPv6 remote address on an IPv4 port.")
PV_DOC(API::HTTPClient::RequestStop, "Stops the request. Blocks until the server has answered.")
PV_DOC(API::HTTPClient::RequestSizeSet, "Makes the request one for this many bytes.

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPClient::RequestSizeGet, "Returns the requested size; 0 while the request is by duration.

:returns: bytes (int).")
PV_DOC(API::HTTPClient::RequestDurationSet, "Makes the request one for data during this long.

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::HTTPClient::RequestDurationGet, "Returns the requested duration; 0 while the request is by size.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPClient::RequestRateLimitSet, "Limits the request's rate; 0 removes the limit (the default).

:param rate: bytes per second.
:type rate: int")
PV_DOC(API::HTTPClient::RequestRateLimitGet, "Returns the rate limit (0: none).

:returns: bytes per second (int).")
PV_DOC(API::HTTPClient::RequestPageSet, "Sets the page the request asks for.

:param page: such as \"10000000.html\".
:type page: str")
PV_DOC(API::HTTPClient::RequestPageGet, "Returns the page the request asks for.

:returns: the page (str).")
PV_DOC(API::HTTPClient::RequestUriSet, "Sets the request by a complete URI whose host is an IPv4 or IPv6 address (no name resolution);
it also sets the remote address, the remote port (default 80) and the page.

:param uri: such as \"http://10.0.0.1:8080/index.html\".
:type uri: str")
PV_DOC(API::HTTPClient::RequestUriGet, "Returns the request's URI; asked on every call.

:returns: the URI (str).")
PV_DOC(API::HTTPClient::LocalPortSet, "Sets the TCP port the client sends from.

:param port: 1 to 65535.
:type port: int
:raises ConfigError: for a port below 1, before anything is sent.")
PV_DOC(API::HTTPClient::LocalPortGet, "Returns the TCP port the client sends from; asked on every call.

:returns: the port (int).")
PV_DOC(API::HTTPClient::RemoteAddressSet, "Sets the address of the HTTP server.

:param address: an IPv4 or IPv6 address.
:type address: str")
PV_DOC(API::HTTPClient::RemoteAddressGet, "Returns the address of the HTTP server.

:returns: the address (str).")
PV_DOC(API::HTTPClient::RemotePortSet, "Sets the TCP port of the HTTP server.

:param port: 1 to 65535.
:type port: int
:raises ConfigError: for a port below 1, before anything is sent.")
PV_DOC(API::HTTPClient::RemotePortGet, "Returns the TCP port of the HTTP server.

:returns: the port (int).")
PV_DOC(API::HTTPClient::MaximumSegmentSizeSet, "Sets the TCP maximum segment size (1 to 65535; default 65535).

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPClient::MaximumSegmentSizeGet, "Returns the TCP maximum segment size.

:returns: bytes (int).")
PV_DOC(API::HTTPClient::ReceiveWindowInitialSizeSet, "Sets the initial TCP receive window (default 65535).

:param size: bytes.
:type size: int
:raises ConfigError: out of range.")
PV_DOC(API::HTTPClient::ReceiveWindowInitialSizeGet, "Returns the initial TCP receive window; asked on every call.

:returns: bytes (int).")
PV_DOC(API::HTTPClient::ReceiveWindowScalingIsEnabled, "Returns whether TCP window scaling is on; asked on every call.

:returns: the flag (bool).")
PV_DOC(API::HTTPClient::ReceiveWindowScalingEnable, "Switches TCP window scaling (on by default).

:param enable: True or False.
:type enable: bool")
PV_DOC(API::HTTPClient::ReceiveWindowScalingValueSet, "Sets the TCP window scale shift (0 to 8, default 3); set it before the request starts.

:param scale: the shift count.
:type scale: int
:raises ConfigError: outside 0 to 8.")
PV_DOC(API::HTTPClient::ReceiveWindowScalingValueGet, "Returns the TCP window scale shift.

:returns: the shift count (int).")
PV_DOC(API::HTTPClient::SlowStartThresholdSet, "Sets the initial TCP slow-start threshold (default 65535).

:param threshold: bytes.
:type threshold: int
:raises ConfigError: when not positive.")
PV_DOC(API::HTTPClient::SlowStartThresholdGet, "Returns the initial TCP slow-start threshold; asked on every call.

:returns: bytes (int).")
PV_DOC(API::HTTPClient::TcpCongestionAvoidanceAlgorithmSet, "Sets the TCP congestion-avoidance algorithm (default: none); set it before the request starts.

:param algorithm: a ``TCPCongestionAvoidanceAlgorithm_*`` constant.
:type algorithm: int
:raises ConfigError: for an algorithm the server does not support.")
PV_DOC(API::HTTPClient::TcpCongestionAvoidanceAlgorithmGet, "Returns the TCP congestion-avoidance algorithm; asked on every call.

:returns: a ``TCPCongestionAvoidanceAlgorithm_*`` constant (int).")
PV_DOC(API::HTTPClient::TcpPragueEnable, "Asks for TCP Prague (L4S) on the connection.

:param enable: True or False.
:type enable: bool")
PV_DOC(API::HTTPClient::TcpPragueIsEnabled, "Returns whether TCP Prague is asked for: the value set, or the server's while none was set.

:returns: the flag (bool).")
PV_DOC(API::HTTPClient::RequestInitialTimeToWaitGet, "Returns the time a scheduled request waits before it starts.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPClient::RequestInitialTimeToWaitSet, "Sets the time a scheduled request waits before it starts (default 0); applied to the client's
schedule while the start type is scheduled, kept for a later switch otherwise.

:param time: nanoseconds.
:type time: int")
PV_DOC(API::HTTPClient::HttpSessionInfoGet, "Returns the client side of the HTTP session, made on the first call; later calls return the same
object.

:returns: the session information (HTTPSessionInfo), owned by the client.")
PV_DOC(API::HTTPClient::HttpSessionInfoDestroy, "Drops the session information (and its results), freeing it on the server. Nothing happens
without one.")
PV_DOC(API::HTTPClient::HttpMethodSet, "Sets the request method, given as an ``HTTPRequestMethod_*`` constant or as its name in any case
(\"put\"); the server always gets the upper-case name. The default is GET.

:param method: the method.
:type method: int or str
:raises ConfigError: for an unknown name; RuntimeError for an unknown number.")
PV_DOC(API::HTTPClient::HttpMethodGet, "Returns the request method (GET until one is set).

:returns: an ``HTTPRequestMethod_*`` constant (int).")
PV_DOC(API::HTTPClient::CaptureEnable, "Switches the capture of the HTTP data the client receives; called without a flag it switches it on.

:param enable: True or False (default True).
:type enable: bool")
PV_DOC(API::HTTPClient::IsCaptureEnabled, "Returns whether the capture is switched on.

:returns: the flag (bool).")
PV_DOC(API::HTTPClient::CaptureGet, "Fetches the captured HTTP data into a new object, which replaces the one an earlier call gave.

:returns: the captured data (CapturedHTTPData), owned by the client.")
PV_DOC(API::HTTPClient::CaptureClear, "Drops the captured data object, if any; sends nothing.")
PV_DOC(API::HTTPClient::LatencyEnable, "Switches the one-way latency measurement on the HTTP layer; called without a flag it switches
it on.

:param enable: True or False (default True).
:type enable: bool")
PV_DOC(API::HTTPClient::IsLatencyEnabled, "Returns whether the latency measurement is switched on.

:returns: the flag (bool).")
PV_DOC(API::HTTPClient::ClientIdGet, "Returns the client's identifier; asked on every call.

:returns: the identifier (str).")
PV_DOC(API::HTTPClient::ServerIdGet, "Returns the HTTP server's identifier; asked on every call.

:returns: the identifier (str).")
PV_DOC(API::HTTPClient::ServerClientIdGet, "Returns the server and client identifiers combined: the key under which the HTTP server knows
this session (``HTTPServer.HttpSessionInfoGet``).

:returns: the identifier (str).")
PV_DOC(API::HTTPClient::ResultGet, "Returns the cumulative result of the session.

:returns: the snapshot (HTTPResultSnapshot), owned by the session information.")
PV_DOC(API::HTTPClient::ResultHistoryGet, "Returns the result history of the session.

:returns: the history (HTTPResultHistory), owned by the session information.")
PV_DOC(API::HTTPClient::HistorySamplingIntervalDurationGet, "Returns the sampling interval of the session's HTTP history.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPClient::HistorySamplingBufferLengthGet, "Returns the number of HTTP history samples the server keeps.

:returns: the count (int).")
PV_DOC(API::HTTPClient::HistorySamplingIntervalDurationSet, "Sets the sampling interval of the session's HTTP history; only before the session runs.

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::HTTPClient::HistorySamplingBufferLengthSet, "Sets the number of HTTP history samples the server keeps; only before the session runs.

:param length: the count.
:type length: int")
PV_DOC(API::HTTPClient::TcpHistorySamplingIntervalDurationGet, "Returns the sampling interval of the session's TCP history.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPClient::TcpHistorySamplingBufferLengthGet, "Returns the number of TCP history samples the server keeps.

:returns: the count (int).")
PV_DOC(API::HTTPClient::TcpHistorySamplingIntervalDurationSet, "Sets the sampling interval of the session's TCP history; only before the session runs.

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::HTTPClient::TcpHistorySamplingBufferLengthSet, "Sets the number of TCP history samples the server keeps; only before the session runs.

:param length: the count.
:type length: int")
PV_DOC(API::HTTPClient::TypeOfServiceSet, "Sets the IPv4 type of service or IPv6 traffic class (0 to 255, written unchanged; default 0).

:param tos: the byte.
:type tos: int")
PV_DOC(API::HTTPClient::TypeOfServiceGet, "Returns the type of service set (0 at first).

:returns: the byte (int).")
PV_DOC(API::HTTPClient::FlowLabelSet, "Sets the IPv6 flow label; ignored for IPv4.

:param label: the label.
:type label: int")
PV_DOC(API::HTTPClient::FlowLabelGet, "Returns the flow label set (0 at first).

:returns: the label (int).")

/* The captured data. */
PV_DOC(API::CapturedHTTPData::HttpSizeGet, "Returns the number of captured bytes, header and payload together.

:returns: bytes (int).")
PV_DOC(API::CapturedHTTPData::HttpBytesGet, "Returns the captured bytes, header and payload; bytes that are not UTF-8 come back as lone
surrogates (``text.encode(\"utf-8\", \"surrogateescape\")`` gives the exact bytes).

:returns: the bytes (str).")
PV_DOC(API::CapturedHTTPData::HttpBytesSave, "Writes exactly the captured bytes into the file, replacing its content.

:param file_name: the path.
:type file_name: str
:raises ConfigError: when the file cannot be opened, written or closed (\"System error: <path>: <reason>\").")

/* The HTTP server. */
PV_DOC(API::HTTPServer::Start, "Starts listening with the configured settings. Blocks until the server has answered.")
PV_DOC(API::HTTPServer::Stop, "Stops the running sessions; new requests are ignored. Blocks until the server has answered.")
PV_DOC(API::HTTPServer::StatusGet, "Returns the server's status; asked on every call.

:returns: an ``HTTPServerStatus_*`` constant (int); Unknown for a status the library does not know.")
PV_DOC(API::HTTPServer::PortSet, "Sets the TCP listening port.

:param port: 1 to 65535.
:type port: int
:raises ConfigError: for a port below 1, before anything is sent.")
PV_DOC(API::HTTPServer::PortGet, "Returns the TCP listening port; asked on every call.

:returns: the port (int).")
PV_DOC(API::HTTPServer::HttpSessionInfoGet, "Returns the server side of the session of a client, made on the first call for the identifier.

:param client_id: the identifier (``HTTPClient.ServerClientIdGet``).
:type client_id: str
:returns: the session information (HTTPSessionInfo), owned by the server.
:raises ConfigError: when the server set up no session for the identifier (see ``HasSession``).")
PV_DOC(API::HTTPServer::HasSession, "Returns whether the identifier is among the server's client identifiers; asked on every call.

:param client_id: the identifier, compared exactly.
:type client_id: str
:returns: the flag (bool).")
PV_DOC(API::HTTPServer::ResultGet, "Returns the cumulative result of a client's session (through its session information).

:param client_id: the identifier.
:type client_id: str
:returns: the snapshot (HTTPResultSnapshot).")
PV_DOC(API::HTTPServer::ResultHistoryGet, "Returns the result history of a client's session (through its session information).

:param client_id: the identifier.
:type client_id: str
:returns: the history (HTTPResultHistory).")
PV_DOC(API::HTTPServer::HttpSessionInfoDestroy, "Drops the session information kept for the identifier, freeing its storage on the traffic
server; an identifier without one is ignored.

:param client_id: the identifier.
:type client_id: str")
PV_DOC(API::HTTPServer::MaximumSegmentSizeSet, "Sets the TCP maximum segment size offered to new clients (1 to 65535).

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPServer::MaximumSegmentSizeGet, "Returns the TCP maximum segment size (default 65535).

:returns: bytes (int).")
PV_DOC(API::HTTPServer::ReceiveWindowInitialSizeSet, "Sets the initial TCP receive window offered to new clients.

:param size: bytes.
:type size: int
:raises ConfigError: out of range.")
PV_DOC(API::HTTPServer::ReceiveWindowInitialSizeGet, "Returns the initial TCP receive window; asked on every call.

:returns: bytes (int).")
PV_DOC(API::HTTPServer::ReceiveWindowScalingIsEnabled, "Returns whether TCP window scaling is on; asked on every call.

:returns: the flag (bool).")
PV_DOC(API::HTTPServer::ReceiveWindowScalingEnable, "Switches TCP window scaling for new clients.

:param enable: True or False.
:type enable: bool")
PV_DOC(API::HTTPServer::SessionStorageIsEnabled, "Returns whether finished sessions are kept on the traffic server (True at first).

:returns: the flag (bool).")
PV_DOC(API::HTTPServer::SessionStorageEnable, "Chooses whether finished sessions are kept; False lets the traffic server free a session and its
history as soon as the session finishes.

:param enable: True or False.
:type enable: bool")
PV_DOC(API::HTTPServer::ReceiveWindowScalingValueGet, "Returns the TCP window scale shift (default 3); asked on every call.

:returns: the shift count (int).")
PV_DOC(API::HTTPServer::ReceiveWindowScalingValueSet, "Sets the TCP window scale shift for new clients (0 to 8, default 3).

:param scale: the shift count.
:type scale: int
:raises ConfigError: outside 0 to 8.")
PV_DOC(API::HTTPServer::SlowStartThresholdSet, "Sets the initial TCP slow-start threshold (default 65535).

:param threshold: bytes.
:type threshold: int
:raises ConfigError: when not positive.")
PV_DOC(API::HTTPServer::SlowStartThresholdGet, "Returns the initial TCP slow-start threshold; asked on every call.

:returns: bytes (int).")
PV_DOC(API::HTTPServer::TcpCongestionAvoidanceAlgorithmSet, "Sets the TCP congestion-avoidance algorithm for new clients (default: none).

:param algorithm: a ``TCPCongestionAvoidanceAlgorithm_*`` constant.
:type algorithm: int
:raises ConfigError: for an algorithm the server does not support.")
PV_DOC(API::HTTPServer::TcpCongestionAvoidanceAlgorithmGet, "Returns the TCP congestion-avoidance algorithm; asked on every call.

:returns: a ``TCPCongestionAvoidanceAlgorithm_*`` constant (int).")
PV_DOC(API::HTTPServer::TcpPragueEnable, "Asks for TCP Prague (L4S) on the server's sessions.

:param enable: True or False.
:type enable: bool")
PV_DOC(API::HTTPServer::TcpPragueIsEnabled, "Returns whether TCP Prague is asked for: the value set, or the server's while none was set.

:returns: the flag (bool).")
PV_DOC(API::HTTPServer::ClientIdentifiersGet, "Returns the identifiers of the clients that connected; asked on every call.

:returns: a copy (StringList), in the server's order.")
PV_DOC(API::HTTPServer::HistorySamplingIntervalDurationGet, "Returns the HTTP history interval of new sessions.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPServer::HistorySamplingBufferLengthGet, "Returns the number of HTTP history samples kept for new sessions.

:returns: the count (int).")
PV_DOC(API::HTTPServer::HistorySamplingIntervalDurationSet, "Sets the HTTP history interval of new sessions; running sessions keep theirs.

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::HTTPServer::HistorySamplingBufferLengthSet, "Sets the number of HTTP history samples kept for new sessions.

:param length: the count.
:type length: int")
PV_DOC(API::HTTPServer::TcpHistorySamplingIntervalDurationGet, "Returns the TCP history interval of new sessions.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPServer::TcpHistorySamplingBufferLengthGet, "Returns the number of TCP history samples kept for new sessions.

:returns: the count (int).")
PV_DOC(API::HTTPServer::TcpHistorySamplingIntervalDurationSet, "Sets the TCP history interval of new sessions.

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::HTTPServer::TcpHistorySamplingBufferLengthSet, "Sets the number of TCP history samples kept for new sessions.

:param length: the count.
:type length: int")

/* The session information. */
PV_DOC(API::HTTPSessionInfo::RoleGet, "Returns the side the session is seen from.

:returns: ``HTTPSessionInfo_Role_Client`` or ``HTTPSessionInfo_Role_Server`` (int).")
PV_DOC(API::HTTPSessionInfo::RequestMethodGet, "Returns the request's method, read when the object was made.

:returns: an ``HTTPRequestMethod_*`` constant (int).")
PV_DOC(API::HTTPSessionInfo::RequestTypeGet, "Returns whether the request is by size or by duration.

:returns: an ``HTTPRequestType_*`` constant (int).
:raises RuntimeError: for a type the library does not know.")
PV_DOC(API::HTTPSessionInfo::RequestStatusGet, "Returns the request's status; asked on every call (on the client side the client's own).

:returns: an ``HTTPRequestStatus_*`` constant (int).")
PV_DOC(API::HTTPSessionInfo::ErrorMessageGet, "Returns the request's error text: on the client side the client's; on the server side the text of
a connection reset by the peer in the Error state, else empty.

:returns: the text (str).")
PV_DOC(API::HTTPSessionInfo::RequestValueGet, "Returns the requested size in bytes or duration in nanoseconds, by the request type.

:returns: the value (int).")
PV_DOC(API::HTTPSessionInfo::RequestDurationGet, "Returns the requested duration; 0 for a request by size.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPSessionInfo::RequestSizeGet, "Returns the requested size; 0 for a request by duration.

:returns: bytes (int).")
PV_DOC(API::HTTPSessionInfo::ServerClientIdGet, "Returns, on the server side, the client identifier the object was made for; \"\" on the client
side.

:returns: the identifier (str).")
PV_DOC(API::HTTPSessionInfo::ResultGet, "Returns the session's cumulative result, made on first use, then the same object.

:returns: the snapshot (HTTPResultSnapshot).")
PV_DOC(API::HTTPSessionInfo::ResultHistoryGet, "Returns the session's result history, made (and fetched) on first use, then the same object;
samples are taken at one-second intervals unless the sampling interval is changed.

:returns: the history (HTTPResultHistory).")

/* The counter getters of a sample and of a snapshot. */
%define PV_HTTP_RESULT_DOCS(Class)
PV_DOC(Class::AverageDataSpeedGet, "Returns the transfer rate in the direction of the payload: for a GET session the received data on
the client side and the sent data on the server side, for a PUT session the reverse.

:returns: the rate (DataRate), a copy.
:raises RuntimeError: for a session whose method is neither GET nor PUT.")
PV_DOC(Class::RxByteCountHeaderGet, "Returns the HTTP header bytes received.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::RxByteCountPayloadGet, "Returns the HTTP payload bytes received.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::RxByteCountRateGet, "Returns the received bytes over the receive duration; a rate of 0 when no byte was counted.

:returns: the rate (DataRate), a copy.
:raises DomainError: when a counter it needs is missing.")
PV_DOC(Class::RxByteCountTotalGet, "Returns the HTTP header and payload bytes received.

:returns: bytes (int).
:raises DomainError: when either counter is missing.")
PV_DOC(Class::TxByteCountHeaderGet, "Returns the HTTP header bytes sent.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::TxByteCountPayloadGet, "Returns the HTTP payload bytes sent.

:returns: bytes (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::TxByteCountRateGet, "Returns the sent bytes over the send duration; a rate of 0 when no byte was counted.

:returns: the rate (DataRate), a copy.
:raises DomainError: when a counter it needs is missing.")
PV_DOC(Class::TxByteCountTotalGet, "Returns the HTTP header and payload bytes sent.

:returns: bytes (int).
:raises DomainError: when either counter is missing.")
PV_DOC(Class::TxTimestampFirstGet, "Returns the time of the first packet sent.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::TxTimestampLastGet, "Returns the time of the last packet sent.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::RxTimestampFirstGet, "Returns the time of the first packet received.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::RxTimestampLastGet, "Returns the time of the last packet received.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::LatencyMinimumGet, "Returns the minimum one-way latency, or the default when latency was not measured.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds (int).")
PV_DOC(Class::LatencyMaximumGet, "Returns the maximum one-way latency, or the default when latency was not measured.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds (int).")
PV_DOC(Class::LatencyAverageGet, "Returns the average one-way latency, or the default when latency was not measured.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds (int).")
PV_DOC(Class::JitterGet, "Returns the jitter of the one-way latency, or the default when latency was not measured.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds (int).")
PV_DOC(Class::IntervalDurationGet, "Returns the length of the interval the counters cover.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
PV_DOC(Class::TimestampGet, "Returns the time the server took the counters.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")
%enddef
PV_HTTP_RESULT_DOCS(API::HTTPResultData)
PV_HTTP_RESULT_DOCS(API::HTTPResultSnapshot)
PV_DOC(API::HTTPResultSnapshot::RefreshTimestampGet, "Returns the server time of the request that last refreshed the snapshot (not ``TimestampGet``).

:returns: nanoseconds (int).
:raises DomainError: when the server did not report it.")

PV_DOC(API::HTTPSessionInfo::TcpSessionInfoGet, "Returns the TCP view of the session's connection, made when first asked for and kept.

:returns: the TCP session information (TCPSessionInfo), owned by this object.
:raises ConfigError: for the session of a wireless endpoint's client, which has no TCP view.")

/* The history. */
PV_DOC(API::HTTPResultHistory::CumulativeGet, "Returns every cumulative sample, oldest first.

:returns: a tuple of HTTPResultData, owned by the history.")
PV_DOC(API::HTTPResultHistory::CumulativeGetByIndex, "Returns the cumulative sample at the index, 0 being the oldest.

:param index: the index (no negative indexing).
:type index: int
:returns: the sample (HTTPResultData).
:raises ConfigError: for an index at or beyond the length.")
PV_DOC(API::HTTPResultHistory::CumulativeLengthGet, "Returns the number of cumulative samples held.

:returns: the count (int).")
PV_DOC(API::HTTPResultHistory::IntervalGet, "Returns every interval sample, oldest first.

:returns: a tuple of HTTPResultData, owned by the history.")
PV_DOC(API::HTTPResultHistory::IntervalGetByIndex, "Returns the interval sample at the index, 0 being the oldest.

:param index: the index (no negative indexing).
:type index: int
:returns: the sample (HTTPResultData).
:raises ConfigError: for an index at or beyond the length.")
PV_DOC(API::HTTPResultHistory::IntervalLengthGet, "Returns the number of interval samples held.

:returns: the count (int).")
PV_DOC(API::HTTPResultHistory::CumulativeGetByTime, "Returns the first cumulative sample taken exactly at the time.

:param timestamp: nanoseconds.
:type timestamp: int
:returns: the sample (HTTPResultData).
:raises ConfigError: when none was; DomainError when a sample without a time is met first.")
PV_DOC(API::HTTPResultHistory::IntervalGetByTime, "Returns the first interval sample taken exactly at the time.

:param timestamp: nanoseconds.
:type timestamp: int
:returns: the sample (HTTPResultData).
:raises ConfigError: when none was; DomainError when a sample without a time is met first.")
PV_DOC(API::HTTPResultHistory::CumulativeLatestGet, "Returns the newest cumulative sample.

:returns: the sample (HTTPResultData).
:raises ConfigError: for an empty list.")
PV_DOC(API::HTTPResultHistory::IntervalLatestGet, "Returns the last closed interval: the second-newest sample (the newest is still running), or
the only one.

:returns: the sample (HTTPResultData).
:raises ConfigError: for an empty list.")
PV_DOC(API::HTTPResultHistory::SamplingIntervalDurationGet, "Returns the sampling interval; asked on the first call, then kept.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPResultHistory::SamplingIntervalDurationSet, "Sets the sampling interval; once the server took it, both sample lists are emptied.

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::HTTPResultHistory::SamplingBufferLengthGet, "Returns the largest number of samples the server keeps until they are fetched (the last one is
the running sample); asked on the first call, then kept.

:returns: the count (int).")
PV_DOC(API::HTTPResultHistory::SamplingBufferLengthSet, "Sets the largest number of samples the server keeps.

:param length: the count.
:type length: int")
PV_DOC(API::HTTPResultHistory::RefreshTimestampGet, "Returns the server time carried by the last refresh reply (0 before any).

:returns: nanoseconds (int).")
PV_DOC(API::HTTPResultHistory::Clear, "Empties both sample lists held locally; sends nothing.")

/* The list class of samples. Its operations report their own errors, like those of every other
 * container class, under the container guard instead of the library guard. */
namespace API {
class HTTPResultData;
}
PV_CONTAINER_GUARD
PV_VECTOR_BARE(HTTPResultDataList, API::HTTPResultData *)
PV_STRICT_OBJECT_VECTOR(std::vector< API::HTTPResultData * >)
PV_LIBRARY_GUARD

/* The sample lists of a history come back as tuples of samples. */
PV_SAMPLE_TUPLE(API::HTTPResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::HTTPResultData, IntervalGet)

/* The status enumerations of the multi-session HTTP client and server, whose numbers the
 * module's constants already name. */
%ignore API::HTTPMultiClientStatus::Configuration;
%ignore API::HTTPMultiClientStatus::Scheduled;
%ignore API::HTTPMultiClientStatus::Running;
%ignore API::HTTPMultiClientStatus::Finished;
%ignore API::HTTPMultiClientStatus::Stopped;
%ignore API::HTTPMultiServerStatus::Stopped;
%ignore API::HTTPMultiServerStatus::Started;
%{
#include "HTTPMultiClient.h"
#include "HTTPMultiServer.h"
%}
namespace API {
enum class HTTPMultiClientStatus { Configuration = 0, Scheduled = 1, Running = 2, Finished = 3, Stopped = 4 };
enum class HTTPMultiServerStatus { Stopped = 0, Started = 1 };
}

/* Nested enumerations whose numbers the module's constants already name. */
%ignore API::HTTPClient::RequestStartType::Direct;
%ignore API::HTTPClient::RequestStartType::Scheduled;
%ignore API::HTTPSessionInfo::Role::Client;
%ignore API::HTTPSessionInfo::Role::Server;

namespace API {

std::string ConvertTCPConnectionStateToString(API::TCPConnectionState state);
API::TCPConnectionState ParseTCPConnectionStateFromString(std::string const &text);
std::string ConvertTCPCongestionAvoidanceAlgorithmToString(API::TCPCongestionAvoidanceAlgorithm algorithm);
API::TCPCongestionAvoidanceAlgorithm ParseTCPCongestionAvoidanceAlgorithmFromString(std::string text);

std::string ConvertHTTPRequestMethodToString(API::HTTPRequestMethod method);
API::HTTPRequestMethod ParseHTTPRequestMethodFromString(std::string const &text);
std::string ConvertHTTPRequestStatusToString(API::HTTPRequestStatus status);
API::HTTPRequestStatus ParseHTTPRequestStatusFromString(std::string const &text);
std::string ConvertHTTPMultiClientStatusToString(API::HTTPMultiClientStatus status);
std::string ConvertHTTPRequestTypeToString(API::HTTPRequestType type);
API::HTTPRequestType ParseHTTPRequestTypeFromString(std::string text);

class HTTPSessionInfo;
class TCPSessionInfo;
class HTTPResultSnapshot;
class HTTPResultHistory;
class CapturedHTTPData;

%nodefaultctor HTTPClient;
%nodefaultdtor HTTPClient;
class HTTPClient : public API::SchedulableObject
{
public:
    enum class RequestStartType { Direct = 0, Scheduled = 1 };

    API::HTTPRequestStatus RequestStatusGet() const;
    std::string ErrorMessageGet() const;
    bool FinishedGet() const;
    bool HasSession() const;
    bool HasError() const;
    bool WaitUntilConnected(int64_t timeout);
    bool WaitUntilFinished(int64_t timeout);
    void RequestStartTypeSet(API::HTTPClient::RequestStartType type);
    API::HTTPClient::RequestStartType RequestStartTypeGet() const;
    void RequestStart();
    void RequestStop();
    void RequestSizeSet(int64_t size);
    int64_t RequestSizeGet() const;
    void RequestDurationSet(int64_t duration);
    int64_t RequestDurationGet() const;
    void RequestRateLimitSet(int64_t rate);
    int64_t RequestRateLimitGet() const;
    void RequestPageSet(std::string const &page);
    std::string RequestPageGet() const;
    void RequestUriSet(std::string const &uri);
    std::string RequestUriGet() const;
    void LocalPortSet(int32_t port);
    int32_t LocalPortGet() const;
    void RemoteAddressSet(std::string const &address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(int32_t port);
    int32_t RemotePortGet() const;
    void MaximumSegmentSizeSet(int32_t size);
    int32_t MaximumSegmentSizeGet() const;
    void ReceiveWindowInitialSizeSet(int32_t size);
    int32_t ReceiveWindowInitialSizeGet() const;
    bool ReceiveWindowScalingIsEnabled() const;
    void ReceiveWindowScalingEnable(bool enable);
    void ReceiveWindowScalingValueSet(int32_t scale);
    int32_t ReceiveWindowScalingValueGet() const;
    void SlowStartThresholdSet(int32_t threshold);
    int32_t SlowStartThresholdGet() const;
    void TcpCongestionAvoidanceAlgorithmSet(API::TCPCongestionAvoidanceAlgorithm algorithm);
    API::TCPCongestionAvoidanceAlgorithm TcpCongestionAvoidanceAlgorithmGet() const;
    void TcpPragueEnable(bool enable);
    bool TcpPragueIsEnabled() const;
    int64_t RequestInitialTimeToWaitGet();
    void RequestInitialTimeToWaitSet(int64_t time);
    API::HTTPSessionInfo *HttpSessionInfoGet();
    void HttpSessionInfoDestroy();
    void HttpMethodSet(API::HTTPRequestMethod method);
    void HttpMethodSet(std::string const &method);
    API::HTTPRequestMethod HttpMethodGet() const;
    void CaptureEnable(bool enable = true);
    bool IsCaptureEnabled() const;
    API::CapturedHTTPData *CaptureGet();
    void CaptureClear();
    void LatencyEnable(bool enable = true);
    bool IsLatencyEnabled() const;
    std::string ClientIdGet() const;
    std::string ServerIdGet() const;
    std::string ServerClientIdGet() const;
    API::HTTPResultSnapshot *ResultGet();
    API::HTTPResultHistory *ResultHistoryGet();
    int64_t HistorySamplingIntervalDurationGet() const;
    int64_t HistorySamplingBufferLengthGet() const;
    void HistorySamplingIntervalDurationSet(int64_t duration);
    void HistorySamplingBufferLengthSet(int64_t length);
    int64_t TcpHistorySamplingIntervalDurationGet() const;
    int64_t TcpHistorySamplingBufferLengthGet() const;
    void TcpHistorySamplingIntervalDurationSet(int64_t duration);
    void TcpHistorySamplingBufferLengthSet(int64_t length);
    void TypeOfServiceSet(int32_t tos);
    int32_t TypeOfServiceGet() const;
    void FlowLabelSet(int32_t label);
    int32_t FlowLabelGet() const;
};

std::string ConvertRequestStartTypeToString(API::HTTPClient::RequestStartType type);
API::HTTPClient::RequestStartType ParseRequestStartType(std::string text);

%nodefaultctor CapturedHTTPData;
%nodefaultdtor CapturedHTTPData;
class CapturedHTTPData : public API::AbstractObject
{
public:
    size_t HttpSizeGet() const;
    std::string const &HttpBytesGet() const;
    void HttpBytesSave(std::string const &file_name);
};

%nodefaultctor HTTPServer;
%nodefaultdtor HTTPServer;
class HTTPServer : public API::AbstractObject
{
public:
    void Start();
    void Stop();
    API::HTTPServerStatus StatusGet() const;
    void PortSet(int32_t port);
    int32_t PortGet() const;
    API::HTTPSessionInfo *HttpSessionInfoGet(std::string const &client_id);
    bool HasSession(std::string const &client_id) const;
    API::HTTPResultSnapshot *ResultGet(std::string const &client_id);
    API::HTTPResultHistory *ResultHistoryGet(std::string const &client_id);
    void HttpSessionInfoDestroy(std::string const &client_id);
    void MaximumSegmentSizeSet(int32_t size);
    int32_t MaximumSegmentSizeGet() const;
    void ReceiveWindowInitialSizeSet(int32_t size);
    int32_t ReceiveWindowInitialSizeGet() const;
    bool ReceiveWindowScalingIsEnabled() const;
    void ReceiveWindowScalingEnable(bool enable);
    bool SessionStorageIsEnabled();
    void SessionStorageEnable(bool enable);
    int32_t ReceiveWindowScalingValueGet() const;
    void ReceiveWindowScalingValueSet(int32_t scale);
    void SlowStartThresholdSet(int32_t threshold);
    int32_t SlowStartThresholdGet() const;
    void TcpCongestionAvoidanceAlgorithmSet(API::TCPCongestionAvoidanceAlgorithm algorithm);
    API::TCPCongestionAvoidanceAlgorithm TcpCongestionAvoidanceAlgorithmGet() const;
    void TcpPragueEnable(bool enable);
    bool TcpPragueIsEnabled();
    std::vector< std::string > ClientIdentifiersGet() const;
    int64_t HistorySamplingIntervalDurationGet() const;
    int64_t HistorySamplingBufferLengthGet() const;
    void HistorySamplingIntervalDurationSet(int64_t duration);
    void HistorySamplingBufferLengthSet(int64_t length);
    int64_t TcpHistorySamplingIntervalDurationGet() const;
    int64_t TcpHistorySamplingBufferLengthGet() const;
    void TcpHistorySamplingIntervalDurationSet(int64_t duration);
    void TcpHistorySamplingBufferLengthSet(int64_t length);
};

%nodefaultctor HTTPSessionInfo;
%nodefaultdtor HTTPSessionInfo;
class HTTPSessionInfo : public API::AbstractObject
{
public:
    enum class Role { Client = 0, Server = 1 };

    API::HTTPSessionInfo::Role RoleGet() const;
    API::TCPSessionInfo *TcpSessionInfoGet();
    API::HTTPRequestMethod RequestMethodGet() const;
    API::HTTPRequestType RequestTypeGet() const;
    API::HTTPRequestStatus RequestStatusGet() const;
    std::string ErrorMessageGet() const;
    int64_t RequestValueGet() const;
    int64_t RequestDurationGet() const;
    int64_t RequestSizeGet() const;
    std::string ServerClientIdGet() const;
    API::HTTPResultSnapshot *ResultGet();
    API::HTTPResultHistory *ResultHistoryGet();
};

%nodefaultctor HTTPResultData;
%nodefaultdtor HTTPResultData;
class HTTPResultData : public API::AbstractObject
{
public:
    API::DataRate AverageDataSpeedGet() const;
    int64_t RxByteCountHeaderGet() const;
    int64_t RxByteCountPayloadGet() const;
    API::DataRate RxByteCountRateGet() const;
    int64_t RxByteCountTotalGet() const;
    int64_t TxByteCountHeaderGet() const;
    API::DataRate TxByteCountRateGet() const;
    int64_t TxByteCountPayloadGet() const;
    int64_t TxByteCountTotalGet() const;
    int64_t TxTimestampFirstGet() const;
    int64_t TxTimestampLastGet() const;
    int64_t RxTimestampFirstGet() const;
    int64_t RxTimestampLastGet() const;
    int64_t LatencyMinimumGet(int64_t default_value) const;
    int64_t LatencyMaximumGet(int64_t default_value) const;
    int64_t LatencyAverageGet(int64_t default_value) const;
    int64_t JitterGet(int64_t default_value) const;
    int64_t IntervalDurationGet() const;
    int64_t TimestampGet() const;
};

%nodefaultctor HTTPResultSnapshot;
%nodefaultdtor HTTPResultSnapshot;
class HTTPResultSnapshot : public API::AbstractRefreshableResult
{
public:
    API::DataRate AverageDataSpeedGet() const;
    int64_t RxByteCountHeaderGet() const;
    int64_t RxByteCountPayloadGet() const;
    API::DataRate RxByteCountRateGet() const;
    int64_t RxByteCountTotalGet() const;
    int64_t TxByteCountHeaderGet() const;
    int64_t TxByteCountPayloadGet() const;
    API::DataRate TxByteCountRateGet() const;
    int64_t TxByteCountTotalGet() const;
    int64_t TxTimestampFirstGet() const;
    int64_t TxTimestampLastGet() const;
    int64_t RxTimestampFirstGet() const;
    int64_t RxTimestampLastGet() const;
    int64_t LatencyMinimumGet(int64_t default_value) const;
    int64_t LatencyMaximumGet(int64_t default_value) const;
    int64_t LatencyAverageGet(int64_t default_value) const;
    int64_t JitterGet(int64_t default_value) const;
    int64_t IntervalDurationGet() const;
    int64_t TimestampGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor HTTPResultHistory;
%nodefaultdtor HTTPResultHistory;
class HTTPResultHistory : public API::AbstractRefreshableResult
{
public:
    std::vector< API::HTTPResultData * > CumulativeGet() const;
    API::HTTPResultData *CumulativeGetByIndex(std::size_t index) const;
    size_t CumulativeLengthGet() const;
    std::vector< API::HTTPResultData * > IntervalGet() const;
    API::HTTPResultData *IntervalGetByIndex(std::size_t index) const;
    size_t IntervalLengthGet() const;
    API::HTTPResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::HTTPResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::HTTPResultData *CumulativeLatestGet() const;
    API::HTTPResultData *IntervalLatestGet() const;
    int64_t SamplingIntervalDurationGet() const;
    void SamplingIntervalDurationSet(int64_t duration);
    int64_t SamplingBufferLengthGet() const;
    void SamplingBufferLengthSet(int64_t length);
    int64_t RefreshTimestampGet() const;
    void Clear();
};

}
