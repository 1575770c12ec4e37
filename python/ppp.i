/* PPP over Ethernet on a port: the PPPoE client, the PPP session it carries, the session's
 * authentication protocols (PAP, CHAP) and network-control protocols (IPCP, IPv6CP), and the
 * texts of a client's status. The port owns its clients, a client its session, and the session
 * its protocol objects: no class here has a constructor function, and only the two protocol bases
 * have a delete function, which never destroys an object that the tree holds. */

%{
#include "CHAPProtocol.h"
#include "IPv4CPProtocol.h"
#include "IPv6CPProtocol.h"
#include "PAPProtocol.h"
#include "PPPAuthProtocol.h"
#include "PPPNetworkControlProtocol.h"
#include "PPPProtocol.h"
#include "PPPoEClient.h"
#include "PPPoEStatus.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
%}

/* PAP and CHAP. */
PV_DOC(API::PAPProtocol::PeerIDGet, "Returns the peer identifier kept for PAP.

:returns: the identifier (str); empty until one is set.")
PV_DOC(API::PAPProtocol::PeerIDSet, "Keeps the peer identifier for PAP. Once a password is known too, both are sent to the session
together (blocking until the server has taken them); until then nothing is sent.

:param peer_id: the peer identifier.
:type peer_id: str

Example::

    pap = ppp.AuthProtocolPapAdd()
    pap.PeerIDSet(\"user@isp\")
    pap.PasswordSet(\"password\")   # sends both")
PV_DOC(API::PAPProtocol::PasswordGet, "Returns the password kept for PAP (descriptions show it masked).

:returns: the password (str); empty until one is set.")
PV_DOC(API::PAPProtocol::PasswordSet, "Keeps the password for PAP. Once the peer identifier is known too, both are sent to the
session together (blocking until the server has taken them); until then nothing is sent. A
refused pair stays kept and is sent again by the next set.

:param password: the password.
:type password: str")
PV_DOC(API::CHAPProtocol::SecretSet, "Sends the CHAP secret to the session and keeps it once the server has taken it. Blocks until
then.

:param secret: the secret.
:type secret: str")
PV_DOC(API::CHAPProtocol::SecretGet, "Returns the CHAP secret the server last took (descriptions show it masked).

:returns: the secret (str); empty until one is taken.")

/* IPCP and IPv6CP: every call asks the session on the server. */
PV_DOC(API::IPv4CPProtocol::IpAddressGet, "Returns the session's local IPv4 address as the server reports it; asked on every call.

:returns: the address (str).")
PV_DOC(API::IPv4CPProtocol::IpAddressSet, "Asks the server to use this local IPv4 address for the session. The text is passed on
unchecked; blocks until the server has answered.

:param address: the address, such as \"10.0.0.2\".
:type address: str")
PV_DOC(API::IPv4CPProtocol::IpAddressRemoteGet, "Returns the peer's IPv4 address as the server reports it; asked on every call.

:returns: the address (str).")
PV_DOC(API::IPv4CPProtocol::IpAddressPeerProvided, "Asks the server to take the local IPv4 address that the peer offers. Blocks until the server
has answered.")
PV_DOC(API::IPv4CPProtocol::Open, "Opens IPCP on the session. Blocks until the server has answered.")
PV_DOC(API::IPv4CPProtocol::Close, "Closes IPCP on the session. Blocks until the server has answered.")
PV_DOC(API::IPv6CPProtocol::InterfaceIdentifierGet, "Returns the session's local IPv6 interface identifier as the server reports it; asked on every
call.

:returns: the identifier (str).")
PV_DOC(API::IPv6CPProtocol::InterfaceIdentifierRemoteGet, "Returns the peer's IPv6 interface identifier as the server reports it; asked on every call.

:returns: the identifier (str).")
PV_DOC(API::IPv6CPProtocol::Open, "Opens IPv6CP on the session. Blocks until the server has answered.")
PV_DOC(API::IPv6CPProtocol::Close, "Closes IPv6CP on the session. Blocks until the server has answered.")

/* The PPP session. */
PV_DOC(API::PPPProtocol::AuthProtocolPapAdd, "Adds a PAP object to the session; sends nothing.

:returns: the object (PAPProtocol), owned by the session.")
PV_DOC(API::PPPProtocol::AuthProtocolPapGet, "Returns the session's PAP objects in the order they were added.

:returns: a copy of the list taken now (PAPProtocolList).")
PV_DOC(API::PPPProtocol::AuthProtocolChapAdd, "Adds a CHAP object to the session; sends nothing.

:returns: the object (CHAPProtocol), owned by the session.")
PV_DOC(API::PPPProtocol::AuthProtocolChapGet, "Returns the session's CHAP objects in the order they were added.

:returns: a copy of the list taken now (CHAPProtocolList).")
PV_DOC(API::PPPProtocol::NcpIpcpAdd, "Adds an IPCP object to the session; sends nothing.

:returns: the object (IPv4CPProtocol), owned by the session.")
PV_DOC(API::PPPProtocol::NcpIpcpGet, "Returns the session's IPCP objects in the order they were added.

:returns: a copy of the list taken now (IPCPProtocolList).")
PV_DOC(API::PPPProtocol::NcpIpv6cpAdd, "Adds an IPv6CP object to the session; sends nothing.

:returns: the object (IPv6CPProtocol), owned by the session.")
PV_DOC(API::PPPProtocol::NcpIpv6cpGet, "Returns the session's IPv6CP objects in the order they were added.

:returns: a copy of the list taken now (IPv6CPProtocolList).")

/* The PPPoE client. */
PV_DOC(API::PPPoEClient::PppGet, "Returns the client's PPP session, made with the client.

:returns: the session (PPPProtocol), owned by the client.")
PV_DOC(API::PPPoEClient::ServiceNameSet, "Sets the service name the client asks for, and keeps it once the server has taken it. Blocks
until then.

:param name: the service name.
:type name: str
:raises ConfigError: when the server refuses the name.")
PV_DOC(API::PPPoEClient::ServiceNameGet, "Returns the service name the server last took.

:returns: the name (str); empty until one is taken.")
PV_DOC(API::PPPoEClient::SessionIdGet, "Returns the PPPoE session identifier of the last completed ``Start``; asks nothing.

:returns: the identifier (int); 0 before.")
PV_DOC(API::PPPoEClient::Start, "Starts the PPPoE session and waits until it is up: collects a start made by ``StartAsync``, or
sends one.

:returns: the session identifier (int).
:raises InitializationError: when discovery times out.

Example::

    client = port.Layer25PPPoEAdd()
    client.StartAsync()
    ...
    session = client.Start()")
PV_DOC(API::PPPoEClient::StartAsync, "Starts the PPPoE session without waiting; ``Start`` collects the answer. Does nothing while a
start is pending.")
PV_DOC(API::PPPoEClient::Terminate, "Ends the PPPoE session, and a start still pending with it: the next ``Start`` sends a new
start. Blocks until the server has answered.")
PV_DOC(API::PPPoEClient::StatusGet, "Returns the client's status as the server reports it; asked on every call.

:returns: a ``PPPoEStatus_*`` constant (int).")

namespace API {

class PacketvanePort;
class PacketvaneServer;
class PPPProtocol;

/* Destroyed without the guard; an object that the session holds is left alone. */
%noexception PPPAuthProtocol::~PPPAuthProtocol;
%nodefaultctor PPPAuthProtocol;
class PPPAuthProtocol : public API::AbstractObject
{
public:
    virtual ~PPPAuthProtocol();
};

%nodefaultctor PAPProtocol;
%nodefaultdtor PAPProtocol;
class PAPProtocol : public API::PPPAuthProtocol
{
public:
    API::PPPProtocol &GetPPPProtocol() const;
    API::PPPProtocol &GetPPPProtocol();
    std::string PeerIDGet() const;
    void PeerIDSet(std::string const &peer_id);
    std::string PasswordGet() const;
    void PasswordSet(std::string const &password);
};

%nodefaultctor CHAPProtocol;
%nodefaultdtor CHAPProtocol;
class CHAPProtocol : public API::PPPAuthProtocol
{
public:
    API::PPPProtocol &GetPPPProtocol() const;
    API::PPPProtocol &GetPPPProtocol();
    void SecretSet(std::string const &secret);
    std::string SecretGet() const;
};

%noexception PPPNetworkControlProtocol::~PPPNetworkControlProtocol;
%nodefaultctor PPPNetworkControlProtocol;
class PPPNetworkControlProtocol : public API::AbstractObject
{
public:
    virtual ~PPPNetworkControlProtocol();
};

%nodefaultctor IPv4CPProtocol;
%nodefaultdtor IPv4CPProtocol;
class IPv4CPProtocol : public API::PPPNetworkControlProtocol
{
public:
    std::string IpAddressGet() const;
    void IpAddressSet(std::string const &address);
    std::string IpAddressRemoteGet() const;
    void IpAddressPeerProvided();
    void Open();
    void Close();
};

%nodefaultctor IPv6CPProtocol;
%nodefaultdtor IPv6CPProtocol;
class IPv6CPProtocol : public API::PPPNetworkControlProtocol
{
public:
    std::string InterfaceIdentifierGet() const;
    std::string InterfaceIdentifierRemoteGet() const;
    void Open();
    void Close();
};

%nodefaultctor PPPProtocol;
%nodefaultdtor PPPProtocol;
class PPPProtocol : public API::AbstractObject
{
public:
    API::PacketvanePort &PortGet() const;
    API::PacketvanePort &PortGet();
    API::PAPProtocol *AuthProtocolPapAdd();
    std::vector< API::PAPProtocol * > AuthProtocolPapGet();
    API::CHAPProtocol *AuthProtocolChapAdd();
    std::vector< API::CHAPProtocol * > AuthProtocolChapGet();
    API::IPv4CPProtocol *NcpIpcpAdd();
    std::vector< API::IPv4CPProtocol * > NcpIpcpGet();
    API::IPv6CPProtocol *NcpIpv6cpAdd();
    std::vector< API::IPv6CPProtocol * > NcpIpv6cpGet();
};

std::string ConvertPPPoEStatusToString(API::PPPoEStatus status);

%nodefaultctor PPPoEClient;
%nodefaultdtor PPPoEClient;
class PPPoEClient : public API::Layer25Configuration
{
public:
    API::PPPProtocol *PppGet();
    void ServiceNameSet(std::string const &name);
    std::string ServiceNameGet() const;
    int32_t SessionIdGet() const;
    int32_t Start();
    void StartAsync();
    void Terminate();
    API::PPPoEStatus StatusGet() const;
    virtual API::PacketvaneServer *ServerGet();
};

}
