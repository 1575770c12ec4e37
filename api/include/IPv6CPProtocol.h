#pragma once

#include <memory>
#include <string>

#include "PPPNetworkControlProtocol.h"
#include "Proxy.h"

namespace API {

class PPPProtocol;

/// IPv6CP of a PPP session: opens and closes it and reads the session's interface identifiers
/// from the server, which keeps them; they travel as text, unchecked. Made by the session's
/// NcpIpv6cpAdd; several such objects of one session are interchangeable. Used from one thread at
/// a time.
class IPv6CPProtocol : public PPPNetworkControlProtocol, public proxy::Proxiable<IPv6CPProtocol>
{
public:
    class Impl;

    /// Sends nothing; throws only std::bad_alloc.
    explicit IPv6CPProtocol(PPPProtocol& session);
    ~IPv6CPProtocol() override;

    /// Registers the attributes "InterfaceIdentifier" and "InterfaceIdentifierRemote" (each asked
    /// from the server on every read). Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing (IPv6CP stays as it is on the server); does not throw.
    bool Finalize() override;

    /// Each one request to the session, "PPP.IPv6CP.<Open, Close, GetLocalInterfaceId,
    /// GetRemoteInterfaceId>"; nothing is kept. Block on the server; throw its remote and
    /// connection errors.
    void Open();
    void Close();
    std::string InterfaceIdentifierGet() const;
    std::string InterfaceIdentifierRemoteGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
