#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class DHCPv4Protocol;

/// The session information of a port's DHCPv4 client: the message counters and last-message
/// times of one reading, kept until the next refresh, and the lease's addresses, lease time,
/// transaction identifier and options, asked for on every call. Made by the client's
/// DHCPv4SessionInfoGet; no request removes it from the server. Used from one thread at a time.
class DHCPv4SessionInfo : public AbstractObject,
                          public Korvanta::RPC::ClientObject<DHCPv4SessionInfo>,
                          public proxy::Proxiable<DHCPv4SessionInfo>
{
public:
    class Impl;

    /// Creates the object on the server ("DHCPv4.SessionInfo.CreateSessionInfo" with the client's
    /// identifier) and takes the first reading ("DHCPv4.SessionInfo.GetCurrentStats"). Blocks on
    /// the server; throws its remote and connection errors, and no object comes into being then.
    explicit DHCPv4SessionInfo(DHCPv4Protocol& client);
    /// Sends nothing; does not throw.
    ~DHCPv4SessionInfo() override;

    /// Registers the counters, the timestamps and the lease values as attributes (the lease
    /// values ask the server whenever they are read). Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;
    /// Takes a new reading ("DHCPv4.SessionInfo.GetCurrentStats") in place of the last one.
    /// Blocks; throws the server's errors, and the last reading stays then.
    void RefreshImpl() override;

    /// The time of the last reading (ns). Sends nothing; does not throw.
    int64_t RefreshTimestampGet() const;
    /// The counters of the last reading: messages received and sent, and the times (ns) of the
    /// last Discover sent, Offer received, Request sent and Ack received. Send nothing. Throw
    /// PrivateExceptions::CounterUnavailable with the counter's name when the reading lacks it.
    int64_t RxGet() const;
    int64_t TxGet() const;
    int64_t DiscoverTimestampLastGet() const;
    int64_t OfferTimestampLastGet() const;
    int64_t RequestTimestampLastGet() const;
    int64_t AckTimestampLastGet() const;

    /// The next-server, relay-agent and DHCP server addresses, as the server gives them
    /// ("DHCPv4.SessionInfo.GetSiAddr", "GetGiAddr", "GetDHCPServerAddr"). Block; throw the
    /// server's errors.
    std::string SiAddrGet() const;
    std::string GiAddrGet() const;
    std::string DHCPServerAddrGet() const;
    /// The lease time in ns ("DHCPv4.SessionInfo.GetLeaseTime"). Blocks; throws the server's errors.
    int64_t LeaseTimeGet() const;
    /// The transaction identifier, the server's signed 32-bit number widened with its sign
    /// ("DHCPv4.SessionInfo.GetTransactionID"). Blocks; throws the server's errors.
    int64_t TransactionIDGet() const;
    /// The options received, option number to value text ("DHCPv4.SessionInfo.GetDHCPOptions").
    /// Blocks; throws the server's errors (a malformed map among them).
    std::map<long long, std::string> DHCPOptionGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
