#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class IGMPMemberSession;
class IGMPProtocolInfo;
class IGMPv1MemberSession;
class IGMPv2MemberSession;
class IGMPv3MemberSession;
class IPv4Configuration;

/// The IGMP engine of a port's IPv4 layer, mirrored on the server: owns the member sessions (one
/// per group and version) and the protocol-wide counters. Made by
/// IPv4Configuration::ProtocolIgmpGet(). Used from one thread at a time.
class IGMPProtocol : public AbstractObject,
                     public Korvanta::RPC::ClientObject<IGMPProtocol>,
                     public proxy::Proxiable<IGMPProtocol>
{
public:
    class Impl;

    /// Creates the engine on the server ("IGMP.Create" with the configuration's identifier).
    /// Blocks on the server; throws its remote and connection errors, and no protocol comes into
    /// being then.
    explicit IGMPProtocol(IPv4Configuration& configuration);
    /// Releases what Finalize() did not. Sends nothing itself; does not throw.
    ~IGMPProtocol() override;

    /// Nothing of its own. Does not block; does not throw.
    bool Initialize() override;
    /// Releases the sessions (the one added last first, each destroyed on the server), then the
    /// counters, then destroys the engine ("IGMP.Destroy", not waited for, failures ignored).
    /// Blocks while the children are destroyed; does not throw.
    bool Finalize() override;

    /// The protocol-wide counters, made on the first call ("IGMP.ProtocolInfo.Create" and a first
    /// reading) and the same object afterwards until destroyed (the protocol keeps ownership).
    /// Blocks on the first call; throws its errors, and the next call tries again.
    IGMPProtocolInfo* ProtocolInfoGet();
    /// Destroys the counters ("IGMP.ProtocolInfo.Destroy", waited for; a refusal is logged).
    /// Blocks. Throws std::runtime_error "IGMPProtocol: IGMPProtocolInfo not registered." for
    /// another object and the holder's "value not set." error when there are none (nothing
    /// changes then).
    void ProtocolInfoDestroy(IGMPProtocolInfo& info);

    /// A new member session of IGMP version 1, 2 or 3 for the group, given as a dotted IPv4
    /// address (not checked to be a multicast address): "IGMP.CreateSession" with the version and
    /// the address in its canonical dotted form. Block on the server. Throw
    /// Korvanta::IPv4Address::ParseError for another text (nothing sent) and the server's errors
    /// (no session is kept then).
    IGMPv1MemberSession* SessionV1Add(const std::string& groupAddress);
    IGMPv2MemberSession* SessionV2Add(const std::string& groupAddress);
    IGMPv3MemberSession* SessionV3Add(const std::string& groupAddress);
    /// The sessions in creation order (the protocol keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    std::vector<IGMPMemberSession*> SessionGet();
    /// Removes the session, which destroys it on the server ("IGMP.DestroySession", waited for; a
    /// refusal is logged); a session that is not this protocol's is ignored. Block; do not throw.
    void SessionDestroy(IGMPv1MemberSession& session);
    void SessionDestroy(IGMPv2MemberSession& session);
    void SessionDestroy(IGMPv3MemberSession& session);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
