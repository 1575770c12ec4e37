#include "IPv6Configuration.h"

#include <cstdlib>

#include <regex.h>

#include "ChildObject.h"
#include "DHCPv6Protocol.h"
#include "DHCPv6Requests.h"
#include "Engagement.h"
#include "Exception.h"
#include "HeldChild.h"
#include "ICMPv6Protocol.h"
#include "IPv6Address.h"
#include "IPv6Requests.h"
#include "LazyChild.h"
#include "MLDProtocol.h"
#include "PacketvanePort.h"
#include "OutstandingReply.h"
#include "RegexHelper.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace IPv6Requests = Korvanta::Communication::IPv6;

/// An address part of hexadecimal digits and colons (possibly empty), a slash and a prefix
/// length of one to three decimal digits.
const RegexHelper sIPv6WithNetMaskRegex("^([0-9a-fA-F:]*)/([0-9]{1,3})$", REG_EXTENDED | REG_ICASE);

namespace {

/// The gateway text that stands for an empty answer: the all-zero address in full notation.
const char* const kNoGateway = "0000:0000:0000:0000:0000:0000:0000:0000";

/// Creates the protocol on the server, for the port, and returns its identifier.
Korvanta::RPC::RemoteId CreateIPv6ConfigurationOnServer(PacketvanePort& port)
{
    return port.send<IPv6Requests::AddIPv6Protocol>();
}

} // namespace

/// The configuration's private state: its port, itself, its ICMPv6 facility, DHCPv6 client and MLD
/// engine once asked for, and an autoconfiguration started and not yet collected (released in the
/// reverse order: the pending reply first, unread, then the MLD engine, the DHCPv6 client and the
/// ICMPv6 facility).
class IPv6Configuration::Impl
{
public:
    Impl(PacketvanePort& owningPort, IPv6Configuration& self) : port(owningPort), owner(self) {}

    PacketvanePort& port;
    IPv6Configuration& owner;
    ChildObject<ICMPv6Protocol> icmp;
    ChildObject<DHCPv6Protocol> dhcp;
    ChildObject<MLDProtocol> mld;
    Detail::OutstandingReply<void> pendingAutoconfiguration;
};

IPv6Configuration::IPv6Configuration(PacketvanePort& port)
    : Layer3Configuration(port, "IPv6Configuration"),
      Korvanta::RPC::ClientObject<IPv6Configuration>(port.getClient(), CreateIPv6ConfigurationOnServer(port)),
      mImpl(new Impl(port, *this))
{
}

IPv6Configuration::~IPv6Configuration() = default;

bool IPv6Configuration::Initialize()
{
    RegisterAttribute("LinkLocalIP", &IPv6Configuration::IpLinkLocalGet);
    RegisterAttribute("ManualIP", &IPv6Configuration::IpManualGet);
    RegisterAttribute("StatelessIP", &IPv6Configuration::IpStatelessGet);
    RegisterAttribute("DHCPIP", &IPv6Configuration::IpDhcpGet);
    RegisterAttribute("ManualGateway", &IPv6Configuration::GatewayGet);
    RegisterAttribute("AdvertisedGateways", &IPv6Configuration::GatewayAdvertisedGet);
    return Layer3Configuration::Initialize();
}

bool IPv6Configuration::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::mld, &Impl::dhcp, &Impl::icmp);
    return Layer3Configuration::Finalize();
}

std::string IPv6Configuration::IpLinkLocalGet() const
{
    return send<IPv6Requests::GetLinkLocalIP>();
}

std::vector<std::string> IPv6Configuration::IpManualGet() const
{
    return send<IPv6Requests::GetManualIPs>();
}

std::vector<std::string> IPv6Configuration::IpStatelessGet() const
{
    return send<IPv6Requests::GetStatelessIPs>();
}

std::vector<std::string> IPv6Configuration::IpDhcpGet() const
{
    return send<IPv6Requests::GetDHCPIPs>();
}

