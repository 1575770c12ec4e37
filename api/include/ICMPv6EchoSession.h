#pragma once

#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class ICMPv6EchoSessionInfo;
class ICMPv6Protocol;

/// One ICMPv6 echo session on the traffic server: its destination, echo data size, hop limit,
/// traffic class, identifier and the count and interval of its echo loop, cached here (getters
/// never ask the server). Every setter sends first and keeps the value only once the server took
/// it. Made by ICMPv6Protocol::SessionAdd(); used from one thread at a time.
class ICMPv6EchoSession : public AbstractObject,
                          public Korvanta::RPC::ClientObject<ICMPv6EchoSession>,
                          public proxy::Proxiable<ICMPv6EchoSession>
{
public:
    class Impl;

    /// Creates the session on the server ("ICMPv6.CreateSession" on the protocol's port with the
    /// identifier), with the default settings (data size 56, loop interval 1 s, unlimited loop
    /// count, hop limit 128, traffic class 0, no destination). Blocks on the server; throws its
    /// remote and connection errors, and no session comes into being then.
    ICMPv6EchoSession(ICMPv6Protocol& protocol, int identifier);
    /// Releases what Finalize() did not. Sends nothing; does not throw.
    ~ICMPv6EchoSession() override;

    /// Sends the data size, loop count, loop interval and hop limit (each waited for), then
    /// registers "PacketSize" and "Remote Address". Blocks; throws the server's errors.
    bool Initialize() override;
    /// Releases the counters, then destroys the session on the server ("ICMPv6.DestroySession",
    /// waited for). Blocks; throws the server's errors of the destruction.
    bool Finalize() override;
    /// Nothing to read. Does not block; does not throw.
    void RefreshImpl() override;

    /// Sends "ICMPv6.SetDestinationIP" with the text unchanged, then keeps it. Blocks. Throws
    /// PrivateExceptions::BadIPAddress for a text that is no IPv6 address (nothing sent), and the
    /// server's errors.
    void RemoteAddressSet(const std::string& address);
    /// The destination set last; empty before. Does not block; does not throw.
    std::string RemoteAddressGet() const;
    /// "ICMPv6.SetDataSize", "ICMPv6.SetHopLimit", "ICMPv6.SetTrafficClass",
    /// "ICMPv6.SetEchoLoopInterval" (ns), "ICMPv6.SetEchoLoopCount", each with the value
    /// unchecked. Block; throw the server's errors (the cached value stays then).
    void DataSizeSet(int size);
    void HopLimitSet(int hopLimit);
    void TrafficClassSet(int trafficClass);
    void EchoLoopIntervalSet(long long interval);
    void EchoLoopCountSet(long long count);
    /// The cached values. Do not block; do not throw.
    int DataSizeGet() const;
    int HopLimitGet() const;
    int TrafficClassGet() const;
    long long EchoLoopIntervalGet() const;
    long long EchoLoopCountGet() const;
    /// The ICMPv6 identifier given at creation. Does not block; does not throw.
    int IdentifierGet() const;

    /// "ICMPv6.SendEchoRequest", "ICMPv6.StartEchoLoop", "ICMPv6.StopEchoLoop",
    /// "ICMPv6.ClearStats". Block; throw the server's errors.
    void EchoRequestSend();
    void EchoLoopStart();
    void EchoLoopStop();
    void EchoStatisticsClear();

    /// The session's echo counters, made (and read once) on the first call; the same object
    /// afterwards (the session keeps ownership). Blocks on the first call; throws the errors of
    /// that reading, and the next call tries again.
    ICMPv6EchoSessionInfo* SessionInfoGet();

    /// The owning protocol. Do not block; do not throw.
    ICMPv6Protocol& GetICMPv6Protocol();
    const ICMPv6Protocol& GetICMPv6Protocol() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
