#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"
#include "TCPEnums.h"

namespace API {

class PacketvanePort;

/// A telnet client that runs on a traffic server's port: the server opens the TCP connection to
/// the remote address and port; this object configures it, forwards the script's text, fetches
/// the text that came back, and reads the connection state and the byte counters. The address
/// family (IPv4 or IPv6) is the port's layer 3 when the client is made. Made and owned by the
/// port (PacketvanePort::ProtocolTelnetClientAdd). Used from the interpreter's threads, one call
/// at a time.
class TelnetClient : public AbstractObject,
                     public Korvanta::RPC::ClientObject<TelnetClient>,
                     public proxy::Proxiable<TelnetClient>
{
public:
    class Impl;

    /// Reads the port's layer 3, then "Telnet.Client.Create" with the port's identifier. Blocks
    /// on the server. Throws PrivateExceptions::Layer3NotSet (nothing sent) for a port without a
    /// layer 3, and the server's errors.
    explicit TelnetClient(PacketvanePort& port);
    /// Sends nothing; does not throw.
    ~TelnetClient() override;

    /// Registers "RemoteAddress", "RemotePort", "LocalPort", "RxBytes" and "TxBytes". Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Destroys the client on the server ("Telnet.Client.Destroy", not waited for). Does not throw.
    bool Finalize() override;
    /// Reads the byte counters ("Telnet.Client.GetByteCounters"). Blocks; throws the server's
    /// errors and std::out_of_range for a reply of fewer than two numbers (the counts stay).
    void RefreshImpl() override;

    /// Sets the remote address, checked for the client's family first. Blocks; throws
    /// PrivateExceptions::BadIPv4Address or BadIPv6Address (nothing sent), and the server's errors
    /// (the cached address stays).
    void RemoteAddressSet(const std::string& address);
    /// The address the server last accepted or reported: asked while the cache is empty, then
    /// cached. Blocks while asking; throws the server's errors.
    std::string RemoteAddressGet() const;
    /// Set the remote and the local TCP port (1 or more). Block; throw
    /// PrivateExceptions::InvalidConfig for a port below 1 (nothing sent), and the server's errors.
    void RemotePortSet(int port);
    void LocalPortSet(int port);
    /// The ports: asked once, then cached. Block while asking; throw the server's errors.
    int RemotePortGet() const;
    int LocalPortGet() const;

    /// Opens the connection ("Telnet.Client.Open"). Blocks; throws the server's errors.
    void Open();
    /// Sends the text unchanged ("Telnet.Client.Send"). Blocks; throws the server's errors.
    void Send(const std::string& text);
    /// The text received since the last call ("Telnet.Client.Receive"). Blocks; throws the
    /// server's errors.
    std::string Receive() const;
    /// Closes the connection ("Telnet.Client.Close", not waited for). Does not block; throws
    /// ReentrantCall when refused (nothing is sent then).
    void Close();
    /// The connection's state as the server reports it, without a range check. Blocks; throws the
    /// server's errors.
    TCPConnectionState ConnectionStateGet() const;

    /// The byte counts of the last refresh (0 before the first). Do not block; do not throw.
    int64_t RxBytesGet() const;
    int64_t TxBytesGet() const;

    /// The owning port. Does not block; does not throw.
    PacketvanePort* PortGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
