#pragma once

#include <cstdint>
#include <memory>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"
#include "RetransmissionConversions.h"

namespace API {

class DHCPv4SessionInfo;
class IPv4Configuration;

/// The DHCPv4 client a traffic server runs for a port: starts the exchange (blocking, or started
/// first and collected by the next blocking start), releases the lease, and reads and writes the
/// client's settings, which only the server keeps (every getter and setter is one request; values
/// go unchecked). Made by its IPv4 configuration's ProtocolDhcpGet; no request removes it from the
/// server. Used from one thread at a time.
class DHCPv4Protocol : public AbstractObject,
                       public Korvanta::RPC::ClientObject<DHCPv4Protocol>,
                       public proxy::Proxiable<DHCPv4Protocol>
{
public:
    class Impl;

    /// The handle of the client the server made with that identifier, on the connection of the
    /// configuration's port. Sends nothing; throws only std::bad_alloc.
    DHCPv4Protocol(IPv4Configuration& configuration, const Korvanta::RPC::RemoteId& id);
    /// Releases what Finalize() did not. Sends nothing; does not throw.
    ~DHCPv4Protocol() override;

    /// Registers "RetransmissionPolicy", "InitialDiscoverTimeout", "MaximumDiscoverRetries",
    /// "InitialRequestTimeout", "MaximumRequestRetries", "BroadcastFlag.Enabled" and
    /// "Release.Enabled" (each asks the server whenever it is read). Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Releases the session information; a pending start is dropped unread with the destructor.
    /// Sends nothing (no release either); does not block or throw.
    bool Finalize() override;

    /// Runs the exchange ("DHCPv4.Perform"), or collects the outcome of a pending PerformAsync
    /// instead of sending. Blocks without a time limit of its own. Throws the errors of the
    /// request it waits for (DHCPFailed when no offer or acknowledgement came); a pending start
    /// is consumed either way.
    void Perform();
    /// Starts Perform without waiting; does nothing while a start is pending. Does not block;
    /// throws only the errors of handing the request to the connection.
    void PerformAsync();
    /// Releases the lease ("DHCPv4.Release"). Blocks; throws the server's errors.
    void Release();

    /// The policy ("DHCPv4.GetRetransmissionPolicy"; a number the library does not know reads as
    /// Unknown). Blocks; throws the server's errors.
    RetransmissionPolicy RetransmissionPolicyGet() const;
    /// Sets RfcSuggested or FixedTiming ("DHCPv4.SetRetransmissionPolicy"). Blocks. Throws
    /// PrivateExceptions::InvalidArgumentException "Unknown policy cannot be set" for Unknown and
    /// "Unknown policy!" for a value outside the enumeration (nothing sent), and the server's errors.
    void RetransmissionPolicySet(RetransmissionPolicy policy);

    /// The broadcast flag ("DHCPv4.GetBroadcastFlag"); true without a request on a server that
    /// lacks the command, which always broadcasts. Blocks; throws the server's errors.
    bool BroadcastFlagIsEnabled() const;
    /// Sets the broadcast flag ("DHCPv4.SetBroadcastFlag"). Blocks. Throws UnsupportedFeature on a
    /// server that lacks the command (nothing sent), and the server's errors.
    void BroadcastFlagEnable(bool enable);
    /// Whether the server releases the lease when the port goes ("DHCPv4.GetReleaseEnabled",
    /// "DHCPv4.SetReleaseEnabled"). Block; throw the server's errors.
    bool ReleaseIsEnabled() const;
    void ReleaseEnable(bool enable);

    /// The first timeout (ns) and the number of retransmissions of the discover stage
    /// ("DHCPv4.GetInitialDiscoverTimeout", "DHCPv4.GetMaximumDiscoverRetries" and their Set
    /// twins). Block; throw the server's errors.
    long long DiscoverInitialTimeoutGet() const;
    void DiscoverInitialTimeoutSet(long long timeout);
    int DiscoverMaxRetriesGet() const;
    void DiscoverMaxRetriesSet(int retries);
    /// The same for the request stage ("DHCPv4.GetInitialRequestTimeout",
    /// "DHCPv4.GetMaximumRequestRetries" and their Set twins).
    long long RequestInitialTimeoutGet() const;
    void RequestInitialTimeoutSet(long long timeout);
    int RequestMaxRetriesGet() const;
    void RequestMaxRetriesSet(int retries);

    /// The session information, made (and read once) on the first call and returned unchanged
    /// by later calls, which send nothing (this client keeps ownership). Blocks on the first call;
    /// throws the errors of its creation, and the next call tries again.
    DHCPv4SessionInfo* DHCPv4SessionInfoGet();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
