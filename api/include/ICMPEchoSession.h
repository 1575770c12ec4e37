#pragma once

#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class ICMPEchoSessionInfo;
class ICMPProtocol;

/// One ICMP echo session on the traffic server: its destination, echo data size, TTL, type of
/// service, identifier and the count and interval of its echo loop, cached here (getters never ask
/// the server). Every setter sends first and keeps the value only once the server took it.
/// Made by ICMPProtocol::SessionAdd(); used from one thread at a time.
class ICMPEchoSession : public AbstractObject,
                        public Korvanta::RPC::ClientObject<ICMPEchoSession>,
                        public proxy::Proxiable<ICMPEchoSession>
{
public:
    class Impl;

    /// The handle of the server's session `id`, with the default settings (data size 56, loop
    /// interval 1 s, unlimited loop count, TTL 255, type of service 0, no destination). Sends
    /// nothing. Does not block; may throw std::bad_alloc.
    ICMPEchoSession(ICMPProtocol& protocol, const Korvanta::RPC::RemoteId& id, int identifier);
    /// Releases what Finalize() did not. Sends nothing; does not throw.
    ~ICMPEchoSession() override;

    /// Sends the data size, loop count, loop interval and TTL (each waited for), then registers
    /// "PacketSize" and "DestinationIP". Blocks; throws the server's errors.
    bool Initialize() override;
    /// Releases the counters, then destroys the session on the server ("ICMPv4.DestroySession",
    /// not waited for, failures ignored). Does not throw.
    bool Finalize() override;

    /// Sends "ICMPv4.SetDestinationIP" with the text unchanged, then keeps it. Blocks. Throws
    /// PrivateExceptions::BadIPAddress for a text that is no dotted IPv4 address (nothing sent),
    /// and the server's errors.
    void RemoteAddressSet(const std::string& address);
    /// The destination set last; empty before. Does not block; does not throw.
    std::string RemoteAddressGet() const;
    /// "ICMPv4.SetDataSize", "ICMPv4.SetTTL", "ICMPv4.SetTypeOfService",
    /// "ICMPv4.SetEchoLoopInterval" (ns), "ICMPv4.SetEchoLoopCount", each with the value unchecked.
    /// Block; throw the server's errors (the cached value stays then).
    void DataSizeSet(int size);
    void TtlSet(int ttl);
    void TypeOfServiceSet(int typeOfService) const;
    void EchoLoopIntervalSet(long long interval);
    void EchoLoopCountSet(long long count);
    /// The cached values. Do not block; do not throw.
    int DataSizeGet() const;
    int TtlGet() const;
    int TypeOfServiceGet() const;
    long long EchoLoopIntervalGet() const;
    long long EchoLoopCountGet() const;
    /// The ICMP identifier given at creation. Does not block; does not throw.
    int IdentifierGet() const;

    /// "ICMPv4.SendEchoRequest", "ICMPv4.StartEchoLoop", "ICMPv4.StopEchoLoop",
    /// "ICMPv4.ClearStats". Block; throw the server's errors.
    void EchoRequestSend();
    void EchoLoopStart();
    void EchoLoopStop();
    void EchoStatsClear();

    /// The session's echo counters, made (and read once) on the first call; the same object
    /// afterwards (the session keeps ownership). Blocks on the first call; throws the errors of
    /// that reading, and the next call tries again.
    ICMPEchoSessionInfo* SessionInfoGet();

    /// The owning protocol. Does not block; does not throw.
    ICMPProtocol& GetICMPProtocol();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
