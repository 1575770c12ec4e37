#pragma once

#include <memory>
#include <string>

#include "PPPNetworkControlProtocol.h"
#include "Proxy.h"

namespace API {

class PPPProtocol;

/// IPCP of a PPP session: opens and closes it and sets and reads the session's IPv4 addresses on
/// the server, which keeps them; the addresses travel as text, unchecked. Made by the session's
/// NcpIpcpAdd; several such objects of one session are interchangeable. Used from one thread at
/// a time.
class IPv4CPProtocol : public PPPNetworkControlProtocol, public proxy::Proxiable<IPv4CPProtocol>
{
public:
    class Impl;

    /// Sends nothing; throws only std::bad_alloc.
    explicit IPv4CPProtocol(PPPProtocol& session);
    ~IPv4CPProtocol() override;

    /// Registers the attributes "IPAddress" and "RemoteIPAddress" (each asked from the server on
    /// every read). Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing (IPCP stays as it is on the server); does not throw.
    bool Finalize() override;

    /// Each one request to the session, "PPP.IPv4CP.<Open, Close, GetLocalIPAddress,
    /// SetLocalIPAddress, GetRemoteIPAddress, SetLocalIPAddressPeerProvided>"; nothing is kept.
    /// Block on the server; throw its remote and connection errors.
    void Open();
    void Close();
    std::string IpAddressGet() const;
    void IpAddressSet(const std::string& address);
    std::string IpAddressRemoteGet() const;
    void IpAddressPeerProvided();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
