#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ClientObject.h"
#include "Layer3Configuration.h"
#include "Proxy.h"

namespace API {

class DHCPv6Protocol;
class ICMPv6Protocol;
class MLDProtocol;
class PacketvanePort;

/// The IPv6 layer 3 of a port: the handle of the IPv6 protocol the traffic server keeps for the
/// port. It keeps no copy of any server state (every reading is one request); its own state is
/// an autoconfiguration started asynchronously and not yet collected. Addresses are texts passed
/// through unchanged, except for the gateway check and the prefix split of IpManualAdd. Made by
/// the port's Layer3IPv6Set. Used from one thread at a time.
class IPv6Configuration : public Layer3Configuration,
                          public Korvanta::RPC::ClientObject<IPv6Configuration>,
                          public proxy::Proxiable<IPv6Configuration>
{
public:
    class Impl;

    /// Creates the protocol on the server ("IPv6.AddIPv6Protocol" with the port's identifier, on
    /// the port's connection). Blocks on the server; throws its remote and connection errors, and
    /// no configuration comes into being then.
    explicit IPv6Configuration(PacketvanePort& port);
    /// Releases what Finalize() did not. Sends nothing; does not throw.
    ~IPv6Configuration() override;

    /// Registers "LinkLocalIP", "ManualIP", "StatelessIP", "DHCPIP", "ManualGateway" and
    /// "AdvertisedGateways" (each asks the server whenever it is read). Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Releases the MLD engine, the DHCPv6 client and the ICMPv6 facility (their own
    /// finalisations destroy what they have on the server); a pending autoconfiguration is
    /// dropped unread with the destructor. Sends nothing for the protocol itself; blocks while the
    /// children are destroyed; does not throw.
    bool Finalize() override;

    /// The link-local address ("IPv6.GetLinkLocalIP"). Blocks; throws the server's errors.
    std::string IpLinkLocalGet() const;
    /// The manual, autoconfigured and DHCPv6 addresses, each followed by "/<prefix length>"
    /// ("IPv6.GetManualIPs", "IPv6.GetStatelessIPs", "IPv6.GetDHCPIPs"). Block; throw the
    /// server's errors.
    std::vector<std::string> IpManualGet() const;
    std::vector<std::string> IpStatelessGet() const;
    std::vector<std::string> IpDhcpGet() const;
    /// Adds a manual address ("IPv6.AddManualIP" with the address part and the prefix length of
    /// GetIPv6AddressWithoutNetmask; nothing checked here). Blocks; throws the server's errors.
    void IpManualAdd(const std::string& address);
    /// Removes a manual address, the text sent unchanged ("IPv6.RemoveManualIP"). Blocks; throws
    /// the server's errors.
    void IpManualRemove(const std::string& address);
    /// Removes every manual address ("IPv6.ClearManualIPs"). Blocks; throws the server's errors.
    void IpManualClear();

    /// The manual gateway ("IPv6.GetGateway"); an empty answer reads as the all-zero address in
    /// full notation. Blocks; throws the server's errors.
    std::string GatewayManualGet() const;
    /// The same as GatewayManualGet.
    std::string GatewayGet() const;
    /// Sends a valid IPv6 address unchanged with "IPv6.SetGateway". Blocks. Throws
    /// PrivateExceptions::BadIPAddress for any other text (nothing sent), and the server's errors.
    void GatewayManualSet(const std::string& gateway);
    /// The same as GatewayManualSet.
    void GatewaySet(const std::string& gateway);
    /// The routers the port has learned ("IPv6.GetRouters"). Blocks; throws the server's errors.
    std::vector<std::string> GatewayAdvertisedGet() const;

    /// Runs stateless autoconfiguration ("IPv6.StatelessAutoconfiguration"), or collects the reply
    /// of a pending StatelessAutoconfigurationAsync instead of sending. Blocks without a time
    /// limit of its own. Throws the errors of the request it waits for; a pending reply is
    /// consumed either way.
    void StatelessAutoconfiguration();
    /// Starts StatelessAutoconfiguration without waiting; nothing is sent while one is pending.
    /// Does not block; reports no server error.
    void StatelessAutoconfigurationAsync();

    /// The MAC address of a neighbour by a fresh discovery ("IPv6.NeighborDiscovery"), or from the
    /// neighbour cache first ("IPv6.Resolve"); the text is sent unchanged. Block; throw the
    /// server's errors (AddressResolutionFailed when nobody answers).
    std::string NeighborDiscovery(const std::string& address);
    std::string Resolve(const std::string& address);
    /// The source address for a destination ("IPv6.SelectSourceAddress", the text unchanged).
    /// Blocks; throws the server's errors.
    std::string SelectSourceAddressFor(const std::string& destination);

    /// The port's DHCPv6 client, made on the first call ("DHCPv6.Create" with the port's identifier,
    /// on the port's connection) and returned unchanged by later calls, which send nothing (the
    /// configuration keeps ownership). Blocks on the first call; throws ReentrantCall when the
    /// first call is refused (nothing is sent then) and the errors of the creation, and the next
    /// call tries again.
    DHCPv6Protocol* ProtocolDhcpGet();

    /// The ICMPv6 echo facility of the configuration, made on the first call (it sends nothing) and
    /// returned unchanged by later calls (the configuration keeps ownership). Does not block; may
    /// throw std::bad_alloc.
    ICMPv6Protocol* ProtocolIcmpGet();
    /// The MLD engine of the configuration, made on the first call ("MLD.Create" with this
    /// configuration's identifier) and returned unchanged by later calls, which send nothing (the
    /// configuration keeps ownership). Blocks on the first call; throws the errors of the creation,
    /// and the next call tries again.
    MLDProtocol* ProtocolMldGet();

    /// Whether the text is an IPv6 address; IPv4 text is not. Does not block or throw.
    static bool IsValidLayer3Address(const std::string& text);
    /// The address part of "<address>/<one to three digits>" (hexadecimal digits and colons only)
    /// with its prefix length; any other text whole, with the prefix length 64. Does not block;
    /// throws only std::bad_alloc.
    static std::string GetIPv6AddressWithoutNetmask(const std::string& text, int& prefixLength);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
