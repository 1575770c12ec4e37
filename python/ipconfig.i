/* A port's layer 3: its IPv4 configuration (address, netmask, gateway, ARP resolution and
 * gratuitous ARP) or its IPv6 configuration (manual, autoconfigured and DHCPv6 addresses,
 * gateways, neighbours and stateless autoconfiguration). The port owns its one configuration:
 * there is no constructor or delete function, and a configuration passes wherever the layer-3
 * base or an API object is expected, but never where the other family is. */

%{
#include "DHCPv4Protocol.h"
#include "DHCPv6Protocol.h"
#include "IPv4Configuration.h"
#include "IPv6Configuration.h"
#include "Layer3Configuration.h"
%}

/* IPv4: every getter asks the server; the address checks run before anything is sent. */
PV_DOC(API::IPv4Configuration::IpSet, "Sets the port's IPv4 address. Written with a prefix length (\"10.1.1.2/24\") it sends the
address and then the netmask of that prefix; a plain address is sent alone and the netmask stays.
Blocks until the server has taken them.

:param address: an IPv4 address, optionally followed by a slash and a prefix length 0 to 32.
:type address: str
:raises ConfigError: for a text that is no address (\"Bad IP address\"); nothing is sent then.

Example::

    ipv4 = port.Layer3IPv4Set()
    ipv4.IpSet(\"10.1.1.2/24\")")
PV_DOC(API::IPv4Configuration::IpGet, "Returns the port's IPv4 address as the server holds it; asked on every call.

:returns: the address (str).")
PV_DOC(API::IPv4Configuration::GatewaySet, "Sets the port's default gateway. Blocks until the server has taken it.

:param gateway: an IPv4 address.
:type gateway: str
:raises ConfigError: for a text that is no address (\"Bad IP address\"); nothing is sent then.")
PV_DOC(API::IPv4Configuration::GatewayGet, "Returns the port's default gateway as the server gives it; asked on every call.

:returns: the gateway (str).")
PV_DOC(API::IPv4Configuration::NetmaskSet, "Sets the port's netmask. The text is passed on unchecked; the server refuses what it cannot
use. Blocks until it has answered.

:param netmask: a dotted netmask such as \"255.255.255.0\".
:type netmask: str")
PV_DOC(API::IPv4Configuration::NetmaskGet, "Returns the port's netmask as the server holds it; asked on every call.

:returns: the netmask (str).")
PV_DOC(API::IPv4Configuration::ProtocolArp, "Resolves an IPv4 address to its MAC address with a fresh ARP request, bypassing the server's
ARP cache. Collects the answer of an earlier ``ProtocolArpAsync`` for the same text instead of
asking again. Blocks until the answer arrives.

:param address: the IPv4 address.
:type address: str
:returns: the MAC address (str).
:raises ConfigError: for a text that is no address.
:raises AddressResolutionFailed: when nobody answers (also for a collected earlier request).")
PV_DOC(API::IPv4Configuration::ProtocolArpAsync, "Starts ``ProtocolArp`` without waiting; ``ProtocolArp`` with the same text collects the answer.
Nothing more is sent while one is pending for that text.

:param address: the IPv4 address.
:type address: str
:raises ConfigError: for a text that is no address; the server's errors come from the collecting call.")
PV_DOC(API::IPv4Configuration::ProtocolGratuitousArpRequest, "Makes the port send a gratuitous ARP request. Blocks until the server has answered.")
PV_DOC(API::IPv4Configuration::ProtocolGratuitousArpReply, "Makes the port send a gratuitous ARP reply. Blocks until the server has answered.")
PV_DOC(API::IPv4Configuration::Resolve, "Resolves an IPv4 address to its MAC address, from the server's ARP cache when it has one.
Collects the answer of an earlier ``ResolveAsync`` for the same text instead of asking again.
Blocks until the answer arrives.

:param address: the IPv4 address.
:type address: str
:returns: the MAC address (str).
:raises ConfigError: for a text that is no address.
:raises AddressResolutionFailed: when nobody answers (also for a collected earlier request).

Example::

    ipv4.ResolveAsync(\"10.1.1.1\")
    # ... other work ...
    mac = ipv4.Resolve(\"10.1.1.1\")   # the answer to the request above")
PV_DOC(API::IPv4Configuration::ResolveAsync, "Starts ``Resolve`` without waiting; ``Resolve`` with the same text collects the answer. Nothing
more is sent while one is pending for that text.

:param address: the IPv4 address.
:type address: str
:raises ConfigError: for a text that is no address; the server's errors come from the collecting call.")

/* IPv6: addresses are texts passed through unchanged, except the gateway check and the prefix
 * split of IpManualAdd; every getter asks the server. */
PV_DOC(API::IPv6Configuration::IpManualAdd, "Adds a manual IPv6 address. A trailing slash and prefix length (one to three digits) is sent
as the prefix length; without one, the whole text goes with the prefix length 64. Nothing is
checked here; blocks until the server has taken it.

:param address: the address, such as \"2001:db8::2/64\".
:type address: str

Example::

    ipv6 = port.Layer3IPv6Set()
    ipv6.IpManualAdd(\"2001:db8::2/64\")")
PV_DOC(API::IPv6Configuration::IpManualRemove, "Removes a manual IPv6 address; the text is sent as given, prefix length included. Blocks until
the server has answered.

:param address: the address as it was added.
:type address: str")
PV_DOC(API::IPv6Configuration::IpManualClear, "Removes every manual IPv6 address. Blocks until the server has answered.")
PV_DOC(API::IPv6Configuration::IpManualGet, "Returns the manual addresses, in full notation, each followed by a slash and its prefix length.

:returns: a copy (StringList); empty when there is none.")
PV_DOC(API::IPv6Configuration::IpStatelessGet, "Returns the addresses from stateless autoconfiguration, in full notation with their prefix
lengths.

:returns: a copy (StringList); empty when there is none.")
PV_DOC(API::IPv6Configuration::IpDhcpGet, "Returns the addresses obtained by DHCPv6, in full notation with their prefix lengths.

:returns: a copy (StringList); empty when there is none.")
PV_DOC(API::IPv6Configuration::GatewaySet, "The same as ``GatewayManualSet``.

:param gateway: an IPv6 address without prefix length.
:type gateway: str
:raises ConfigError: for a text that is no IPv6 address (\"Bad IP address\"); nothing is sent then.")
PV_DOC(API::IPv6Configuration::GatewayGet, "The same as ``GatewayManualGet``.

:returns: the gateway (str); \"0000:0000:0000:0000:0000:0000:0000:0000\" when none is set.")
PV_DOC(API::IPv6Configuration::GatewayManualSet, "Sets the port's manual gateway; the text is sent unchanged. Blocks until the server has taken it.

:param gateway: an IPv6 address without prefix length.
:type gateway: str
:raises ConfigError: for a text that is no IPv6 address (\"Bad IP address\"); nothing is sent
    then. The server refuses one of the port's own addresses.")
PV_DOC(API::IPv6Configuration::GatewayManualGet, "Returns the port's manual gateway; asked on every call.

:returns: the gateway (str); \"0000:0000:0000:0000:0000:0000:0000:0000\" when none is set.")
PV_DOC(API::IPv6Configuration::GatewayAdvertisedGet, "Returns the routers the port has learned from router advertisements.

:returns: a copy (StringList); empty when there is none.")
PV_DOC(API::IPv6Configuration::IpLinkLocalGet, "Returns the port's link-local address in full notation, without prefix length.

:returns: the address (str).")
PV_DOC(API::IPv6Configuration::StatelessAutoconfiguration, "Runs stateless address autoconfiguration, or collects the outcome of an earlier
``StatelessAutoconfigurationAsync`` instead of starting another. Blocks until it is over.

:raises RouterSolicitationFailed: when no router answers (also for a collected earlier start).")
PV_DOC(API::IPv6Configuration::StatelessAutoconfigurationAsync, "Starts ``StatelessAutoconfiguration`` without waiting; the next ``StatelessAutoconfiguration``
collects the outcome. Nothing more is sent while one is pending.

Example::

    ipv6.StatelessAutoconfigurationAsync()
    # ... other ports ...
    ipv6.StatelessAutoconfiguration()   # waits for the start above")
PV_DOC(API::IPv6Configuration::NeighborDiscovery, "Resolves a neighbour's IPv6 address to its MAC address by a fresh neighbour discovery. The text
is sent unchanged; blocks until the answer arrives.

:param address: the neighbour's address.
:type address: str
:returns: the MAC address (str).
:raises AddressResolutionFailed: when nobody answers.")
PV_DOC(API::IPv6Configuration::Resolve, "Resolves a neighbour's IPv6 address to its MAC address, from the neighbour cache first. The
text is sent unchanged; blocks until the answer arrives.

:param address: the neighbour's address.
:type address: str
:returns: the MAC address (str).
:raises AddressResolutionFailed: when nobody answers.")
PV_DOC(API::IPv6Configuration::SelectSourceAddressFor, "Returns the source address the port would use for a destination. The text is sent unchanged;
blocks until the answer arrives.

:param destination: the destination address.
:type destination: str
:returns: the source address (str).")
PV_DOC(API::IPv4Configuration::ProtocolDhcpGet, "Returns the port's DHCPv4 client, made on the server by the first call; later calls return the
same client.

:returns: the client (DHCPv4Protocol); the configuration keeps it.

Example::

    dhcp = ipv4.ProtocolDhcpGet()
    dhcp.Perform()
    print(ipv4.IpGet())")
PV_DOC(API::IPv6Configuration::ProtocolDhcpGet, "Returns the port's DHCPv6 client, made on the server by the first call; later calls return the
same client.

:returns: the client (DHCPv6Protocol); the configuration keeps it.")
PV_DOC(API::IPv4Configuration::ProtocolIcmpGet, "Returns the ICMP echo facility of the configuration, made by the first call (nothing is sent);
later calls return the same object.

:returns: the facility (ICMPProtocol); the configuration keeps it.")
PV_DOC(API::IPv4Configuration::ProtocolIgmpGet, "Returns the IGMP engine of the configuration, made on the server by the first call; later calls
return the same engine.

:returns: the engine (IGMPProtocol); the configuration keeps it.")
PV_DOC(API::IPv6Configuration::ProtocolIcmpGet, "Returns the ICMPv6 echo facility of the configuration, made by the first call (nothing is sent);
later calls return the same object.

:returns: the facility (ICMPv6Protocol); the configuration keeps it.")
PV_DOC(API::IPv6Configuration::ProtocolMldGet, "Returns the MLD engine of the configuration, made on the server by the first call; later calls
return the same engine.

:returns: the engine (MLDProtocol); the configuration keeps it.")

namespace API {

class DHCPv4Protocol;
class DHCPv6Protocol;
class ICMPProtocol;
class ICMPv6Protocol;
class IGMPProtocol;
class MLDProtocol;

%nodefaultctor Layer3Configuration;
%nodefaultdtor Layer3Configuration;
class Layer3Configuration : public API::AbstractObject
{
};

%nodefaultctor IPv4Configuration;
%nodefaultdtor IPv4Configuration;
class IPv4Configuration : public API::Layer3Configuration
{
public:
    void IpSet(std::string const &address);
    std::string IpGet() const;
    void GatewaySet(std::string const &gateway);
    std::string GatewayGet() const;
    void NetmaskSet(std::string const &netmask);
    std::string NetmaskGet() const;
    std::string ProtocolArp(std::string const &address);
    void ProtocolArpAsync(std::string const &address);
    void ProtocolGratuitousArpRequest();
    void ProtocolGratuitousArpReply();
    std::string Resolve(std::string const &address);
    void ResolveAsync(std::string const &address);
    API::ICMPProtocol *ProtocolIcmpGet();
    API::DHCPv4Protocol *ProtocolDhcpGet();
    API::IGMPProtocol *ProtocolIgmpGet();
};

%nodefaultctor IPv6Configuration;
%nodefaultdtor IPv6Configuration;
class IPv6Configuration : public API::Layer3Configuration
{
public:
    void IpManualAdd(std::string const &address);
    void IpManualRemove(std::string const &address);
    void IpManualClear();
    std::vector< std::string > IpManualGet() const;
    std::vector< std::string > IpStatelessGet() const;
    std::vector< std::string > IpDhcpGet() const;
    void GatewaySet(std::string const &gateway);
    std::string GatewayGet() const;
    void GatewayManualSet(std::string const &gateway);
    std::string GatewayManualGet() const;
    std::vector< std::string > GatewayAdvertisedGet() const;
    std::string IpLinkLocalGet() const;
    void StatelessAutoconfiguration();
    void StatelessAutoconfigurationAsync();
    std::string NeighborDiscovery(std::string const &address);
    std::string Resolve(std::string const &address);
    std::string SelectSourceAddressFor(std::string const &destination);
    API::ICMPv6Protocol *ProtocolIcmpGet();
    API::DHCPv6Protocol *ProtocolDhcpGet();
    API::MLDProtocol *ProtocolMldGet();
};

}
