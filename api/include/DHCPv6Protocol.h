#pragma once

#include <memory>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"
#include "RetransmissionConversions.h"

namespace API {

class DHCPv6SessionInfo;
class IPv6Configuration;

/// The DHCPv6 client a traffic server runs for a port: starts the exchange (blocking, or started
/// first and collected by the next blocking start), releases the address, and reads and writes the
/// client's settings, which only the server keeps (every getter and setter is one request; values
/// go unchecked). Made by its IPv6 configuration's ProtocolDhcpGet; no request removes it from the
/// server. Used from one thread at a time.
class DHCPv6Protocol : public AbstractObject,
                       public Korvanta::RPC::ClientObject<DHCPv6Protocol>,
                       public proxy::Proxiable<DHCPv6Protocol>
{
public:
    class Impl;

    /// The handle of the client the server made with that identifier, on the connection of the
    /// configuration's port. Sends nothing; throws only std::bad_alloc.
    DHCPv6Protocol(IPv6Configuration& configuration, const Korvanta::RPC::RemoteId& id);
    /// Releases what Finalize() did not. Sends nothing; does not throw.
    ~DHCPv6Protocol() override;

    /// Registers "RetransmissionPolicy" and the four retransmission parameters of each message
    /// ("SolicitInitialTimeout" ... "InformMaxDuration"), 21 attributes that each ask the server
    /// whenever they are read. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the session information; a pending start is dropped unread with the destructor.
    /// Sends nothing; does not block or throw.
    bool Finalize() override;

    /// Runs the exchange ("DHCPv6.Perform"), or collects the outcome of a pending PerformAsync
    /// instead of sending. Blocks without a time limit of its own. Throws the errors of the
    /// request it waits for (DHCPFailed when the exchange failed); a pending start is consumed
    /// either way.
    void Perform();
    /// Starts Perform without waiting; does nothing while a start is pending, so that no outcome
    /// is dropped unread. Does not block; throws only the errors of handing the request over.
    void PerformAsync();
    /// Releases the address ("DHCPv6.Release"); a pending start stays pending. Blocks; throws the
    /// server's errors.
    void Release();
    /// Whether the server releases the address when the port goes ("DHCPv6.GetReleaseEnabled",
    /// "DHCPv6.SetReleaseEnabled"). Block; throw the server's errors.
    void ReleaseEnable(bool enable);
    bool ReleaseIsEnabled() const;

    /// The policy ("DHCPv6.GetRetransmissionPolicy"; a number the library does not know reads as
    /// Unknown). Blocks; throws the server's errors.
    RetransmissionPolicy RetransmissionPolicyGet() const;
    /// Sets RfcSuggested or FixedTiming ("DHCPv6.SetRetransmissionPolicy"). Blocks. Throws
    /// PrivateExceptions::InvalidArgumentException "Unknown policy cannot be set" for Unknown and
    /// "Unknown policy!" for a value outside the enumeration (nothing sent), and the server's errors.
    void RetransmissionPolicySet(RetransmissionPolicy policy);

    /// The Solicit message: its first and largest timeout (ns), its number of retransmissions and the
    /// longest time (ns) it is retransmitted ("DHCPv6.SetSolicitInitialTimeout" ... "DHCPv6.GetSolicitMaxDuration").
    /// Block; throw the server's errors.
    void SolicitInitialTimeoutSet(long long value);
    long long SolicitInitialTimeoutGet() const;
    void SolicitMaxTimeoutSet(long long value);
    long long SolicitMaxTimeoutGet() const;
    void SolicitMaxRetriesSet(int value);
    int SolicitMaxRetriesGet() const;
    void SolicitMaxDurationSet(long long value);
    long long SolicitMaxDurationGet() const;
    /// The Request message: its first and largest timeout (ns), its number of retransmissions and the
    /// longest time (ns) it is retransmitted ("DHCPv6.SetRequestInitialTimeout" ... "DHCPv6.GetRequestMaxDuration").
    /// Block; throw the server's errors.
    void RequestInitialTimeoutSet(long long value);
    long long RequestInitialTimeoutGet() const;
    void RequestMaxTimeoutSet(long long value);
    long long RequestMaxTimeoutGet() const;
    void RequestMaxRetriesSet(int value);
    int RequestMaxRetriesGet() const;
    void RequestMaxDurationSet(long long value);
    long long RequestMaxDurationGet() const;
    /// The Confirm message: its first and largest timeout (ns), its number of retransmissions and the
    /// longest time (ns) it is retransmitted ("DHCPv6.SetConfirmInitialTimeout" ... "DHCPv6.GetConfirmMaxDuration").
    /// Block; throw the server's errors.
    void ConfirmInitialTimeoutSet(long long value);
    long long ConfirmInitialTimeoutGet() const;
    void ConfirmMaxTimeoutSet(long long value);
    long long ConfirmMaxTimeoutGet() const;
    void ConfirmMaxRetriesSet(int value);
    int ConfirmMaxRetriesGet() const;
    void ConfirmMaxDurationSet(long long value);
    long long ConfirmMaxDurationGet() const;
    /// The Renew message: its first and largest timeout (ns), its number of retransmissions and the
    /// longest time (ns) it is retransmitted ("DHCPv6.SetRenewInitialTimeout" ... "DHCPv6.GetRenewMaxDuration").
    /// Block; throw the server's errors.
    void RenewInitialTimeoutSet(long long value);
    long long RenewInitialTimeoutGet() const;
    void RenewMaxTimeoutSet(long long value);
    long long RenewMaxTimeoutGet() const;
    void RenewMaxRetriesSet(int value);
    int RenewMaxRetriesGet() const;
    void RenewMaxDurationSet(long long value);
    long long RenewMaxDurationGet() const;
    /// The Inform message: its first and largest timeout (ns), its number of retransmissions and the
    /// longest time (ns) it is retransmitted ("DHCPv6.SetInformInitialTimeout" ... "DHCPv6.GetInformMaxDuration").
    /// Block; throw the server's errors.
    void InformInitialTimeoutSet(long long value);
    long long InformInitialTimeoutGet() const;
    void InformMaxTimeoutSet(long long value);
    long long InformMaxTimeoutGet() const;
    void InformMaxRetriesSet(int value);
    int InformMaxRetriesGet() const;
    void InformMaxDurationSet(long long value);
    long long InformMaxDurationGet() const;

    /// The session information, made (and read once) on the first call and returned unchanged
    /// by later calls, which send nothing (this client keeps ownership). Blocks on the first call;
    /// throws the errors of its creation, and the next call tries again.
    DHCPv6SessionInfo* DHCPv6SessionInfoGet();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
