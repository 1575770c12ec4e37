#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class IPv6Configuration;
class MLDMulticastListenerSession;
class MLDProtocolInfo;
class MLDv1MulticastListenerSession;
class MLDv2MulticastListenerSession;

/// The MLD engine of a port's IPv6 layer, mirrored on the server: owns the listener sessions (one
/// per multicast address and version) and the protocol-wide counters. Made by
/// IPv6Configuration::ProtocolMldGet(). Used from one thread at a time.
class MLDProtocol : public AbstractObject,
                    public Korvanta::RPC::ClientObject<MLDProtocol>,
                    public proxy::Proxiable<MLDProtocol>
{
public:
    class Impl;

    /// Creates the engine on the server ("MLD.Create" with the configuration's identifier).
    /// Blocks on the server; throws its remote and connection errors, and no protocol comes into
    /// being then.
    explicit MLDProtocol(IPv6Configuration& configuration);
    /// Releases what Finalize() did not. Sends nothing itself; does not throw.
    ~MLDProtocol() override;

    /// Nothing of its own. Does not block; does not throw.
    bool Initialize() override;
    /// Destroys the engine on the server ("MLD.Destroy", waited for), then releases the sessions
    /// (the one added last first, each destroyed on the server), then the counters, also when the
    /// destruction fails. Blocks; throws the server's errors of the destruction.
    bool Finalize() override;

    /// The protocol-wide counters, made on the first call ("MLD.ProtocolInfo.Create" and a first
    /// reading) and the same object afterwards until destroyed (the protocol keeps ownership).
    /// Blocks on the first call; throws its errors, and the next call tries again.
    MLDProtocolInfo* ProtocolInfoGet();
    /// Destroys the counters ("MLD.ProtocolInfo.Destroy", waited for; a refusal is logged).
    /// Blocks. Throws std::runtime_error "MLDProtocol: MLDProtocolInfo not registered." for
    /// another object and the holder's "value not set." error when there are none (nothing
    /// changes then).
    void ProtocolInfoDestroy(MLDProtocolInfo& info);

    /// A new listener session of MLD version 1 or 2 for the multicast address, given as IPv6 text
    /// (not checked to be a multicast address): "MLD.CreateSession" with the version and the
    /// address in its printed form. Block on the server. Throw Korvanta::IPv6Address::ParseError
    /// for another text (nothing sent) and the server's errors (no session is kept then).
    MLDv1MulticastListenerSession* SessionV1Add(const std::string& address);
    MLDv2MulticastListenerSession* SessionV2Add(const std::string& address);
    /// The sessions in creation order (the protocol keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    std::vector<MLDMulticastListenerSession*> SessionGet();
    /// Removes the session, which destroys it on the server ("MLD.DestroySession", waited for; a
    /// refusal is logged); a session that is not this protocol's is ignored. Block; do not throw.
    void SessionDestroy(MLDv1MulticastListenerSession& session);
    void SessionDestroy(MLDv2MulticastListenerSession& session);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
