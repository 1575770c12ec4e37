#pragma once

#include <memory>
#include <string>

#include "ClientObject.h"
#include "Layer3Configuration.h"
#include "Proxy.h"

namespace API {

class DHCPv4Protocol;
class ICMPProtocol;
class IGMPProtocol;
class PacketvanePort;
class PacketvaneServer;

/// The IPv4 layer 3 of a port: the handle of the IPv4 protocol the traffic server keeps for the
/// port. It keeps no copy of any setting (every read asks the server, every write is checked
/// there); its own state is the resolutions started asynchronously and not yet collected. Made
/// by the port's Layer3IPv4Set. Used from one thread at a time.
class IPv4Configuration : public Layer3Configuration,
                          public Korvanta::RPC::ClientObject<IPv4Configuration>,
                          public proxy::Proxiable<IPv4Configuration>
{
public:
    class Impl;

    /// Creates the protocol on the server ("IPv4.AddIPv4Protocol" with the port's identifier, on
    /// the port's connection). Blocks on the server; throws its remote and connection errors, and
    /// no configuration comes into being then.
    explicit IPv4Configuration(PacketvanePort& port);
    /// Releases what Finalize() did not. Sends nothing; does not throw.
    ~IPv4Configuration() override;

    /// Registers the attributes "IP", "Gateway" and "Netmask" (each asks the server whenever it is
    /// read). Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the IGMP engine, the DHCPv4 client and the ICMP facility (their own finalisations
    /// destroy what they have on the server); the pending resolutions are dropped unread with the
    /// destructor. Sends nothing for the protocol itself (it goes with the port on the server);
    /// blocks while the children are destroyed; does not throw.
    bool Finalize() override;

    /// Sets the address. "a.b.c.d/p" (each number without leading zeros, p from 0 to 32, written
    /// with at most two digits) sends "IPv4.SetIP" with "a.b.c.d" and then, once accepted,
    /// "IPv4.SetNetmask" with the netmask of p leading ones; any other text must be a plain
    /// address and goes unchanged with "IPv4.SetIP" alone. Blocks on the server. Throws
    /// PrivateExceptions::BadIPAddress for a text that is neither (nothing sent), and the
    /// server's remote and connection errors.
    void IpSet(const std::string& address);
    /// The address the server holds ("IPv4.GetIP"). Blocks; throws the server's errors.
    std::string IpGet() const;
    /// Sends the text unchanged, unchecked ("IPv4.SetNetmask"). Blocks; throws the server's errors.
    void NetmaskSet(const std::string& netmask);
    /// The netmask the server holds ("IPv4.GetNetmask"). Blocks; throws the server's errors.
    std::string NetmaskGet() const;
    /// Sends a valid address with "IPv4.SetGateway". Blocks. Throws PrivateExceptions::BadIPAddress
    /// for an invalid text (nothing sent), and the server's errors.
    void GatewaySet(const std::string& gateway);
    /// The gateway text the server gives ("IPv4.GetGateway"), unchanged. Blocks; throws the
    /// server's errors.
    std::string GatewayGet() const;

    /// The MAC address of an IPv4 address, from the server's ARP cache where it has one
    /// ("IPv4.ResolveIP" with the flag 1). Collects the reply of a ResolveAsync for the same text
    /// instead of sending, if one is pending. Blocks without a time limit of its own. Throws
    /// PrivateExceptions::BadIPAddress for an invalid text (nothing sent, nothing collected) and
    /// the errors of the request it waits for (AddressResolutionFailed when nobody answers); the
    /// pending reply is consumed either way.
    std::string Resolve(const std::string& address);
    /// Starts Resolve without waiting; nothing is sent when one is pending for the same text.
    /// Does not block. Throws PrivateExceptions::BadIPAddress for an invalid text (nothing kept).
    void ResolveAsync(const std::string& address);
    /// As Resolve, but the server sends an ARP request now (the flag 0); collects only a pending
    /// ProtocolArpAsync of the same text.
    std::string ProtocolArp(const std::string& address);
    /// As ResolveAsync, for ProtocolArp.
    void ProtocolArpAsync(const std::string& address);
    /// Makes the server send a gratuitous ARP request ("IPv4.SendGratuitousARPRequest"), or reply
    /// ("IPv4.SendGratuitousARPReply"). Block; throw the server's errors.
    void ProtocolGratuitousArpRequest();
    void ProtocolGratuitousArpReply();

    /// The port's DHCPv4 client, made on the first call ("DHCPv4.Create" with the port's identifier,
    /// on the port's connection) and returned unchanged by later calls, which send nothing (the
    /// configuration keeps ownership). Blocks on the first call; throws ReentrantCall when the
    /// first call is refused (nothing is sent then) and the errors of the creation, and the next
    /// call tries again.
    DHCPv4Protocol* ProtocolDhcpGet();

    /// The ICMP echo facility of the configuration, made on the first call (it sends nothing) and
    /// returned unchanged by later calls (the configuration keeps ownership). Does not block; may
    /// throw std::bad_alloc.
    ICMPProtocol* ProtocolIcmpGet();
    /// The IGMP engine of the configuration, made on the first call ("IGMP.Create" with this
    /// configuration's identifier) and returned unchanged by later calls, which send nothing (the
    /// configuration keeps ownership). Blocks on the first call; throws the errors of the creation,
    /// and the next call tries again.
    IGMPProtocol* ProtocolIgmpGet();

    /// The port given at construction. Sends nothing; does not throw.
    PacketvanePort* GetPacketvanePort();
    const PacketvanePort* GetPacketvanePort() const;
    /// The port's server. Sends nothing; does not throw.
    PacketvaneServer* ServerGet() const;

    /// Whether the whole text is an IPv4 address (four decimal numbers 0..255 joined by dots); an
    /// IPv6 text is not. Does not block or throw.
    static bool IsValidLayer3Address(const std::string& text);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
