/* The TCP view of an HTTP session: its TCP session information with the connection's state,
 * algorithm, segment size and Prague flag, its cumulative counters and its history of samples; and
 * two TCP features of a port, the TCP port mapping and the telnet client. The HTTP session
 * information owns its TCP session information, which owns its results; the port owns its
 * mappings and telnet clients: no class here has a constructor or delete function. */

%{
#include "TCPResultData.h"
#include "TCPResultHistory.h"
#include "TCPResultSnapshot.h"
#include "TCPSessionInfo.h"
#include "TCPTunnel.h"
#include "TelnetClient.h"
%}

/* The TCP session information. */
PV_DOC(API::TCPSessionInfo::ConnectionStateGet, "Returns the state of the connection; asked on every call. A number outside 1 to 11 from the
server comes back as 1 (CLOSED).

:returns: a ``TCPConnectionState_*`` number (int).")
PV_DOC(API::TCPSessionInfo::CongestionAvoidanceAlgorithmGet, "Returns the congestion-avoidance algorithm of the connection; asked on the first call, then kept.

:returns: a ``TCPCongestionAvoidanceAlgorithm_*`` number (int).
:raises ConfigError: for an algorithm text the library does not know.")
PV_DOC(API::TCPSessionInfo::PragueIsEnabled, "Returns whether TCP Prague was negotiated and used (False when the fallback algorithm was used
or Prague was not enabled); asked on the first call, then kept.

:returns: the flag (bool).")
PV_DOC(API::TCPSessionInfo::MaximumSegmentSizeGet, "Returns the largest segment the connection may send; asked on the first call, then kept.

:returns: bytes (int).")
PV_DOC(API::TCPSessionInfo::ResultGet, "Returns the connection's cumulative counters, fetched when first asked for and kept.

:returns: the snapshot (TCPResultSnapshot), owned by the session information.")
PV_DOC(API::TCPSessionInfo::ResultHistoryGet, "Returns the connection's sampled counters, fetched when first asked for and kept.

:returns: the history (TCPResultHistory), owned by the session information.

Example::

    history = tcp.ResultHistoryGet()
    history.Refresh()
    for sample in history.CumulativeGet():
        print(sample.TimestampGet(), sample.RxByteCountTotalGet())")

/* The counter getters a sample and a snapshot share. */
%define PV_TCP_RESULT_DOCS(Class)
PV_DOC(Class::ConnectionStateGet, "Returns the connection state the server recorded, without a range check.

:returns: a ``TCPConnectionState_*`` number (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TxSegmentCountTotalGet, "Returns the segments sent.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RxSegmentCountTotalGet, "Returns the segments received.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RxSegmentCountOutOfOrderGet, "Returns the segments received out of order.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TxByteCountHeaderGet, "Returns the TCP header bytes sent.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TxByteCountPayloadGet, "Returns the TCP payload bytes sent.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TxByteCountTotalGet, "Returns the header plus payload bytes sent.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RxByteCountHeaderGet, "Returns the TCP header bytes received.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RxByteCountPayloadGet, "Returns the TCP payload bytes received.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RxByteCountTotalGet, "Returns the header plus payload bytes received.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::ReceiverWindowCurrentGet, "Returns the current receive window (RWND) the remote side advertised.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::ReceiverWindowMinimumGet, "Returns the smallest receive window recorded.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::ReceiverWindowMaximumGet, "Returns the largest receive window recorded.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::CongestionWindowCurrentGet, "Returns the current congestion window (CWND).

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::CongestionWindowMinimumGet, "Returns the smallest congestion window recorded.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::CongestionWindowMaximumGet, "Returns the largest congestion window recorded.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RxLocalCongestionNotificationCountGet, "Returns the segments received with a local explicit congestion notification.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RxRemoteCongestionNotificationCountGet, "Returns the remote explicit congestion notifications.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::FlightSizeCurrentGet, "Returns the bytes sent and not yet acknowledged.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::FlightSizeMinimumGet, "Returns the smallest flight size recorded.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::FlightSizeMaximumGet, "Returns the largest flight size recorded.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::SlowStartThresholdCurrentGet, "Returns the current slow-start threshold (SSTHRESH).

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::SlowStartThresholdMinimumGet, "Returns the smallest slow-start threshold recorded.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::SlowStartThresholdMaximumGet, "Returns the largest slow-start threshold recorded.

:returns: bytes (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RoundTripTimeMinimumGet, "Returns the smallest round-trip time.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RoundTripTimeMaximumGet, "Returns the largest round-trip time.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RoundTripTimeCurrentGet, "Returns the current round-trip time.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RoundTripTimeAverageGet, "Returns the average round-trip time.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RetransmissionCountTotalGet, "Returns the fast plus the timeout retransmissions.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RetransmissionCountFastGet, "Returns the fast retransmissions.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RetransmissionCountSlowGet, "Returns the retransmissions after a retransmission timeout.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TimestampSynSentGet, "Returns when the SYN segment was sent.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TimestampSynReceivedGet, "Returns when the SYN segment was received.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TimestampEstablishedGet, "Returns when the connection became established.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TimestampFinSentGet, "Returns when the FIN segment was sent.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TimestampFinReceivedGet, "Returns when the FIN segment was received.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::NumberOfSynSentGet, "Returns the SYN segments sent.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::NumberOfSynReceivedGet, "Returns the SYN segments received.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::NumberOfFinSentGet, "Returns the FIN segments sent.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::NumberOfFinReceivedGet, "Returns the FIN segments received.

:returns: the count (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TxTimestampLastGet, "Returns when the last segment was sent.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::RxTimestampLastGet, "Returns when the last segment was received.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::IntervalDurationGet, "Returns the time between two samples.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
PV_DOC(Class::TimestampGet, "Returns when the server created the sample.

:returns: nanoseconds (int).
:raises DomainError: when the server did not report a counter it needs.")
%enddef
PV_TCP_RESULT_DOCS(API::TCPResultData)
PV_TCP_RESULT_DOCS(API::TCPResultSnapshot)
PV_DOC(API::TCPResultSnapshot::RefreshTimestampGet, "Returns the server time carried by the reply of the last refresh (not ``TimestampGet``).

:returns: nanoseconds (int).")

/* The history. */
PV_DOC(API::TCPResultHistory::CumulativeGet, "Returns every cumulative sample, oldest first.

:returns: a tuple of TCPResultData, owned by the history.")
PV_DOC(API::TCPResultHistory::CumulativeGetByIndex, "Returns the cumulative sample at the index, 0 being the oldest.

:param index: the index (no negative indexing).
:type index: int
:returns: the sample (TCPResultData).
:raises ConfigError: for an index at or beyond the length.")
PV_DOC(API::TCPResultHistory::CumulativeLengthGet, "Returns the number of cumulative samples held.

:returns: the count (int).")
PV_DOC(API::TCPResultHistory::IntervalGet, "Returns every interval sample, oldest first.

:returns: a tuple of TCPResultData, owned by the history.")
PV_DOC(API::TCPResultHistory::IntervalGetByIndex, "Returns the interval sample at the index, 0 being the oldest.

:param index: the index (no negative indexing).
:type index: int
:returns: the sample (TCPResultData).
:raises ConfigError: for an index at or beyond the length.")
PV_DOC(API::TCPResultHistory::IntervalLengthGet, "Returns the number of interval samples held.

:returns: the count (int).")
PV_DOC(API::TCPResultHistory::CumulativeGetByTime, "Returns the first cumulative sample taken exactly at the time.

:param timestamp: nanoseconds.
:type timestamp: int
:returns: the sample (TCPResultData).
:raises ConfigError: when none was; DomainError when a sample without a time is met first.")
PV_DOC(API::TCPResultHistory::IntervalGetByTime, "Returns the first interval sample taken exactly at the time.

:param timestamp: nanoseconds.
:type timestamp: int
:returns: the sample (TCPResultData).
:raises ConfigError: when none was; DomainError when a sample without a time is met first.")
PV_DOC(API::TCPResultHistory::CumulativeLatestGet, "Returns the newest cumulative sample.

:returns: the sample (TCPResultData).
:raises ConfigError: for an empty list.")
PV_DOC(API::TCPResultHistory::IntervalLatestGet, "Returns the last closed interval: the second-newest sample (the newest is still running), or
the only one.

:returns: the sample (TCPResultData).
:raises ConfigError: for an empty list.")
PV_DOC(API::TCPResultHistory::SamplingIntervalDurationGet, "Returns the sampling interval; asked on the first call, then kept.

:returns: nanoseconds (int).")
PV_DOC(API::TCPResultHistory::SamplingIntervalDurationSet, "Sets the sampling interval; once the server took it, both sample lists are emptied.

:param duration: nanoseconds.
:type duration: int")
PV_DOC(API::TCPResultHistory::SamplingBufferLengthGet, "Returns the largest number of samples the server keeps until they are fetched (the last one is
the running sample); asked on the first call, then kept.

:returns: the count (int).")
PV_DOC(API::TCPResultHistory::SamplingBufferLengthSet, "Sets the largest number of samples the server keeps.

:param length: the count.
:type length: int")
PV_DOC(API::TCPResultHistory::RefreshTimestampGet, "Returns the server time carried by the last refresh reply (0 before any).

:returns: nanoseconds (int).")
PV_DOC(API::TCPResultHistory::Clear, "Empties both sample lists held locally; sends nothing.")

/* The TCP port mapping. */
PV_DOC(API::TCPTunnel::LocalPortSet, "Sets the local TCP port to listen on (127.0.0.1 only: programs on this host reach the mapping,
no one else). Not checked here.

:param port: the port (0 lets the system choose one).
:type port: int
:raises InProgressError: while the mapping runs.")
PV_DOC(API::TCPTunnel::RemotePortSet, "Sets the TCP port the server's port connects to. Not checked here.

:param port: the port.
:type port: int
:raises InProgressError: while the mapping runs.")
PV_DOC(API::TCPTunnel::RemoteAddressSet, "Sets the IP address the server's port connects to, such as \"192.168.1.10\". Not checked here.

:param address: the address text.
:type address: str
:raises InProgressError: while the mapping runs.")
PV_DOC(API::TCPTunnel::Start, "Starts the mapping: listens on 127.0.0.1 at the local port and relays every connection accepted
there through a TCP connection that the server's port opens to the remote address and port.

:raises InProgressError: while the mapping runs.
:raises ConfigError: naming the first missing setting (\"LocalPort\", \"RemotePort\", \"RemoteAddress\"), for a
    local port outside 0 to 65535, or with the system's message when the port cannot be listened on.
:raises TechnicalError: for any other failure.

Example::

    tunnel = port.TunnelTcpAdd()
    tunnel.LocalPortSet(8080)
    tunnel.RemotePortSet(80)
    tunnel.RemoteAddressSet(\"192.168.1.10\")
    tunnel.Start()")
PV_DOC(API::TCPTunnel::Stop, "Stops the mapping and waits (about two seconds at most) until its thread has ended; every relayed
connection is closed. Nothing when the mapping does not run.")

/* The telnet client. */
PV_DOC(API::TelnetClient::RemoteAddressSet, "Sets the address of the telnet server: an IPv4 address on a port whose layer 3 is IPv4, an IPv6
address otherwise (no host names).

:param address: the address text.
:type address: str
:raises ConfigError: for a text that is not such an address; nothing is sent.")
PV_DOC(API::TelnetClient::RemoteAddressGet, "Returns the address of the telnet server; asked from the server until it is known.

:returns: the address (str).")
PV_DOC(API::TelnetClient::RemotePortSet, "Sets the TCP port of the telnet server.

:param port: 1 or more.
:type port: int
:raises ConfigError: for a port below 1; nothing is sent.")
PV_DOC(API::TelnetClient::RemotePortGet, "Returns the TCP port of the telnet server (23 until set); asked on the first call, then kept.

:returns: the port (int).")
PV_DOC(API::TelnetClient::LocalPortSet, "Sets the local TCP port of the session.

:param port: 1 or more.
:type port: int
:raises ConfigError: for a port below 1; nothing is sent.")
PV_DOC(API::TelnetClient::LocalPortGet, "Returns the local TCP port of the session (the server's choice until set); asked on the first
call, then kept.

:returns: the port (int).")
PV_DOC(API::TelnetClient::Open, "Opens the session: the server's port connects to the telnet server. Returns without waiting for
the handshake.")
PV_DOC(API::TelnetClient::Send, "Hands the text to the server for sending.

:param text: the text.
:type text: str")
PV_DOC(API::TelnetClient::Receive, "Returns everything received since the previous call.

:returns: the text (str).")
PV_DOC(API::TelnetClient::Close, "Closes the session without waiting for the server.

:raises RuntimeError: when a signal handler closes it while a call on the session waits (nothing is
    sent then).")
PV_DOC(API::TelnetClient::ConnectionStateGet, "Returns the TCP state of the session as the server reports it, without a range check.

:returns: a ``TCPConnectionState_*`` number (int).")

/* The list class of samples. Its operations report their own errors, like those of every other
 * container class, under the container guard instead of the library guard. */
namespace API {
class TCPResultData;
}
PV_CONTAINER_GUARD
PV_VECTOR_EMPTY_SIZE(TCPResultDataList, API::TCPResultData *)
PV_STRICT_OBJECT_VECTOR(std::vector< API::TCPResultData * >)
PV_LIBRARY_GUARD

/* The sample lists of a history come back as tuples of samples. */
PV_SAMPLE_TUPLE(API::TCPResultData, CumulativeGet)
PV_SAMPLE_TUPLE(API::TCPResultData, IntervalGet)

namespace API {

class TCPResultSnapshot;
class TCPResultHistory;
class PacketvanePort;

%nodefaultctor TCPSessionInfo;
%nodefaultdtor TCPSessionInfo;
class TCPSessionInfo : public API::AbstractObject
{
public:
    API::TCPConnectionState ConnectionStateGet() const;
    API::TCPCongestionAvoidanceAlgorithm CongestionAvoidanceAlgorithmGet() const;
    bool PragueIsEnabled() const;
    int MaximumSegmentSizeGet() const;
    API::TCPResultSnapshot *ResultGet();
    API::TCPResultHistory *ResultHistoryGet();
};

%nodefaultctor TCPResultData;
%nodefaultdtor TCPResultData;
class TCPResultData : public API::AbstractObject
{
public:
    API::TCPConnectionState ConnectionStateGet() const;
    int64_t TxSegmentCountTotalGet() const;
    int64_t RxSegmentCountTotalGet() const;
    int64_t RxSegmentCountOutOfOrderGet() const;
    int64_t TxByteCountHeaderGet() const;
    int64_t TxByteCountPayloadGet() const;
    int64_t TxByteCountTotalGet() const;
    int64_t RxByteCountHeaderGet() const;
    int64_t RxByteCountPayloadGet() const;
    int64_t RxByteCountTotalGet() const;
    int64_t ReceiverWindowCurrentGet() const;
    int64_t ReceiverWindowMinimumGet() const;
    int64_t ReceiverWindowMaximumGet() const;
    int64_t CongestionWindowCurrentGet() const;
    int64_t CongestionWindowMinimumGet() const;
    int64_t CongestionWindowMaximumGet() const;
    int64_t RxLocalCongestionNotificationCountGet() const;
    int64_t RxRemoteCongestionNotificationCountGet() const;
    int64_t FlightSizeCurrentGet() const;
    int64_t FlightSizeMinimumGet() const;
    int64_t FlightSizeMaximumGet() const;
    int64_t SlowStartThresholdCurrentGet() const;
    int64_t SlowStartThresholdMinimumGet() const;
    int64_t SlowStartThresholdMaximumGet() const;
    int64_t RoundTripTimeMinimumGet() const;
    int64_t RoundTripTimeMaximumGet() const;
    int64_t RoundTripTimeCurrentGet() const;
    int64_t RoundTripTimeAverageGet() const;
    int64_t RetransmissionCountTotalGet() const;
    int64_t RetransmissionCountFastGet() const;
    int64_t RetransmissionCountSlowGet() const;
    int64_t TimestampSynSentGet() const;
    int64_t TimestampSynReceivedGet() const;
    int64_t TimestampEstablishedGet() const;
    int64_t TimestampFinSentGet() const;
    int64_t TimestampFinReceivedGet() const;
    int64_t NumberOfSynSentGet() const;
    int64_t NumberOfSynReceivedGet() const;
    int64_t NumberOfFinSentGet() const;
    int64_t NumberOfFinReceivedGet() const;
    int64_t TxTimestampLastGet() const;
    int64_t RxTimestampLastGet() const;
    int64_t IntervalDurationGet() const;
    int64_t TimestampGet() const;
};

%nodefaultctor TCPResultSnapshot;
%nodefaultdtor TCPResultSnapshot;
class TCPResultSnapshot : public API::AbstractRefreshableResult
{
public:
    API::TCPConnectionState ConnectionStateGet() const;
    int64_t TxSegmentCountTotalGet() const;
    int64_t RxSegmentCountTotalGet() const;
    int64_t RxSegmentCountOutOfOrderGet() const;
    int64_t TxByteCountHeaderGet() const;
    int64_t TxByteCountPayloadGet() const;
    int64_t TxByteCountTotalGet() const;
    int64_t RxByteCountHeaderGet() const;
    int64_t RxByteCountPayloadGet() const;
    int64_t RxByteCountTotalGet() const;
    int64_t ReceiverWindowCurrentGet() const;
    int64_t ReceiverWindowMinimumGet() const;
    int64_t ReceiverWindowMaximumGet() const;
    int64_t CongestionWindowCurrentGet() const;
    int64_t CongestionWindowMinimumGet() const;
    int64_t CongestionWindowMaximumGet() const;
    int64_t RxLocalCongestionNotificationCountGet() const;
    int64_t RxRemoteCongestionNotificationCountGet() const;
    int64_t FlightSizeCurrentGet() const;
    int64_t FlightSizeMinimumGet() const;
    int64_t FlightSizeMaximumGet() const;
    int64_t SlowStartThresholdCurrentGet() const;
    int64_t SlowStartThresholdMinimumGet() const;
    int64_t SlowStartThresholdMaximumGet() const;
    int64_t RoundTripTimeMinimumGet() const;
    int64_t RoundTripTimeMaximumGet() const;
    int64_t RoundTripTimeCurrentGet() const;
    int64_t RoundTripTimeAverageGet() const;
    int64_t RetransmissionCountTotalGet() const;
    int64_t RetransmissionCountFastGet() const;
    int64_t RetransmissionCountSlowGet() const;
    int64_t TimestampSynSentGet() const;
    int64_t TimestampSynReceivedGet() const;
    int64_t TimestampEstablishedGet() const;
    int64_t TimestampFinSentGet() const;
    int64_t TimestampFinReceivedGet() const;
    int64_t NumberOfSynSentGet() const;
    int64_t NumberOfSynReceivedGet() const;
    int64_t NumberOfFinSentGet() const;
    int64_t NumberOfFinReceivedGet() const;
    int64_t TxTimestampLastGet() const;
    int64_t RxTimestampLastGet() const;
    int64_t IntervalDurationGet() const;
    int64_t TimestampGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor TCPResultHistory;
%nodefaultdtor TCPResultHistory;
class TCPResultHistory : public API::AbstractRefreshableResult
{
public:
    std::vector< API::TCPResultData * > CumulativeGet() const;
    API::TCPResultData *CumulativeGetByIndex(std::size_t index) const;
    size_t CumulativeLengthGet() const;
    std::vector< API::TCPResultData * > IntervalGet() const;
    API::TCPResultData *IntervalGetByIndex(std::size_t index) const;
    size_t IntervalLengthGet() const;
    API::TCPResultData *CumulativeGetByTime(std::int64_t timestamp) const;
    API::TCPResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::TCPResultData *CumulativeLatestGet() const;
    API::TCPResultData *IntervalLatestGet() const;
    int64_t SamplingIntervalDurationGet() const;
    int64_t SamplingBufferLengthGet() const;
    void SamplingIntervalDurationSet(int64_t duration);
    void SamplingBufferLengthSet(int64_t length);
    int64_t RefreshTimestampGet() const;
    void Clear();
};

%nodefaultctor TCPTunnel;
%nodefaultdtor TCPTunnel;
class TCPTunnel : public API::AbstractObject
{
public:
    void LocalPortSet(int32_t port);
    void RemotePortSet(int32_t port);
    void RemoteAddressSet(std::string const &address);
    void Start();
    void Stop();
};

%nodefaultctor TelnetClient;
%nodefaultdtor TelnetClient;
class TelnetClient : public API::AbstractObject
{
public:
    API::PacketvanePort *PortGet();
    void RemoteAddressSet(std::string const &address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(int32_t port);
    int32_t RemotePortGet() const;
    void LocalPortSet(int32_t port);
    int32_t LocalPortGet() const;
    void Open();
    void Send(std::string const &text);
    std::string Receive() const;
    void Close();
    API::TCPConnectionState ConnectionStateGet() const;
};

}
