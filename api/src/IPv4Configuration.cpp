#include "IPv4Configuration.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include <regex.h>

#include "ChildObject.h"
#include "DHCPv4Protocol.h"
#include "DHCPv4Requests.h"
#include "Engagement.h"
#include "Exception.h"
#include "Future.h"
#include "HeldChild.h"
#include "ICMPProtocol.h"
#include "IGMPProtocol.h"
#include "IPv4Address.h"
#include "IPv4Requests.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "RegexHelper.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace IPv4Requests = Korvanta::Communication::IPv4;

/// An address, a slash and a prefix length: four octets of 0..255 without leading zeros (the
/// single digit 0 aside) and a prefix of 0..32 written with one or two digits.
const RegexHelper sIPv4WithNetMaskRegex(
    "^([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\\.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\\."
    "([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\\.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])"
    "/([0-9]|[0-1][0-9]|2[0-9]|3[0-2])$",
    REG_EXTENDED | REG_ICASE);

namespace {

/// Creates the protocol on the server, for the port, and returns its identifier.
Korvanta::RPC::RemoteId CreateIPv4ConfigurationOnServer(PacketvanePort& port)
{
    return port.send<IPv4Requests::AddIPv4Protocol>();
}

/// Throws PrivateExceptions::BadIPAddress unless the text is an IPv4 address.
void RequireAddress(const std::string& text)
{
    if (!Korvanta::IPv4Address::IsValidAddress(text))
        throw PrivateExceptions::BadIPAddress(text);
}

/// The dotted netmask of `prefix` leading ones (0..32), computed in 64 bits so that neither end
/// of the range shifts by the full width.
std::string NetmaskOfPrefix(long prefix)
{
    const uint64_t mask = (uint64_t{0xFFFFFFFF} << (32 - prefix)) & 0xFFFFFFFF;
    const Korvanta::IPv4Address::Bytes bytes = {static_cast<uint8_t>(mask >> 24), static_cast<uint8_t>(mask >> 16),
                                                static_cast<uint8_t>(mask >> 8), static_cast<uint8_t>(mask)};
    return Korvanta::IPv4Address(bytes).toString();
}

} // namespace

/// The configuration's private state: its port, itself, its ICMP facility, DHCPv4 client and IGMP
/// engine once asked for, and the resolutions started and not yet collected, keyed by the address
/// text as given and the cache flag (released in the reverse order: the pending replies first,
/// unread, then the IGMP engine, the DHCPv4 client and the ICMP facility).
class IPv4Configuration::Impl
{
public:
    using Key = std::pair<std::string, bool>;

    Impl(PacketvanePort& owningPort, IPv4Configuration& self) : port(owningPort), owner(self) {}

    /// The blocking resolution: collects the pending reply of the key, or sends and waits.
    std::string resolve(const std::string& address, bool cached)
    {
        // A reply sent earlier is taken out of the configuration before its wait: the
        // configuration is admitted first, and used until the reply is in.
        const Detail::Engagement resolving(owner);
        RequireAddress(address);
        const auto found = pending.find(Key(address, cached));
        if (found == pending.end())
            return owner.send<IPv4Requests::ResolveIP>(address, cached ? 1 : 0);
        // Taken out before the wait, so that an error or an interrupted wait consumes it too.
        Korvanta::RPC::Future<std::string> reply = std::move(found->second);
        pending.erase(found);
        return reply.get();
    }

    /// The asynchronous start: sends unless the key has a pending reply.
    void resolveAsync(const std::string& address, bool cached)
    {
        RequireAddress(address);
        const Key key(address, cached);
        if (pending.find(key) == pending.end())
            pending.emplace(key, owner.send_async<IPv4Requests::ResolveIP>(address, cached ? 1 : 0));
    }

    PacketvanePort& port;
    IPv4Configuration& owner;
    ChildObject<ICMPProtocol> icmp;
    ChildObject<DHCPv4Protocol> dhcp;
    ChildObject<IGMPProtocol> igmp;
    std::map<Key, Korvanta::RPC::Future<std::string>> pending;
};

