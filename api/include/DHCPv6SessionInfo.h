#pragma once

#include <cstdint>
#include <memory>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class DHCPv6Protocol;

/// The session information of a port's DHCPv6 client: the message counters and last-message times
/// of one reading, kept until the next refresh. Made by the client's DHCPv6SessionInfoGet; no
/// request removes it from the server. Used from one thread at a time.
class DHCPv6SessionInfo : public AbstractObject,
                          public Korvanta::RPC::ClientObject<DHCPv6SessionInfo>,
                          public proxy::Proxiable<DHCPv6SessionInfo>
{
public:
    class Impl;

    /// Creates the object on the server ("DHCPv6.SessionInfo.CreateSessionInfo" with the client's
    /// identifier) and takes the first reading ("DHCPv6.SessionInfo.GetCurrentStats"). Blocks on
    /// the server; throws its remote and connection errors, and no object comes into being then.
    explicit DHCPv6SessionInfo(DHCPv6Protocol& client);
    /// Sends nothing; does not throw.
    ~DHCPv6SessionInfo() override;

    /// Registers the refresh time and the counters as attributes. Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;
    /// Takes a new reading ("DHCPv6.SessionInfo.GetCurrentStats") in place of the last one.
    /// Blocks; throws the server's errors, and the last reading stays then.
    void RefreshImpl() override;

    /// The time of the last reading (ns). Sends nothing; does not throw.
    int64_t RefreshTimestampGet() const;
    /// The counters of the last reading: messages received and sent, and the times (ns) of the
    /// last Solicit sent, Advertise received, Request sent and Reply received. Send nothing. Throw
    /// PrivateExceptions::CounterUnavailable with the counter's name when the reading lacks it.
    int64_t RxGet() const;
    int64_t TxGet() const;
    int64_t SolicitTimestampLastGet() const;
    int64_t AdvertiseTimestampLastGet() const;
    int64_t RequestTimestampLastGet() const;
    int64_t ReplyTimestampLastGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
