/* A port's layer 3: its IPv4 configuration (address, netmask, gateway, ARP resolution and
 * gratuitous ARP). The port owns its one configuration: there is no constructor or delete
 * function, and a configuration passes wherever the layer-3 base or an API object is expected. */

%{
#include "IPv4Configuration.h"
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

namespace API {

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
};

}