IPv4Configuration::IPv4Configuration(PacketvanePort& port)
    : Layer3Configuration(port, "IPv4Configuration"),
      Korvanta::RPC::ClientObject<IPv4Configuration>(port.getClient(), CreateIPv4ConfigurationOnServer(port)),
      mImpl(new Impl(port, *this))
{
}

IPv4Configuration::~IPv4Configuration() = default;

bool IPv4Configuration::Initialize()
{
    RegisterAttribute("IP", &IPv4Configuration::IpGet);
    RegisterAttribute("Gateway", &IPv4Configuration::GatewayGet);
    RegisterAttribute("Netmask", &IPv4Configuration::NetmaskGet);
    return Layer3Configuration::Initialize();
}

bool IPv4Configuration::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::igmp, &Impl::dhcp, &Impl::icmp);
    return Layer3Configuration::Finalize();
}

void IPv4Configuration::IpSet(const std::string& address)
{
    const std::vector<std::string> fields = sIPv4WithNetMaskRegex.getMatches(address, 16);
    if (fields.size() != 6) {
        RequireAddress(address);
        send<IPv4Requests::SetIP>(address);
        return;
    }
    const long prefix = std::strtol(fields[5].c_str(), nullptr, 10);
    send<IPv4Requests::SetIP>(fields[1] + "." + fields[2] + "." + fields[3] + "." + fields[4]);
    send<IPv4Requests::SetNetmask>(NetmaskOfPrefix(prefix));
}

std::string IPv4Configuration::IpGet() const
{
    return send<IPv4Requests::GetIP>();
}

void IPv4Configuration::NetmaskSet(const std::string& netmask)
{
    send<IPv4Requests::SetNetmask>(netmask);
}

std::string IPv4Configuration::NetmaskGet() const
{
    return send<IPv4Requests::GetNetmask>();
}

void IPv4Configuration::GatewaySet(const std::string& gateway)
{
    RequireAddress(gateway);
    send<IPv4Requests::SetGateway>(gateway);
}

std::string IPv4Configuration::GatewayGet() const
{
    return send<IPv4Requests::GetGateway>();
}

std::string IPv4Configuration::Resolve(const std::string& address)
{
    return mImpl->resolve(address, true);
}

void IPv4Configuration::ResolveAsync(const std::string& address)
{
    mImpl->resolveAsync(address, true);
}

std::string IPv4Configuration::ProtocolArp(const std::string& address)
{
    return mImpl->resolve(address, false);
}

void IPv4Configuration::ProtocolArpAsync(const std::string& address)
{
    mImpl->resolveAsync(address, false);
}

void IPv4Configuration::ProtocolGratuitousArpRequest()
{
    send<IPv4Requests::SendGratuitousARPRequest>();
}

void IPv4Configuration::ProtocolGratuitousArpReply()
{
    send<IPv4Requests::SendGratuitousARPReply>();
}

DHCPv4Protocol* IPv4Configuration::ProtocolDhcpGet()
{
    // The client is made on the port, not on this configuration: the configuration is admitted
    // before the port's request.
    return Detail::HeldOrBuilt(*this, mImpl->dhcp, [this] {
        const Korvanta::RPC::RemoteId id = mImpl->port.send<Korvanta::Communication::DHCPv4::Create>();
        return new DHCPv4Protocol(*this, id);
    });
}

ICMPProtocol* IPv4Configuration::ProtocolIcmpGet()
{
    return Detail::LazyChild(mImpl->icmp, *this);
}

IGMPProtocol* IPv4Configuration::ProtocolIgmpGet()
{
    return Detail::LazyChild(mImpl->igmp, *this);
}

PacketvanePort* IPv4Configuration::GetPacketvanePort()
{
    return &PortGet();
}

const PacketvanePort* IPv4Configuration::GetPacketvanePort() const
{
    return &PortGet();
}

PacketvaneServer* IPv4Configuration::ServerGet() const
{
    return PortGet().ServerGet();
}

bool IPv4Configuration::IsValidLayer3Address(const std::string& text)
{
    return Korvanta::IPv4Address::IsValidAddress(text);
}

} // namespace API
