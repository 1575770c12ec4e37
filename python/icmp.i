/* ICMP and ICMPv6 echo (ping) sessions of a port's IP layers and their counters. The IP
 * configuration owns its echo facility, the facility its sessions and a session its counters: no
 * class here has a constructor or delete function. The counters are refreshable results. */

%{
#include "ICMPEchoSession.h"
#include "ICMPEchoSessionInfo.h"
#include "ICMPProtocol.h"
#include "ICMPv6EchoSession.h"
#include "ICMPv6EchoSessionInfo.h"
#include "ICMPv6Protocol.h"
%}

/* Texts shared by the two families. */
%define PV_ECHO_SESSION_DOCS(Class)
PV_DOC(API::Class::RemoteAddressSet, "Sets the destination of the echo requests (and the peer whose replies are counted). Blocks until
the server has taken it; the text is kept as given.

:param address: an address of the session's family (dotted IPv4 for ICMP, IPv6 for ICMPv6).
:type address: str
:raises ConfigError: for a text that is no address of that family (nothing is sent).

Example::

    session.RemoteAddressSet(\"10.8.254.69\")")
PV_DOC(API::Class::RemoteAddressGet, "Returns the destination set last; an empty text before the first.

:returns: the address text (str).")
PV_DOC(API::Class::DataSizeSet, "Sets the payload bytes of each echo request (default 56). Blocks until the server has taken it;
a value the server refuses raises its error and the previous size stays.

:param size: bytes, from 0 to the port's MDL minus the frame headers.
:type size: int")
PV_DOC(API::Class::DataSizeGet, "Returns the payload bytes of each echo request.

:returns: the size (int).")
PV_DOC(API::Class::IdentifierGet, "Returns the ICMP identifier of the session, fixed when it was created.

:returns: the identifier (int).")
PV_DOC(API::Class::EchoRequestSend, "Sends one echo request now and returns once it is sent, without waiting for a reply. The remote
address must be set first.")
PV_DOC(API::Class::EchoLoopIntervalSet, "Sets the time between two requests of the echo loop (default 1 s). Blocks until the server has
taken it.

:param interval: nanoseconds (50000 is 50 us).
:type interval: int")
PV_DOC(API::Class::EchoLoopIntervalGet, "Returns the time between two requests of the echo loop.

:returns: nanoseconds (int).")
PV_DOC(API::Class::EchoLoopCountSet, "Sets the number of requests the echo loop sends (default unlimited). Blocks until the server has
taken it.

:param count: the number of requests.
:type count: int")
PV_DOC(API::Class::EchoLoopCountGet, "Returns the number of requests the echo loop sends; 9223372036854775807 when unlimited.

:returns: the count (int).")
PV_DOC(API::Class::EchoLoopStart, "Starts the echo loop with its interval and count and returns as soon as it runs. The remote
address must be set first.

Example::

    session.EchoLoopCountSet(10)
    session.EchoLoopStart()")
PV_DOC(API::Class::EchoLoopStop, "Stops the echo loop; stopping a loop that does not run is no error.")
PV_DOC(API::Class::SessionInfoGet, "Returns the session's echo counters, made (and read once) by the first call; later calls return
the same object.

:returns: the counters (its ...EchoSessionInfo); the session keeps them.")
%enddef

%define PV_ECHO_INFO_DOCS(Class)
PV_DOC(API::Class::TxEchoRequestsGet, "Returns the echo requests the session sent, as of the last refresh; sends nothing.

:returns: the count (int).")
PV_DOC(API::Class::TxEchoRepliesGet, "Returns the echo replies the session sent, as of the last refresh; sends nothing.

:returns: the count (int).")
PV_DOC(API::Class::RxEchoRequestsGet, "Returns the echo requests the session received, as of the last refresh; sends nothing.

:returns: the count (int).")
PV_DOC(API::Class::RxEchoRepliesGet, "Returns the echo replies the session received, as of the last refresh; sends nothing.

:returns: the count (int).

Example::

    info = session.SessionInfoGet()
    info.Refresh()
    print(info.RxEchoRepliesGet())")
PV_DOC(API::Class::RefreshTimestampGet, "Returns the server's time of the last refresh.

:returns: nanoseconds since the epoch (int).")
%enddef

%define PV_ECHO_PROTOCOL_DOCS(Class)
PV_DOC(API::Class::SessionAdd, "Creates an echo session on the server and returns it. Without an identifier the next value of a
process-wide 16-bit counter is taken (it starts at a random value and counts up by one).

:param identifier: the ICMP identifier, optional; it should be unique on the host.
:type identifier: int
:returns: the session; the protocol keeps it.

Example::

    session = protocol.SessionAdd()")
PV_DOC(API::Class::SessionGet, "Returns the sessions made through this protocol, in creation order.

:returns: a copy (the ...EchoSessionList of the protocol's family).")
PV_DOC(API::Class::SessionDestroy, "Removes a session, which destroys it on the server with its counters; a session of another
protocol is left alone.

:param session: the session, of this protocol's family.")
%enddef

PV_ECHO_SESSION_DOCS(ICMPEchoSession)
PV_DOC(API::ICMPEchoSession::TtlSet, "Sets the time to live of the session's requests and replies (default 255). Blocks until the
server has taken it.

:param ttl: 0 to 255.
:type ttl: int")
PV_DOC(API::ICMPEchoSession::TtlGet, "Returns the time to live of the session's requests and replies.

:returns: the TTL (int).")
PV_DOC(API::ICMPEchoSession::TypeOfServiceSet, "Sets the type-of-service byte of the session's requests (default 0), written unchanged; the
server accepts it only while the port is being configured. Blocks until the server has taken it.

:param typeOfService: 0 to 255.
:type typeOfService: int")
PV_DOC(API::ICMPEchoSession::TypeOfServiceGet, "Returns the type-of-service byte of the session's requests.

:returns: the byte (int).")
PV_DOC(API::ICMPEchoSession::EchoStatsClear, "Resets the session's counters on the server. Superseded: destroy the session and create a new
one instead.")
PV_ECHO_SESSION_DOCS(ICMPv6EchoSession)
PV_DOC(API::ICMPv6EchoSession::HopLimitSet, "Sets the hop limit of the session's requests and replies (default 128). Blocks until the server
has taken it.

:param hopLimit: at most 255.
:type hopLimit: int")
PV_DOC(API::ICMPv6EchoSession::HopLimitGet, "Returns the hop limit of the session's requests and replies.

:returns: the hop limit (int).")
PV_DOC(API::ICMPv6EchoSession::TrafficClassSet, "Sets the traffic-class byte of the session's requests (default 0), written unchanged; the server
accepts it only while the port is being configured. Blocks until the server has taken it.

:param trafficClass: 0 to 255.
:type trafficClass: int")
PV_DOC(API::ICMPv6EchoSession::TrafficClassGet, "Returns the traffic-class byte of the session's requests.

:returns: the byte (int).")
PV_DOC(API::ICMPv6EchoSession::EchoStatisticsClear, "Resets the session's counters on the server. Superseded: destroy the session and create a new
one instead.")
PV_ECHO_INFO_DOCS(ICMPEchoSessionInfo)
PV_ECHO_INFO_DOCS(ICMPv6EchoSessionInfo)
PV_ECHO_PROTOCOL_DOCS(ICMPProtocol)
PV_ECHO_PROTOCOL_DOCS(ICMPv6Protocol)

namespace API {

class ICMPEchoSessionInfo;
class ICMPv6EchoSessionInfo;

%nodefaultctor ICMPEchoSession;
%nodefaultdtor ICMPEchoSession;
class ICMPEchoSession : public API::AbstractObject
{
public:
    void RemoteAddressSet(std::string const &address);
    std::string RemoteAddressGet() const;
    void TtlSet(int32_t ttl);
    int32_t TtlGet() const;
    void TypeOfServiceSet(int32_t typeOfService) const;
    int32_t TypeOfServiceGet() const;
    int32_t IdentifierGet() const;
    void DataSizeSet(int32_t size);
    int32_t DataSizeGet() const;
    void EchoRequestSend();
    void EchoStatsClear();
    void EchoLoopIntervalSet(int64_t interval);
    int64_t EchoLoopIntervalGet() const;
    void EchoLoopCountSet(int64_t count);
    int64_t EchoLoopCountGet() const;
    void EchoLoopStart();
    void EchoLoopStop();
    API::ICMPEchoSessionInfo *SessionInfoGet();
};

%nodefaultctor ICMPEchoSessionInfo;
%nodefaultdtor ICMPEchoSessionInfo;
class ICMPEchoSessionInfo : public API::AbstractRefreshableResult
{
public:
    int64_t TxEchoRequestsGet() const;
    int64_t TxEchoRepliesGet() const;
    int64_t RxEchoRequestsGet() const;
    int64_t RxEchoRepliesGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor ICMPProtocol;
%nodefaultdtor ICMPProtocol;
class ICMPProtocol : public API::AbstractObject
{
public:
    API::ICMPEchoSession *SessionAdd();
    API::ICMPEchoSession *SessionAdd(int32_t identifier);
    std::vector< API::ICMPEchoSession * > SessionGet();
    void SessionDestroy(API::ICMPEchoSession &session);
};

%nodefaultctor ICMPv6EchoSession;
%nodefaultdtor ICMPv6EchoSession;
class ICMPv6EchoSession : public API::AbstractObject
{
public:
    void RemoteAddressSet(std::string const &address);
    std::string RemoteAddressGet() const;
    void DataSizeSet(int32_t size);
    int32_t DataSizeGet() const;
    int32_t IdentifierGet() const;
    void EchoRequestSend();
    void EchoStatisticsClear();
    void EchoLoopIntervalSet(int64_t interval);
    int64_t EchoLoopIntervalGet() const;
    void EchoLoopCountSet(int64_t count);
    int64_t EchoLoopCountGet() const;
    void EchoLoopStart();
    void EchoLoopStop();
    void HopLimitSet(int32_t hopLimit);
    int32_t HopLimitGet() const;
    void TrafficClassSet(int32_t trafficClass);
    int32_t TrafficClassGet() const;
    API::ICMPv6EchoSessionInfo *SessionInfoGet();
};

%nodefaultctor ICMPv6EchoSessionInfo;
%nodefaultdtor ICMPv6EchoSessionInfo;
class ICMPv6EchoSessionInfo : public API::AbstractRefreshableResult
{
public:
    int64_t TxEchoRequestsGet() const;
    int64_t TxEchoRepliesGet() const;
    int64_t RxEchoRequestsGet() const;
    int64_t RxEchoRepliesGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor ICMPv6Protocol;
%nodefaultdtor ICMPv6Protocol;
class ICMPv6Protocol : public API::AbstractObject
{
public:
    API::ICMPv6EchoSession *SessionAdd();
    API::ICMPv6EchoSession *SessionAdd(int32_t identifier);
    virtual std::vector< API::ICMPv6EchoSession * > SessionGet();
    void SessionDestroy(API::ICMPv6EchoSession &session);
};

}
