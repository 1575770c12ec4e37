#pragma once

#include <typeinfo>

#include "IGMPMemberSession.h"
#include "Proxy.h"

namespace API {

/// A member session of IGMP version 1: joins and leaves its group now, or later through join and
/// leave schedules (IGMPJoin, IGMPLeave). Made by IGMPProtocol::SessionV1Add(). Used from one
/// thread at a time.
class IGMPv1MemberSession : public IGMPMemberSession, public proxy::Proxiable<IGMPv1MemberSession>
{
public:
    /// See IGMPMemberSession. Sends nothing. Does not block; may throw std::bad_alloc.
    IGMPv1MemberSession(IGMPProtocol& protocol, const Korvanta::RPC::RemoteId& id, Korvanta::IPv4Address address);
    ~IGMPv1MemberSession() override;

    /// As IGMPMemberSession.
    bool Initialize() override;
    bool Finalize() override;

    /// "IGMP.Join", "IGMP.Leave". Block; throw the server's errors.
    void Join();
    void Leave();

    /// A new IGMPJoin or IGMPLeave schedule for this session (the caller owns it; it is not
    /// listed). Blocks on the server. Throws TechnicalError for another type, and the errors of
    /// the schedule's creation.
    Schedule* createSchedule(const std::type_info& type) override;
};

} // namespace API
