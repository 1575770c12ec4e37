#pragma once

#include "ScheduleHelper.h"

namespace API {

class IGMPv1MemberSession;
class IGMPv2MemberSession;

/// A schedule that joins the group of an IGMP version 1 or 2 member session when it runs, mirrored on the server.
/// Scripts make it for a session and own it; if the session goes first, the schedule is detached (see Schedule). Used
/// from one thread at a time.
class IGMPJoin : public ScheduleHelper<IGMPJoin>
{
public:
    /// Creates the schedule on the server ("IGMP.CreateJoinSchedule" with the session's identifier), object name
    /// "IgmpJoin". Blocks on the server; throws its remote and connection errors, and no schedule comes
    /// into being then.
    explicit IGMPJoin(IGMPv1MemberSession& session);
    explicit IGMPJoin(IGMPv2MemberSession& session);
    /// Sends nothing (a schedule never finalised stays on the server); does not throw.
    ~IGMPJoin() override;
};

} // namespace API
