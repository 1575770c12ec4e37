/* The multi-session HTTP client and server of a port, with the result snapshot, history and
 * samples that either end reports. The port owns its clients and servers, each of them its
 * snapshot and history, and a history its samples: no class here has a constructor or delete
 * function, and a proxy whose object its owner dropped is refused. */

%{
#include "HTTPMultiClient.h"
#include "HTTPMultiResultData.h"
#include "HTTPMultiResultHistory.h"
#include "HTTPMultiResultSnapshot.h"
#include "HTTPMultiServer.h"
%}

/* The getters a sample and a snapshot share. */
%define PV_HTTP_MULTI_RESULT_DOCS(Class)
PV_DOC(Class::FinishedGet, "Returns whether the run is over: for a client, finished or stopped; for a server, stopped.

:returns: the flag (bool).
:raises DomainError: when the server did not report it.

Example::

    done = result.FinishedGet()")
PV_DOC(Class::RxByteCountGet, "Returns the HTTP bytes received.

:returns: bytes (int).
:raises DomainError: when the server did not report them.")
PV_DOC(Class::TxByteCountGet, "Returns the HTTP bytes sent.

:returns: bytes (int).
:raises DomainError: when the server did not report them.")
PV_DOC(Class::RxSpeedGet, "Returns the HTTP bytes received over the receive duration.

:returns: a copy (DataRate).
:raises DomainError: when the server did not report either counter.")
PV_DOC(Class::TxSpeedGet, "Returns the HTTP bytes sent over the transmit duration.

:returns: a copy (DataRate).
:raises DomainError: when the server did not report either counter.")
PV_DOC(Class::TxTimestampFirstGet, "Returns the time of the first HTTP data sent, or the default when nothing was sent.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds since the epoch (int).")
PV_DOC(Class::TxTimestampLastGet, "Returns the time of the last HTTP data sent, or the default when nothing was sent.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds since the epoch (int).")
PV_DOC(Class::RxTimestampFirstGet, "Returns the time of the first HTTP data received, or the default when nothing was received.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds since the epoch (int).

Example::

    first = result.RxTimestampFirstGet(-1)")
PV_DOC(Class::RxTimestampLastGet, "Returns the time of the last HTTP data received, or the default when nothing was received.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds since the epoch (int).")
PV_DOC(Class::TcpRxByteCountGet, "Returns the bytes received by TCP, headers included.

:returns: bytes (int).")
PV_DOC(Class::TcpTxByteCountGet, "Returns the bytes sent by TCP, headers and retransmissions included.

:returns: bytes (int).")
PV_DOC(Class::TcpRxSpeedGet, "Returns the TCP bytes received over the TCP receive duration.

:returns: a copy (DataRate).")
PV_DOC(Class::TcpTxSpeedGet, "Returns the TCP bytes sent over the TCP transmit duration.

:returns: a copy (DataRate).")
PV_DOC(Class::TcpRxSegmentCountGet, "Returns the TCP segments received.

:returns: the count (int).")
PV_DOC(Class::TcpTxSegmentCountGet, "Returns the TCP segments sent.

:returns: the count (int).")
PV_DOC(Class::TcpTxTimestampFirstGet, "Returns the time of the first TCP segment sent, or the default when none was.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds since the epoch (int).")
PV_DOC(Class::TcpTxTimestampLastGet, "Returns the time of the last TCP segment sent, or the default when none was.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds since the epoch (int).")
PV_DOC(Class::TcpRxTimestampFirstGet, "Returns the time of the first TCP segment received, or the default when none was.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds since the epoch (int).")
PV_DOC(Class::TcpRxTimestampLastGet, "Returns the time of the last TCP segment received, or the default when none was.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds since the epoch (int).")
PV_DOC(Class::RoundTripTimeAverageGet, "Returns the average TCP round-trip time, or the default while there is no round-trip sample.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds (int).")
PV_DOC(Class::RoundTripTimeMinimumGet, "Returns the minimum TCP round-trip time, or the default while there is no round-trip sample.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds (int).")
PV_DOC(Class::RoundTripTimeMaximumGet, "Returns the maximum TCP round-trip time, or the default while there is no round-trip sample.

:param default: what to return then (required).
:type default: int
:returns: nanoseconds (int).")
PV_DOC(Class::RetransmissionsGet, "Returns the TCP retransmissions.

:returns: the count (int).")
PV_DOC(Class::IntervalDurationGet, "Returns the length of the interval the counters cover.

:returns: nanoseconds (int).")
PV_DOC(Class::TimestampGet, "Returns the server time of the counters.

:returns: nanoseconds since the epoch (int).")
PV_DOC(Class::ConnectionsAttemptedGet, "Returns the TCP connection attempts: started by a client, received by a server.

:returns: the count (int).")
PV_DOC(Class::ConnectionsEstablishedGet, "Returns the connection attempts that reached the established state.

:returns: the count (int).")
PV_DOC(Class::ConnectionsAbortedGet, "Returns the connection attempts that were aborted.

:returns: the count (int).")
PV_DOC(Class::ConnectionsRefusedGet, "Returns the connection attempts the other side refused (always 0 for a server).

:returns: the count (int).")
PV_DOC(Class::SessionsFinishedGet, "Returns the HTTP requests that finished successfully.

:returns: the count (int).")
PV_DOC(Class::SessionsAbortedGet, "Returns the HTTP requests aborted locally.

:returns: the count (int).")
PV_DOC(Class::SessionsResetByPeerGet, "Returns the HTTP requests that failed on a TCP reset from the peer.

:returns: the count (int).")
PV_DOC(Class::DebugCountersNamesGet, "Returns the printed names of every counter, in the order the server sent them.

:returns: a copy (StringList).")
PV_DOC(Class::DebugCountersGetByName, "Returns the counter of that printed name, letter case significant.

:param name: such as \"State_Closing\".
:type name: str
:returns: the value (int).
:raises DomainError: for a name the counters do not hold.

Example::

    for name in result.DebugCountersNamesGet():
        print(name, result.DebugCountersGetByName(name))")
%enddef
PV_HTTP_MULTI_RESULT_DOCS(API::HTTPMultiResultData)
PV_HTTP_MULTI_RESULT_DOCS(API::HTTPMultiResultSnapshot)
PV_DOC(API::HTTPMultiResultSnapshot::RefreshTimestampGet, "Returns the local time at which the snapshot was last refreshed (not ``TimestampGet``).

:returns: nanoseconds since the epoch (int).")

/* The history. */
PV_DOC(API::HTTPMultiResultHistory::CumulativeGet, "Returns every cumulative sample, oldest first.

:returns: a copy of the list taken now (HTTPMultiDataList); the samples belong to the history.")
PV_DOC(API::HTTPMultiResultHistory::CumulativeGetByIndex, "Returns the cumulative sample at the index, 0 being the oldest.

:param index: the index (no negative indexing).
:type index: int
:returns: the sample (HTTPMultiResultData).
:raises ConfigError: for an index at or beyond the length.")
PV_DOC(API::HTTPMultiResultHistory::CumulativeLengthGet, "Returns the number of cumulative samples held.

:returns: the count (int).")
PV_DOC(API::HTTPMultiResultHistory::IntervalGet, "Returns every interval sample, oldest first.

:returns: a copy of the list taken now (HTTPMultiDataList); the samples belong to the history.")
PV_DOC(API::HTTPMultiResultHistory::IntervalGetByIndex, "Returns the interval sample at the index, 0 being the oldest.

:param index: the index (no negative indexing).
:type index: int
:returns: the sample (HTTPMultiResultData).
:raises ConfigError: for an index at or beyond the length.")
PV_DOC(API::HTTPMultiResultHistory::IntervalLengthGet, "Returns the number of interval samples held.

:returns: the count (int).")
PV_DOC(API::HTTPMultiResultHistory::CumulativeGetByTime, "Returns the first cumulative sample whose time is exactly the timestamp.

:param timestamp: nanoseconds.
:type timestamp: int
:returns: the sample (HTTPMultiResultData).
:raises ConfigError: when none is.")
PV_DOC(API::HTTPMultiResultHistory::IntervalGetByTime, "Returns the first interval sample whose time is exactly the timestamp.

:param timestamp: nanoseconds.
:type timestamp: int
:returns: the sample (HTTPMultiResultData).
:raises ConfigError: when none is.")
PV_DOC(API::HTTPMultiResultHistory::CumulativeLatestGet, "Returns the newest cumulative sample.

:returns: the sample (HTTPMultiResultData).
:raises ConfigError: for an empty list.")
PV_DOC(API::HTTPMultiResultHistory::IntervalLatestGet, "Returns the newest interval sample.

:returns: the sample (HTTPMultiResultData).
:raises ConfigError: for an empty list.")
PV_DOC(API::HTTPMultiResultHistory::RefreshTimestampGet, "Returns the server time carried by the last history reply (0 before any).

:returns: nanoseconds (int).")
PV_DOC(API::HTTPMultiResultHistory::Clear, "Empties both sample lists held locally; sends nothing. Samples taken from them must not be
used afterwards.")

/* The client. */
PV_DOC(API::HTTPMultiClient::StatusGet, "Returns the run status; asked on every call.

:returns: an ``HTTPMultiClientStatus_*`` constant (int).
:raises RuntimeError: for a status number the library does not know.")
PV_DOC(API::HTTPMultiClient::FinishedGet, "Returns whether the run finished or was stopped; asked on every call.

:returns: the flag (bool).")
PV_DOC(API::HTTPMultiClient::DurationSet, "Sets the largest total duration of the run; 0 is no limit (the default).

:param duration: nanoseconds.
:type duration: int

Example::

    client.DurationSet(10 * 1000000000)")
PV_DOC(API::HTTPMultiClient::DurationGet, "Returns the total duration last set (0 at first); sends nothing.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPMultiClient::SizeSet, "Sets the largest payload of all requests together; 0 is no limit (the default).

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPMultiClient::SizeGet, "Returns the total size last set (0 at first); sends nothing.

:returns: bytes (int).")
PV_DOC(API::HTTPMultiClient::SessionDurationSet, "Sets the duration of each request; 0 is no limit (the default).

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::HTTPMultiClient::SessionDurationGet, "Returns the request duration last set (0 at first); sends nothing.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPMultiClient::SessionSizeSet, "Sets the payload of each request; 0 is no limit (the default).

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPMultiClient::SessionSizeGet, "Returns the request size last set (0 at first); sends nothing.

:returns: bytes (int).")
PV_DOC(API::HTTPMultiClient::SessionRateLimitSet, "Sets the rate limit of each request; 0 is no limit (the default).

:param rate: bytes per second.
:type rate: int")
PV_DOC(API::HTTPMultiClient::SessionRateLimitGet, "Returns the request rate limit last set (0 at first); sends nothing.

:returns: bytes per second (int).")
PV_DOC(API::HTTPMultiClient::MaximumConcurrentRequestsGet, "Returns the number of requests kept running last set (1 at first); sends nothing.

:returns: the count (int).")
PV_DOC(API::HTTPMultiClient::MaximumConcurrentRequestsSet, "Sets the number of requests kept running: a new one starts each time one ends.

:param requests: the count.
:type requests: int")
PV_DOC(API::HTTPMultiClient::CumulativeConnectionLimitGet, "Returns the limit on all connection attempts of the run last set (0 at first); sends nothing.

:returns: the count (int).")
PV_DOC(API::HTTPMultiClient::CumulativeConnectionLimitSet, "Sets the limit on all connection attempts of the run; 0 is no limit (the default).

:param connections: the count.
:type connections: int")
PV_DOC(API::HTTPMultiClient::MaximumConcurrentConnectionAttemptsGet, "Returns the number of connection attempts allowed at once; asked on the first call, then kept.

:returns: the count (int).")
PV_DOC(API::HTTPMultiClient::MaximumConcurrentConnectionAttemptsSet, "Sets the number of connection attempts allowed at once.

:param attempts: the count.
:type attempts: int")
PV_DOC(API::HTTPMultiClient::RemoteAddressSet, "Sets the address of the multi-session server, sent as given.

:param address: such as \"10.0.0.2\".
:type address: str")
PV_DOC(API::HTTPMultiClient::RemoteAddressGet, "Returns the remote address last set (empty at first); sends nothing.

:returns: the address (str).")
PV_DOC(API::HTTPMultiClient::RemotePortSet, "Sets the TCP port the multi-session server listens on.

:param port: the port.
:type port: int")
PV_DOC(API::HTTPMultiClient::RemotePortGet, "Returns the remote port last set (0 at first); sends nothing.

:returns: the port (int).")
PV_DOC(API::HTTPMultiClient::LocalPortRangeSet, "Sets the range of local TCP ports of the connections.

:param minimum: the first port.
:type minimum: int
:param maximum: the last port.
:type maximum: int

Example::

    client.LocalPortRangeSet(20000, 30000)")
PV_DOC(API::HTTPMultiClient::LocalPortRangeGet, "Returns the local port range last set, or before any set the one the server reports (asked
until it reports one).

:returns: a copy (IntegerList).")
PV_DOC(API::HTTPMultiClient::MaximumSegmentSizeSet, "Sets the TCP maximum segment size.

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPMultiClient::MaximumSegmentSizeGet, "Returns the TCP maximum segment size; asked until it is known.

:returns: bytes (int).")
PV_DOC(API::HTTPMultiClient::ReceiveWindowInitialSizeSet, "Sets the initial TCP receive window.

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPMultiClient::ReceiveWindowInitialSizeGet, "Returns the initial TCP receive window; asked on every call.

:returns: bytes (int).")
PV_DOC(API::HTTPMultiClient::ReceiveWindowScalingIsEnabled, "Returns whether TCP window scaling is on; asked on every call.

:returns: the flag (bool).")
PV_DOC(API::HTTPMultiClient::ReceiveWindowScalingEnable, "Switches TCP window scaling on or off.

:param enable: the switch.
:type enable: bool")
PV_DOC(API::HTTPMultiClient::ReceiveWindowScalingValueSet, "Sets the TCP window scale shift.

:param scale: the shift count.
:type scale: int")
PV_DOC(API::HTTPMultiClient::ReceiveWindowScalingValueGet, "Returns the TCP window scale shift; asked on the first call, then kept.

:returns: the shift count (int).")
PV_DOC(API::HTTPMultiClient::SlowStartThresholdSet, "Sets the initial TCP slow-start threshold.

:param threshold: bytes.
:type threshold: int")
PV_DOC(API::HTTPMultiClient::SlowStartThresholdGet, "Returns the initial TCP slow-start threshold; asked on every call.

:returns: bytes (int).")
PV_DOC(API::HTTPMultiClient::TcpCongestionAvoidanceAlgorithmSet, "Sets the TCP congestion-avoidance algorithm.

:param algorithm: a ``TCPCongestionAvoidanceAlgorithm_*`` constant.
:type algorithm: int
:raises RuntimeError: for a number outside the enumeration, before anything is sent.")
PV_DOC(API::HTTPMultiClient::TcpCongestionAvoidanceAlgorithmGet, "Returns the TCP congestion-avoidance algorithm; asked on every call.

:returns: a ``TCPCongestionAvoidanceAlgorithm_*`` constant (int).")
PV_DOC(API::HTTPMultiClient::TcpPragueEnable, "Switches TCP Prague on or off.

:param enable: the switch.
:type enable: bool")
PV_DOC(API::HTTPMultiClient::TcpPragueIsEnabled, "Returns whether TCP Prague is on: what was set, or else asked on every call.

:returns: the flag (bool).")
PV_DOC(API::HTTPMultiClient::TypeOfServiceSet, "Sets the IPv4 type of service or IPv6 traffic class byte.

:param tos: the byte value.
:type tos: int")
PV_DOC(API::HTTPMultiClient::TypeOfServiceGet, "Returns the type of service last set (0 at first); sends nothing.

:returns: the byte value (int).")
PV_DOC(API::HTTPMultiClient::FlowLabelSet, "Sets the IPv6 flow label; ignored for IPv4.

:param label: the label.
:type label: int")
PV_DOC(API::HTTPMultiClient::FlowLabelGet, "Returns the flow label last set (0 at first); sends nothing.

:returns: the label (int).")
PV_DOC(API::HTTPMultiClient::HttpMethodSet, "Sets the HTTP method: GET sends the data from server to client, PUT from client to server.
Takes an ``HTTPRequestMethod_*`` constant, or the method's name in any letter case; the server
receives the upper-case name.

:param method: the method.
:type method: int or str
:raises RuntimeError: for a number outside the enumeration.
:raises ConfigError: for a text naming no method.

Example::

    client.HttpMethodSet(\"put\")")
PV_DOC(API::HTTPMultiClient::HttpMethodGet, "Returns the HTTP method; asked on the first call, then kept.

:returns: an ``HTTPRequestMethod_*`` constant (int).")
PV_DOC(API::HTTPMultiClient::InitialTimeToWaitSet, "Sets the time the run waits after the start before it begins.

:param time: nanoseconds.
:type time: int")
PV_DOC(API::HTTPMultiClient::InitialTimeToWaitGet, "Returns the initial time to wait last set (0 at first); sends nothing.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPMultiClient::Start, "Starts the run.

:raises ConfigError: for an incomplete configuration, such as no remote address or port.")
PV_DOC(API::HTTPMultiClient::Stop, "Stops the run at once.")
PV_DOC(API::HTTPMultiClient::SamplingIntervalDurationGet, "Returns the duration of one result sample; asked on the first call, then kept.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPMultiClient::SamplingIntervalDurationSet, "Sets the duration of one result sample.

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::HTTPMultiClient::SamplingBufferLengthGet, "Returns the number of samples the server keeps; asked on the first call, then kept.

:returns: the count (int).")
PV_DOC(API::HTTPMultiClient::SamplingBufferLengthSet, "Sets the number of samples the server keeps until the history fetches them.

:param length: the count.
:type length: int")
PV_DOC(API::HTTPMultiClient::ResultGet, "Returns the client's cumulative counters, fetched on the first call; later calls return the
same snapshot.

:returns: the snapshot (HTTPMultiResultSnapshot), owned by the client.")
PV_DOC(API::HTTPMultiClient::ResultHistoryGet, "Returns the client's samples over time, fetched on the first call; later calls return the same
history.

:returns: the history (HTTPMultiResultHistory), owned by the client.")

/* The server. */
PV_DOC(API::HTTPMultiServer::StatusGet, "Returns the status this object last set by a successful start or stop (stopped at first);
sends nothing.

:returns: an ``HTTPMultiServerStatus_*`` constant (int).")
PV_DOC(API::HTTPMultiServer::PortSet, "Sets the TCP port the server listens on.

:param port: the port.
:type port: int
:raises ConfigError: for a port below 1, before anything is sent.")
PV_DOC(API::HTTPMultiServer::PortGet, "Returns the listening port; asked on the first call, then kept.

:returns: the port (int).")
PV_DOC(API::HTTPMultiServer::MaximumSegmentSizeSet, "Sets the TCP maximum segment size.

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPMultiServer::MaximumSegmentSizeGet, "Returns the TCP maximum segment size; asked on the first call, then kept.

:returns: bytes (int).")
PV_DOC(API::HTTPMultiServer::ReceiveWindowInitialSizeSet, "Sets the initial TCP receive window of new connections.

:param size: bytes.
:type size: int")
PV_DOC(API::HTTPMultiServer::ReceiveWindowInitialSizeGet, "Returns the initial TCP receive window; asked on the first call, then kept.

:returns: bytes (int).")
PV_DOC(API::HTTPMultiServer::ReceiveWindowScalingIsEnabled, "Returns whether TCP window scaling is on; asked on the first call, then kept.

:returns: the flag (bool).")
PV_DOC(API::HTTPMultiServer::ReceiveWindowScalingEnable, "Switches TCP window scaling on or off.

:param enable: the switch.
:type enable: bool")
PV_DOC(API::HTTPMultiServer::ReceiveWindowScalingValueSet, "Sets the TCP window scale shift for new clients.

:param scale: the shift count.
:type scale: int")
PV_DOC(API::HTTPMultiServer::ReceiveWindowScalingValueGet, "Returns the TCP window scale shift; asked on the first call, then kept.

:returns: the shift count (int).")
PV_DOC(API::HTTPMultiServer::SlowStartThresholdSet, "Sets the initial TCP slow-start threshold.

:param threshold: bytes.
:type threshold: int")
PV_DOC(API::HTTPMultiServer::SlowStartThresholdGet, "Returns the initial TCP slow-start threshold; asked on the first call, then kept.

:returns: bytes (int).")
PV_DOC(API::HTTPMultiServer::TcpCongestionAvoidanceAlgorithmSet, "Sets the TCP congestion-avoidance algorithm for new clients.

:param algorithm: a ``TCPCongestionAvoidanceAlgorithm_*`` constant.
:type algorithm: int
:raises RuntimeError: for a number outside the enumeration, before anything is sent.")
PV_DOC(API::HTTPMultiServer::TcpCongestionAvoidanceAlgorithmGet, "Returns the TCP congestion-avoidance algorithm; asked on the first call, then kept.

:returns: a ``TCPCongestionAvoidanceAlgorithm_*`` constant (int).")
PV_DOC(API::HTTPMultiServer::TcpPragueEnable, "Switches TCP Prague on or off.

:param enable: the switch.
:type enable: bool")
PV_DOC(API::HTTPMultiServer::TcpPragueIsEnabled, "Returns whether TCP Prague is on: what was set, or else asked on every call.

:returns: the flag (bool).")
PV_DOC(API::HTTPMultiServer::Start, "Starts listening with the configured settings.

Example::

    server.PortSet(8080)
    server.Start()")
PV_DOC(API::HTTPMultiServer::Stop, "Aborts running sessions and refuses new connections.")
PV_DOC(API::HTTPMultiServer::SamplingIntervalDurationGet, "Returns the duration of one result sample; asked on the first call, then kept.

:returns: nanoseconds (int).")
PV_DOC(API::HTTPMultiServer::SamplingIntervalDurationSet, "Sets the duration of one result sample.

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::HTTPMultiServer::SamplingBufferLengthGet, "Returns the number of samples the server keeps; asked on the first call, then kept.

:returns: the count (int).")
PV_DOC(API::HTTPMultiServer::SamplingBufferLengthSet, "Sets the number of samples the server keeps until the history fetches them.

:param length: the count.
:type length: int")
PV_DOC(API::HTTPMultiServer::ResultGet, "Returns the server's cumulative counters, fetched on the first call; later calls return the
same snapshot.

:returns: the snapshot (HTTPMultiResultSnapshot), owned by the server.")
PV_DOC(API::HTTPMultiServer::ResultHistoryGet, "Returns the server's samples over time, fetched on the first call; later calls return the same
history.

:returns: the history (HTTPMultiResultHistory), owned by the server.")

/* The list class of samples. Its operations report their own errors, like those of every other
 * container class, under the container guard instead of the library guard. */
namespace API {
class HTTPMultiResultData;
}
PV_CONTAINER_GUARD
PV_VECTOR_BARE(HTTPMultiDataList, API::HTTPMultiResultData *)
PV_STRICT_OBJECT_VECTOR(std::vector< API::HTTPMultiResultData * >)
PV_LIBRARY_GUARD

namespace API {

%nodefaultctor HTTPMultiResultData;
%nodefaultdtor HTTPMultiResultData;
class HTTPMultiResultData : public API::AbstractObject
{
public:
    bool FinishedGet() const;
    int64_t RxByteCountGet() const;
    int64_t TxByteCountGet() const;
    API::DataRate RxSpeedGet() const;
    API::DataRate TxSpeedGet() const;
    int64_t TxTimestampFirstGet(int64_t default_value) const;
    int64_t TxTimestampLastGet(int64_t default_value) const;
    int64_t RxTimestampFirstGet(int64_t default_value) const;
    int64_t RxTimestampLastGet(int64_t default_value) const;
    int64_t TcpRxByteCountGet() const;
    int64_t TcpTxByteCountGet() const;
    API::DataRate TcpRxSpeedGet() const;
    API::DataRate TcpTxSpeedGet() const;
    int64_t TcpRxSegmentCountGet() const;
    int64_t TcpTxSegmentCountGet() const;
    int64_t TcpTxTimestampFirstGet(int64_t default_value) const;
    int64_t TcpTxTimestampLastGet(int64_t default_value) const;
    int64_t TcpRxTimestampFirstGet(int64_t default_value) const;
    int64_t TcpRxTimestampLastGet(int64_t default_value) const;
    int64_t RoundTripTimeAverageGet(int64_t default_value) const;
    int64_t RoundTripTimeMinimumGet(int64_t default_value) const;
    int64_t RoundTripTimeMaximumGet(int64_t default_value) const;
    int64_t RetransmissionsGet() const;
    int64_t IntervalDurationGet() const;
    int64_t TimestampGet() const;
    int64_t ConnectionsAttemptedGet() const;
    int64_t ConnectionsEstablishedGet() const;
    int64_t ConnectionsAbortedGet() const;
    int64_t ConnectionsRefusedGet() const;
    int64_t SessionsFinishedGet() const;
    int64_t SessionsAbortedGet() const;
    int64_t SessionsResetByPeerGet() const;
    std::vector< std::string > DebugCountersNamesGet() const;
    int64_t DebugCountersGetByName(std::string const &name) const;
};

%nodefaultctor HTTPMultiResultSnapshot;
%nodefaultdtor HTTPMultiResultSnapshot;
class HTTPMultiResultSnapshot : public API::AbstractRefreshableResult
{
public:
    bool FinishedGet() const;
    int64_t RxByteCountGet() const;
    int64_t TxByteCountGet() const;
    API::DataRate RxSpeedGet() const;
    API::DataRate TxSpeedGet() const;
    int64_t TxTimestampFirstGet(int64_t default_value) const;
    int64_t TxTimestampLastGet(int64_t default_value) const;
    int64_t RxTimestampFirstGet(int64_t default_value) const;
    int64_t RxTimestampLastGet(int64_t default_value) const;
    int64_t TcpRxByteCountGet() const;
    int64_t TcpTxByteCountGet() const;
    API::DataRate TcpRxSpeedGet() const;
    API::DataRate TcpTxSpeedGet() const;
    int64_t TcpRxSegmentCountGet() const;
    int64_t TcpTxSegmentCountGet() const;
    int64_t TcpTxTimestampFirstGet(int64_t default_value) const;
    int64_t TcpTxTimestampLastGet(int64_t default_value) const;
    int64_t TcpRxTimestampFirstGet(int64_t default_value) const;
    int64_t TcpRxTimestampLastGet(int64_t default_value) const;
    int64_t RoundTripTimeAverageGet(int64_t default_value) const;
    int64_t RoundTripTimeMinimumGet(int64_t default_value) const;
    int64_t RoundTripTimeMaximumGet(int64_t default_value) const;
    int64_t RetransmissionsGet() const;
    int64_t IntervalDurationGet() const;
    int64_t TimestampGet() const;
    int64_t ConnectionsAttemptedGet() const;
    int64_t ConnectionsEstablishedGet() const;
    int64_t ConnectionsAbortedGet() const;
    int64_t ConnectionsRefusedGet() const;
    int64_t SessionsFinishedGet() const;
    int64_t SessionsAbortedGet() const;
    int64_t SessionsResetByPeerGet() const;
    std::vector< std::string > DebugCountersNamesGet() const;
    int64_t DebugCountersGetByName(std::string const &name) const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor HTTPMultiResultHistory;
%nodefaultdtor HTTPMultiResultHistory;
class HTTPMultiResultHistory : public API::AbstractRefreshableResult
{
public:
    std::vector< API::HTTPMultiResultData * > CumulativeGet() const;
    API::HTTPMultiResultData *CumulativeGetByIndex(std::size_t index) const;
    size_t CumulativeLengthGet() const;
    std::vector< API::HTTPMultiResultData * > IntervalGet() const;
    API::HTTPMultiResultData *IntervalGetByIndex(std::size_t index) const;
    size_t IntervalLengthGet() const;
    API::HTTPMultiResultData *CumulativeGetByTime(int64_t timestamp) const;
    API::HTTPMultiResultData *IntervalGetByTime(int64_t timestamp) const;
    API::HTTPMultiResultData *CumulativeLatestGet() const;
    API::HTTPMultiResultData *IntervalLatestGet() const;
    int64_t RefreshTimestampGet() const;
    void Clear();
};

%nodefaultctor HTTPMultiClient;
%nodefaultdtor HTTPMultiClient;
class HTTPMultiClient : public API::AbstractObject
{
public:
    API::HTTPMultiClientStatus StatusGet() const;
    bool FinishedGet() const;
    void DurationSet(int64_t duration);
    int64_t DurationGet();
    void SizeSet(int64_t size);
    int64_t SizeGet();
    void SessionDurationSet(int64_t duration);
    int64_t SessionDurationGet() const;
    void SessionSizeSet(int64_t size);
    int64_t SessionSizeGet() const;
    void SessionRateLimitSet(int64_t rate);
    int64_t SessionRateLimitGet() const;
    int32_t MaximumConcurrentRequestsGet();
    void MaximumConcurrentRequestsSet(int32_t requests);
    int32_t CumulativeConnectionLimitGet();
    void CumulativeConnectionLimitSet(int32_t connections);
    int32_t MaximumConcurrentConnectionAttemptsGet();
    void MaximumConcurrentConnectionAttemptsSet(int32_t attempts);
    void RemoteAddressSet(std::string const &address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(int32_t port);
    int32_t RemotePortGet() const;
    void LocalPortRangeSet(int32_t minimum, int32_t maximum);
    std::vector< int > LocalPortRangeGet() const;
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
    bool TcpPragueIsEnabled();
    void TypeOfServiceSet(int32_t tos);
    int32_t TypeOfServiceGet() const;
    void FlowLabelSet(int32_t label);
    int32_t FlowLabelGet() const;
    void HttpMethodSet(API::HTTPRequestMethod method);
    void HttpMethodSet(std::string const &method);
    API::HTTPRequestMethod HttpMethodGet() const;
    void InitialTimeToWaitSet(int64_t time);
    int64_t InitialTimeToWaitGet() const;
    void Start();
    void Stop();
    int64_t SamplingIntervalDurationGet() const;
    void SamplingIntervalDurationSet(int64_t duration);
    int64_t SamplingBufferLengthGet() const;
    void SamplingBufferLengthSet(int64_t length);
    API::HTTPMultiResultSnapshot *ResultGet();
    API::HTTPMultiResultHistory *ResultHistoryGet();
};

%nodefaultctor HTTPMultiServer;
%nodefaultdtor HTTPMultiServer;
class HTTPMultiServer : public API::AbstractObject
{
public:
    API::HTTPMultiServerStatus StatusGet() const;
    void PortSet(int32_t port);
    int32_t PortGet() const;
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
    bool TcpPragueIsEnabled();
    void Start();
    void Stop();
    int64_t SamplingIntervalDurationGet() const;
    void SamplingIntervalDurationSet(int64_t duration);
    int64_t SamplingBufferLengthGet() const;
    void SamplingBufferLengthSet(int64_t length);
    API::HTTPMultiResultSnapshot *ResultGet();
    API::HTTPMultiResultHistory *ResultHistoryGet();
};

}