void IPv6Configuration::IpManualAdd(const std::string& address)
{
    int prefixLength = 64;
    const std::string part = GetIPv6AddressWithoutNetmask(address, prefixLength);
    send<IPv6Requests::AddManualIP>(part, prefixLength);
}

void IPv6Configuration::IpManualRemove(const std::string& address)
{
    send<IPv6Requests::RemoveManualIP>(address);
}

void IPv6Configuration::IpManualClear()
{
    send<IPv6Requests::ClearManualIPs>();
}

std::string IPv6Configuration::GatewayManualGet() const
{
    const std::string gateway = send<IPv6Requests::GetGateway>();
    return gateway.empty() ? kNoGateway : gateway;
}

std::string IPv6Configuration::GatewayGet() const
{
    return GatewayManualGet();
}

void IPv6Configuration::GatewayManualSet(const std::string& gateway)
{
    if (!IsValidLayer3Address(gateway))
        throw PrivateExceptions::BadIPAddress(gateway);
    send<IPv6Requests::SetGateway>(gateway);
}

void IPv6Configuration::GatewaySet(const std::string& gateway)
{
    GatewayManualSet(gateway);
}

std::vector<std::string> IPv6Configuration::GatewayAdvertisedGet() const
{
    return send<IPv6Requests::GetRouters>();
}

void IPv6Configuration::StatelessAutoconfiguration()
{
    // A reply sent earlier is taken out of the object before its wait: the object is admitted
    // first, and used until the reply is in.
    const Detail::Engagement collecting(*this);
    if (mImpl->pendingAutoconfiguration.Pending())
        mImpl->pendingAutoconfiguration.Collect();
    else
        send<IPv6Requests::StatelessAutoconfiguration>();
}

void IPv6Configuration::StatelessAutoconfigurationAsync()
{
    mImpl->pendingAutoconfiguration.StartUnlessPending(
        [this] { return send_async<IPv6Requests::StatelessAutoconfiguration>(); });
}

std::string IPv6Configuration::NeighborDiscovery(const std::string& address)
{
    return send<IPv6Requests::NeighborDiscovery>(address);
}

std::string IPv6Configuration::Resolve(const std::string& address)
{
    return send<IPv6Requests::Resolve>(address);
}

std::string IPv6Configuration::SelectSourceAddressFor(const std::string& destination)
{
    return send<IPv6Requests::SelectSourceAddress>(destination);
}

DHCPv6Protocol* IPv6Configuration::ProtocolDhcpGet()
{
    // The client is made on the port, not on this configuration: the configuration is admitted
    // before the port's request.
    return Detail::HeldOrBuilt(*this, mImpl->dhcp, [this] {
        const Korvanta::RPC::RemoteId id = mImpl->port.send<Korvanta::Communication::DHCPv6::Create>();
        return new DHCPv6Protocol(*this, id);
    });
}

ICMPv6Protocol* IPv6Configuration::ProtocolIcmpGet()
{
    return Detail::LazyChild(mImpl->icmp, *this);
}

MLDProtocol* IPv6Configuration::ProtocolMldGet()
{
    return Detail::LazyChild(mImpl->mld, *this);
}

bool IPv6Configuration::IsValidLayer3Address(const std::string& text)
{
    try {
        return Korvanta::IPv6Address::IsValidAddress(text);
    } catch (const Korvanta::IPv6Address::ParseError&) {
        return false; // the empty text
    }
}

std::string IPv6Configuration::GetIPv6AddressWithoutNetmask(const std::string& text, int& prefixLength)
{
    prefixLength = 64;
    const std::vector<std::string> parts = sIPv6WithNetMaskRegex.getMatches(text, 3);
    if (parts.size() != 3)
        return text;
    prefixLength = static_cast<int>(std::strtol(parts[2].c_str(), nullptr, 10));
    return parts[1];
}

} // namespace API
