#pragma once

#include <memory>
#include <vector>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

class ICMPEchoSession;
class IPv4Configuration;
class PacketvanePort;
class PacketvaneServer;

/// The ICMP echo (ping) facility of a port's IPv4 layer: it has no object of its own on the
/// server, hands out echo sessions and owns them. Made by IPv4Configuration::ProtocolIcmpGet().
/// Used from one thread at a time.
class ICMPProtocol : public AbstractObject, public proxy::Proxiable<ICMPProtocol>
{
public:
    class Impl;

    /// Sends nothing. Does not block; may throw std::bad_alloc.
    explicit ICMPProtocol(IPv4Configuration& configuration);
    /// Releases what Finalize() did not. Does not throw.
    ~ICMPProtocol() override;

    /// Nothing of its own. Does not block; does not throw.
    bool Initialize() override;
    /// Releases the sessions, the one added last first (each destroyed on the server without
    /// waiting). Does not throw.
    bool Finalize() override;

    /// A new echo session with the next identifier of the process-wide 16-bit counter (started
    /// from rand() on first use, then counting up by one and wrapping; used up even when the
    /// creation fails): "ICMPv4.CreateSession" on the port, then the session's default settings.
    /// Blocks on the server; throws ReentrantCall when refused (nothing is sent then) and its
    /// remote and connection errors (no session is kept then).
    ICMPEchoSession* SessionAdd();
    /// The same with the caller's identifier, unchecked; the counter is not touched.
    ICMPEchoSession* SessionAdd(int identifier);
    /// Removes the session, which destroys it on the server without waiting; a session that is
    /// not this protocol's is ignored. Does not throw.
    void SessionDestroy(ICMPEchoSession& session);
    /// The sessions in creation order (the protocol keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    std::vector<ICMPEchoSession*> SessionGet();

    /// The port and the server of the configuration. Do not block; do not throw.
    PacketvanePort* PortGet();
    PacketvaneServer* ServerGet();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
