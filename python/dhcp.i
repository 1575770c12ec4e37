/* The DHCP clients of a port's layer 3 and their session information. The configuration owns its
 * client and the client its session information: no class here has a constructor or delete
 * function, and each passes only as itself or as an API object. The session information is no
 * refreshable result: AbstractObject_Refresh takes a new reading. */

%{
#include "DHCPv4Protocol.h"
#include "DHCPv4SessionInfo.h"
#include "DHCPv6Protocol.h"
#include "DHCPv6SessionInfo.h"
#include "RetransmissionConversions.h"
%}

/* DHCPv4 session information: the counters and times come from the last reading, the lease values
 * are asked for on every call. */
PV_DOC(API::DHCPv4SessionInfo::TxGet, "Returns the number of DHCP messages sent from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv4SessionInfo::RxGet, "Returns the number of DHCP messages received from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv4SessionInfo::DHCPOptionGet, "Returns the DHCP options received with the lease; asked on every call.

:returns: a copy (Int64StringMap), option number to value text; empty when there is none.")
PV_DOC(API::DHCPv4SessionInfo::SiAddrGet, "Returns the next-server address of the lease as the server gives it; asked on every call.

:returns: the address (str).")
PV_DOC(API::DHCPv4SessionInfo::GiAddrGet, "Returns the relay-agent address of the lease as the server gives it; asked on every call.

:returns: the address (str).")
PV_DOC(API::DHCPv4SessionInfo::DHCPServerAddrGet, "Returns the address of the DHCP server that granted the lease; asked on every call.

:returns: the address (str).")
PV_DOC(API::DHCPv4SessionInfo::LeaseTimeGet, "Returns the lease time in nanoseconds; asked on every call.

:returns: the lease time (int).")
PV_DOC(API::DHCPv4SessionInfo::TransactionIDGet, "Returns the transaction identifier of the exchange; asked on every call. The server's 32-bit
number keeps its sign, so an identifier with the top bit set is negative.

:returns: the identifier (int).")
PV_DOC(API::DHCPv4SessionInfo::DiscoverTimestampLastGet, "Returns the time (ns) the last Discover was sent from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv4SessionInfo::OfferTimestampLastGet, "Returns the time (ns) the last Offer was received from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv4SessionInfo::RequestTimestampLastGet, "Returns the time (ns) the last Request was sent from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv4SessionInfo::AckTimestampLastGet, "Returns the time (ns) the last Ack was received from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv4SessionInfo::RefreshTimestampGet, "Returns the time (ns) of the last reading; sends nothing.

:returns: the time (int).")

/* The DHCPv4 client: every setting is one request, nothing is cached or checked here. */
PV_DOC(API::DHCPv4Protocol::Perform, "Runs the DHCP exchange, or collects the outcome of an earlier ``PerformAsync`` instead of
starting another. Blocks until it is over.

:raises DHCPFailed: when no offer or acknowledgement came (also for a collected earlier start).

Example::

    dhcp = port.Layer3IPv4Get().ProtocolDhcpGet()
    dhcp.PerformAsync()
    # ... start the other ports ...
    dhcp.Perform()   # waits for the start above")
PV_DOC(API::DHCPv4Protocol::PerformAsync, "Starts ``Perform`` without waiting; the next ``Perform`` collects the outcome. Does nothing
while a start is pending.")
PV_DOC(API::DHCPv4Protocol::Release, "Releases the lease. Blocks until the server has answered.")
PV_DOC(API::DHCPv4Protocol::BroadcastFlagEnable, "Sets whether the client asks for broadcast answers. Blocks until the server has taken it.

:param enable: True or False.
:type enable: bool
:raises UnsupportedFeature: on a server that cannot change it (it always broadcasts).")
PV_DOC(API::DHCPv4Protocol::BroadcastFlagIsEnabled, "Returns whether the client asks for broadcast answers; True without asking on a server that
cannot change it.

:returns: the flag (bool).")
PV_DOC(API::DHCPv4Protocol::ReleaseEnable, "Sets whether the server releases the lease when the port is destroyed. Blocks until it has
taken it.

:param enable: True or False.
:type enable: bool")
PV_DOC(API::DHCPv4Protocol::ReleaseIsEnabled, "Returns whether the server releases the lease when the port is destroyed.

:returns: the flag (bool).")
PV_DOC(API::DHCPv4Protocol::RetransmissionPolicyGet, "Returns how the client derives its retransmission timeouts.

:returns: a ``RetransmissionPolicy_*`` constant (int); ``RetransmissionPolicy_Unknown`` for a policy
    the library does not know.")
PV_DOC(API::DHCPv4Protocol::RetransmissionPolicySet, "Sets how the client derives its retransmission timeouts. Blocks until the server has taken it.

:param policy: ``RetransmissionPolicy_RfcSuggested`` or ``RetransmissionPolicy_FixedTiming``.
:type policy: int
:raises ConfigError: for ``RetransmissionPolicy_Unknown`` or another number; nothing is sent then.")
PV_DOC(API::DHCPv4Protocol::DiscoverInitialTimeoutGet, "Returns the first timeout of the discover stage in nanoseconds.

:returns: the timeout (int).")
PV_DOC(API::DHCPv4Protocol::DiscoverInitialTimeoutSet, "Sets the first timeout of the discover stage. Sent unchecked; blocks until the server has taken it.

:param timeout: nanoseconds.
:type timeout: int")
PV_DOC(API::DHCPv4Protocol::DiscoverMaxRetriesGet, "Returns the number of Discover retransmissions.

:returns: the count (int).")
PV_DOC(API::DHCPv4Protocol::DiscoverMaxRetriesSet, "Sets the number of Discover retransmissions. Sent unchecked; blocks until the server has taken it.

:param retries: the count.
:type retries: int")
PV_DOC(API::DHCPv4Protocol::RequestInitialTimeoutGet, "Returns the first timeout of the request stage in nanoseconds.

:returns: the timeout (int).")
PV_DOC(API::DHCPv4Protocol::RequestInitialTimeoutSet, "Sets the first timeout of the request stage. Sent unchecked; blocks until the server has taken it.

:param timeout: nanoseconds.
:type timeout: int")
PV_DOC(API::DHCPv4Protocol::RequestMaxRetriesGet, "Returns the number of Request retransmissions.

:returns: the count (int).")
PV_DOC(API::DHCPv4Protocol::RequestMaxRetriesSet, "Sets the number of Request retransmissions. Sent unchecked; blocks until the server has taken it.

:param retries: the count.
:type retries: int")
PV_DOC(API::DHCPv4Protocol::DHCPv4SessionInfoGet, "Returns the client's session information, made (and read once) on the first call; later calls
return the same object.

:returns: the session information (DHCPv4SessionInfo); the client keeps it.")

/* DHCPv6 session information: counters and times of the last reading. */
PV_DOC(API::DHCPv6SessionInfo::TxGet, "Returns the number of DHCPv6 messages sent from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv6SessionInfo::RxGet, "Returns the number of DHCPv6 messages received from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv6SessionInfo::RefreshTimestampGet, "Returns the time (ns) of the last reading; sends nothing.

:returns: the time (int).")
PV_DOC(API::DHCPv6SessionInfo::SolicitTimestampLastGet, "Returns the time (ns) the last Solicit was sent from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv6SessionInfo::AdvertiseTimestampLastGet, "Returns the time (ns) the last Advertise was received from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv6SessionInfo::RequestTimestampLastGet, "Returns the time (ns) the last Request was sent from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")
PV_DOC(API::DHCPv6SessionInfo::ReplyTimestampLastGet, "Returns the time (ns) the last Reply was received from the last reading (taken when the object was made or last
refreshed); sends nothing.

:returns: the value (int).
:raises DomainError: when the last reading lacks it (\"The counter ... is unavailable\").")

/* The DHCPv6 client: every setting is one request, nothing is cached or checked here. */
PV_DOC(API::DHCPv6Protocol::PerformAsync, "Starts ``Perform`` without waiting; the next ``Perform`` collects the outcome. Does nothing
while a start is pending, so that no outcome is lost.")
PV_DOC(API::DHCPv6Protocol::Perform, "Runs the DHCPv6 exchange, or collects the outcome of an earlier ``PerformAsync`` instead of
starting another. Blocks until it is over.

:raises DHCPFailed: when no reply came in the solicit or request stage (also for a collected
    earlier start).

Example::

    dhcp = port.Layer3IPv6Get().ProtocolDhcpGet()
    dhcp.Perform()
    print(list(port.Layer3IPv6Get().IpDhcpGet()))")
PV_DOC(API::DHCPv6Protocol::Release, "Releases the obtained address; a pending ``PerformAsync`` stays pending. Blocks until the
server has answered.")
PV_DOC(API::DHCPv6Protocol::ReleaseEnable, "Sets whether the server releases the address when the port is destroyed. Blocks until it has
taken it.

:param enable: True or False.
:type enable: bool")
PV_DOC(API::DHCPv6Protocol::ReleaseIsEnabled, "Returns whether the server releases the address when the port is destroyed.

:returns: the flag (bool).")
PV_DOC(API::DHCPv6Protocol::RetransmissionPolicyGet, "Returns how the client derives its retransmission timeouts.

:returns: a ``RetransmissionPolicy_*`` constant (int); ``RetransmissionPolicy_Unknown`` for a policy
    the library does not know.")
PV_DOC(API::DHCPv6Protocol::RetransmissionPolicySet, "Sets how the client derives its retransmission timeouts. Blocks until the server has taken it.

:param policy: ``RetransmissionPolicy_RfcSuggested`` or ``RetransmissionPolicy_FixedTiming``.
:type policy: int
:raises ConfigError: for ``RetransmissionPolicy_Unknown`` or another number; nothing is sent then.")
PV_DOC(API::DHCPv6Protocol::DHCPv6SessionInfoGet, "Returns the client's session information, made (and read once) on the first call; later calls
return the same object.

:returns: the session information (DHCPv6SessionInfo); the client keeps it.")
PV_DOC(API::DHCPv6Protocol::SolicitInitialTimeoutSet, "Sets the first retransmission timeout of the Solicit message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::SolicitInitialTimeoutGet, "Returns the first retransmission timeout of the Solicit message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::SolicitMaxTimeoutSet, "Sets the largest retransmission timeout of the Solicit message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::SolicitMaxTimeoutGet, "Returns the largest retransmission timeout of the Solicit message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::SolicitMaxRetriesSet, "Sets the largest number of retransmissions (0: no limit) of the Solicit message. Sent unchecked; blocks until
the server has taken it.

:param value: the count.
:type value: int")
PV_DOC(API::DHCPv6Protocol::SolicitMaxRetriesGet, "Returns the largest number of retransmissions (0: no limit) of the Solicit message (the count); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::SolicitMaxDurationSet, "Sets the longest time the message is retransmitted (0: no limit) of the Solicit message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::SolicitMaxDurationGet, "Returns the longest time the message is retransmitted (0: no limit) of the Solicit message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::RequestInitialTimeoutSet, "Sets the first retransmission timeout of the Request message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::RequestInitialTimeoutGet, "Returns the first retransmission timeout of the Request message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::RequestMaxTimeoutSet, "Sets the largest retransmission timeout of the Request message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::RequestMaxTimeoutGet, "Returns the largest retransmission timeout of the Request message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::RequestMaxRetriesSet, "Sets the largest number of retransmissions (0: no limit) of the Request message. Sent unchecked; blocks until
the server has taken it.

:param value: the count.
:type value: int")
PV_DOC(API::DHCPv6Protocol::RequestMaxRetriesGet, "Returns the largest number of retransmissions (0: no limit) of the Request message (the count); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::RequestMaxDurationSet, "Sets the longest time the message is retransmitted (0: no limit) of the Request message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::RequestMaxDurationGet, "Returns the longest time the message is retransmitted (0: no limit) of the Request message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::ConfirmInitialTimeoutSet, "Sets the first retransmission timeout of the Confirm message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::ConfirmInitialTimeoutGet, "Returns the first retransmission timeout of the Confirm message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::ConfirmMaxTimeoutSet, "Sets the largest retransmission timeout of the Confirm message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::ConfirmMaxTimeoutGet, "Returns the largest retransmission timeout of the Confirm message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::ConfirmMaxRetriesSet, "Sets the largest number of retransmissions (0: no limit) of the Confirm message. Sent unchecked; blocks until
the server has taken it.

:param value: the count.
:type value: int")
PV_DOC(API::DHCPv6Protocol::ConfirmMaxRetriesGet, "Returns the largest number of retransmissions (0: no limit) of the Confirm message (the count); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::ConfirmMaxDurationSet, "Sets the longest time the message is retransmitted (0: no limit) of the Confirm message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::ConfirmMaxDurationGet, "Returns the longest time the message is retransmitted (0: no limit) of the Confirm message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::RenewInitialTimeoutSet, "Sets the first retransmission timeout of the Renew message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::RenewInitialTimeoutGet, "Returns the first retransmission timeout of the Renew message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::RenewMaxTimeoutSet, "Sets the largest retransmission timeout of the Renew message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::RenewMaxTimeoutGet, "Returns the largest retransmission timeout of the Renew message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::RenewMaxRetriesSet, "Sets the largest number of retransmissions (0: no limit) of the Renew message. Sent unchecked; blocks until
the server has taken it.

:param value: the count.
:type value: int")
PV_DOC(API::DHCPv6Protocol::RenewMaxRetriesGet, "Returns the largest number of retransmissions (0: no limit) of the Renew message (the count); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::RenewMaxDurationSet, "Sets the longest time the message is retransmitted (0: no limit) of the Renew message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::RenewMaxDurationGet, "Returns the longest time the message is retransmitted (0: no limit) of the Renew message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::InformInitialTimeoutSet, "Sets the first retransmission timeout of the Inform message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::InformInitialTimeoutGet, "Returns the first retransmission timeout of the Inform message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::InformMaxTimeoutSet, "Sets the largest retransmission timeout of the Inform message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::InformMaxTimeoutGet, "Returns the largest retransmission timeout of the Inform message (nanoseconds); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::InformMaxRetriesSet, "Sets the largest number of retransmissions (0: no limit) of the Inform message. Sent unchecked; blocks until
the server has taken it.

:param value: the count.
:type value: int")
PV_DOC(API::DHCPv6Protocol::InformMaxRetriesGet, "Returns the largest number of retransmissions (0: no limit) of the Inform message (the count); asked on every call.

:returns: the value (int).")
PV_DOC(API::DHCPv6Protocol::InformMaxDurationSet, "Sets the longest time the message is retransmitted (0: no limit) of the Inform message. Sent unchecked; blocks until
the server has taken it.

:param value: nanoseconds.
:type value: int")
PV_DOC(API::DHCPv6Protocol::InformMaxDurationGet, "Returns the longest time the message is retransmitted (0: no limit) of the Inform message (nanoseconds); asked on every call.

:returns: the value (int).")

namespace API {

%nodefaultctor DHCPv4SessionInfo;
%nodefaultdtor DHCPv4SessionInfo;
class DHCPv4SessionInfo : public API::AbstractObject
{
public:
    int64_t TxGet() const;
    int64_t RxGet() const;
    std::map< int64, std::string > DHCPOptionGet() const;
    std::string SiAddrGet() const;
    std::string GiAddrGet() const;
    std::string DHCPServerAddrGet() const;
    int64_t LeaseTimeGet() const;
    int64_t TransactionIDGet() const;
    int64_t DiscoverTimestampLastGet() const;
    int64_t OfferTimestampLastGet() const;
    int64_t RequestTimestampLastGet() const;
    int64_t AckTimestampLastGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor DHCPv6SessionInfo;
%nodefaultdtor DHCPv6SessionInfo;
class DHCPv6SessionInfo : public API::AbstractObject
{
public:
    int64_t TxGet() const;
    int64_t RxGet() const;
    int64_t RefreshTimestampGet() const;
    int64_t SolicitTimestampLastGet() const;
    int64_t AdvertiseTimestampLastGet() const;
    int64_t RequestTimestampLastGet() const;
    int64_t ReplyTimestampLastGet() const;
};

%nodefaultctor DHCPv4Protocol;
%nodefaultdtor DHCPv4Protocol;
class DHCPv4Protocol : public API::AbstractObject
{
public:
    void Perform();
    void PerformAsync();
    void Release();
    void BroadcastFlagEnable(bool enable);
    bool BroadcastFlagIsEnabled() const;
    void ReleaseEnable(bool enable);
    bool ReleaseIsEnabled() const;
    API::RetransmissionPolicy RetransmissionPolicyGet() const;
    void RetransmissionPolicySet(API::RetransmissionPolicy policy);
    int64_t DiscoverInitialTimeoutGet() const;
    void DiscoverInitialTimeoutSet(int64_t timeout);
    int32_t DiscoverMaxRetriesGet() const;
    void DiscoverMaxRetriesSet(int32_t retries);
    int64_t RequestInitialTimeoutGet() const;
    void RequestInitialTimeoutSet(int64_t timeout);
    int32_t RequestMaxRetriesGet() const;
    void RequestMaxRetriesSet(int retries);
    API::DHCPv4SessionInfo *DHCPv4SessionInfoGet();
};

%nodefaultctor DHCPv6Protocol;
%nodefaultdtor DHCPv6Protocol;
class DHCPv6Protocol : public API::AbstractObject
{
public:
    void PerformAsync();
    void Perform();
    void Release();
    void ReleaseEnable(bool enable);
    bool ReleaseIsEnabled() const;
    void SolicitInitialTimeoutSet(int64_t value);
    int64_t SolicitInitialTimeoutGet() const;
    void SolicitMaxTimeoutSet(int64_t value);
    int64_t SolicitMaxTimeoutGet() const;
    void SolicitMaxRetriesSet(int32_t value);
    int32_t SolicitMaxRetriesGet() const;
    void SolicitMaxDurationSet(int64_t value);
    int64_t SolicitMaxDurationGet() const;
    void RequestInitialTimeoutSet(int64_t value);
    int64_t RequestInitialTimeoutGet() const;
    void RequestMaxTimeoutSet(int64_t value);
    int64_t RequestMaxTimeoutGet() const;
    void RequestMaxRetriesSet(int32_t value);
    int32_t RequestMaxRetriesGet() const;
    void RequestMaxDurationSet(int64_t value);
    int64_t RequestMaxDurationGet() const;
    void ConfirmInitialTimeoutSet(int64_t value);
    int64_t ConfirmInitialTimeoutGet() const;
    void ConfirmMaxTimeoutSet(int64_t value);
    int64_t ConfirmMaxTimeoutGet() const;
    void ConfirmMaxRetriesSet(int32_t value);
    int32_t ConfirmMaxRetriesGet() const;
    void ConfirmMaxDurationSet(int64_t value);
    int64_t ConfirmMaxDurationGet() const;
    void RenewInitialTimeoutSet(int64_t value);
    int64_t RenewInitialTimeoutGet() const;
    void RenewMaxTimeoutSet(int64_t value);
    int64_t RenewMaxTimeoutGet() const;
    void RenewMaxRetriesSet(int32_t value);
    int32_t RenewMaxRetriesGet() const;
    void RenewMaxDurationSet(int64_t value);
    int64_t RenewMaxDurationGet() const;
    void InformInitialTimeoutSet(int64_t value);
    int64_t InformInitialTimeoutGet() const;
    void InformMaxTimeoutSet(int64_t value);
    int64_t InformMaxTimeoutGet() const;
    void InformMaxRetriesSet(int32_t value);
    int32_t InformMaxRetriesGet() const;
    void InformMaxDurationSet(int64_t value);
    int64_t InformMaxDurationGet() const;
    API::RetransmissionPolicy RetransmissionPolicyGet() const;
    void RetransmissionPolicySet(API::RetransmissionPolicy policy);
    API::DHCPv6SessionInfo *DHCPv6SessionInfoGet();
};

}
