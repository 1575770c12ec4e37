#pragma once

#include <memory>
#include <string>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

class PacketvanePort;

/// A TCP port mapping: programs on the tester's own host connect to a local TCP port (on the
/// loopback address 127.0.0.1 only, so the host does not become a relay for others), and every
/// accepted connection is relayed through a TCP socket that the traffic server's port opens to the
/// remote address and port. A connection holds at most a few MiB that the server has not taken
/// yet; beyond that the local program's sends wait, as they would on a slow peer. Its sockets are
/// not inherited by programs the script starts. While started, one thread of its own accepts and
/// relays. Made and owned by the port (PacketvanePort::TunnelTcpAdd); it has no object on the
/// server. Used from the interpreter's threads, one call at a time.
class TCPTunnel : public AbstractObject, public proxy::Proxiable<TCPTunnel>
{
public:
    class Impl;

    /// A stopped mapping without settings. Sends nothing; may throw std::bad_alloc.
    explicit TCPTunnel(PacketvanePort& port);
    /// Stops the mapping if it runs (bounded, see Stop()), whatever call waits meanwhile: the
    /// connections' server-side sockets are still destroyed. Does not throw.
    ~TCPTunnel() override;

    /// Registers "LocalPort", "RemotePort", "RemoteAddress" and "Status". Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Stops the mapping (see Stop()), then drops the settings. Does not throw.
    bool Finalize() override;
    /// Nothing to refresh. Does not throw.
    void RefreshImpl() override;

    /// Store the local listening port, the port the server's port connects to, and the remote
    /// address (unchecked; Start() and the server decide). Do not block. Throw ReentrantCall when
    /// refused (see AbstractObject; nothing changes then) and
    /// PrivateExceptions::ConfigAttemptedDuringRun ("AlreadyStarted") while started.
    void LocalPortSet(int port);
    void RemotePortSet(int port);
    void RemoteAddressSet(const std::string& address);

    /// Listens on 127.0.0.1 at the local port and starts the thread. Blocks while binding. Throws
    /// ReentrantCall when refused (see AbstractObject; nothing starts then),
    /// PrivateExceptions::ConfigAttemptedDuringRun ("AlreadyStarted") while started,
    /// PrivateExceptions::IncompleteConfig naming the first missing setting ("LocalPort",
    /// "RemotePort", "RemoteAddress"), PrivateExceptions::InvalidArgumentException for a local port
    /// outside 0 to 65535, PrivateExceptions::SystemError with the socket layer's text when the
    /// port cannot be bound, and TechnicalError otherwise; the mapping stays stopped then.
    void Start();
    /// Stops the thread and closes the listening socket and every relayed connection (each
    /// server-side socket destroyed without waiting; once the stop is admitted, no wait refuses
    /// those). Blocks at most about two seconds; nothing when stopped. Throws ReentrantCall when
    /// refused (see AbstractObject; the mapping keeps running and nothing is sent then).
    void Stop();
    /// True while started. Does not block; does not throw.
    bool IsStarted() const noexcept;

    /// The owning port. Does not block; does not throw.
    PacketvanePort* PortGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
