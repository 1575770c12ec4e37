#pragma once

#include <memory>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class CHAPProtocol;
class IPv4CPProtocol;
class IPv6CPProtocol;
class PacketvanePort;
class PAPProtocol;
class PPPoEClient;

/// The PPP session that the server runs on top of one PPPoE client, made by the client, and owner
/// of the session's authentication (PAP, CHAP) and network-control (IPCP, IPv6CP) objects, which
/// address the session. Protocol objects are only ever added; they go with the session. Used from
/// one thread at a time.
class PPPProtocol : public AbstractObject,
                    public Korvanta::RPC::ClientObject<PPPProtocol>,
                    public proxy::Proxiable<PPPProtocol>
{
public:
    class Impl;

    /// Creates the session on the server ("PPP.CreateOnTopOfPPPoE" for the client) and keeps the
    /// identifier it returns. Blocks on the server; throws its remote and connection errors.
    explicit PPPProtocol(PPPoEClient& client);
    /// Releases what Finalize() did not; sends nothing. Does not throw.
    ~PPPProtocol() override;

    /// Does nothing of its own. Does not block or throw.
    bool Initialize() override;
    /// Drops the protocol objects (IPv6CP, IPCP, CHAP, then PAP, each kind from the last added to
    /// the first); sends nothing. Does not throw.
    bool Finalize() override;

    /// The port under the PPPoE client. Do not block or throw.
    PacketvanePort& PortGet();
    const PacketvanePort& PortGet() const;

    /// Add a protocol object of the kind to the session and return it (the session keeps
    /// ownership). Send nothing; throw only std::bad_alloc.
    PAPProtocol* AuthProtocolPapAdd();
    CHAPProtocol* AuthProtocolChapAdd();
    IPv4CPProtocol* NcpIpcpAdd();
    IPv6CPProtocol* NcpIpv6cpAdd();

    /// The protocol objects of the kind in the order they were added. Do not block; throw only
    /// std::bad_alloc.
    std::vector<PAPProtocol*> AuthProtocolPapGet();
    std::vector<CHAPProtocol*> AuthProtocolChapGet();
    std::vector<IPv4CPProtocol*> NcpIpcpGet();
    std::vector<IPv6CPProtocol*> NcpIpv6cpGet();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
