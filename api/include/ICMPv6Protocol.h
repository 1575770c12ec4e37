#pragma once

#include <memory>
#include <vector>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

class ICMPv6EchoSession;
class IPv6Configuration;
class PacketvanePort;

/// The ICMPv6 echo (ping) facility of a port's IPv6 layer: it has no object of its own on the
/// server, hands out echo sessions and owns them. Made by IPv6Configuration::ProtocolIcmpGet().
/// Used from one thread at a time.
class ICMPv6Protocol : public AbstractObject, public proxy::Proxiable<ICMPv6Protocol>
{
public:
    class Impl;

    /// Sends nothing. Does not block; may throw std::bad_alloc.
    explicit ICMPv6Protocol(IPv6Configuration& configuration);
    /// Releases what Finalize() did not. Does not throw.
    ~ICMPv6Protocol() override;

    /// Nothing of its own. Does not block; does not throw.
    bool Initialize() override;
    /// Releases the sessions, the one added last first (each destroyed on the server, waiting
    /// for the answer; refusals are logged). Blocks on the server; does not throw.
    bool Finalize() override;

    /// The sessions in creation order (the protocol keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    virtual std::vector<ICMPv6EchoSession*> SessionGet();

    /// A new echo session with the next identifier of the process-wide 16-bit counter of ICMPv6
    /// (started from rand() on first use, counting up by one and wrapping; used up even when the
    /// creation fails): "ICMPv6.CreateSession" on the port, then the session's default settings.
    /// Blocks on the server; throws its remote and connection errors (no session is kept then).
    ICMPv6EchoSession* SessionAdd();
    /// The same with the caller's identifier, unchecked; the counter is not touched.
    ICMPv6EchoSession* SessionAdd(int identifier);
    /// Removes the session, which destroys it on the server; a session that is not this
    /// protocol's is ignored. Blocks on the server; does not throw (a refused destruction is
    /// logged and the session is removed all the same).
    void SessionDestroy(ICMPv6EchoSession& session);

    /// The port of the configuration. Does not block; does not throw.
    PacketvanePort* PortGet();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
