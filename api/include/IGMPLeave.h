#pragma once

#include "ScheduleHelper.h"

namespace API {

class IGMPv1MemberSession;
class IGMPv2MemberSession;

/// A schedule that leaves the group of an IGMP version 1 or 2 member session when it runs, mirrored on the server.
/// Scripts make it for a session and own it; if the session goes first, the schedule is detached (see Schedule). Used
/// from one thread at a time.
class IGMPLeave : public ScheduleHelper<IGMPLeave>
{
public:
    /// Creates the schedule on the server ("IGMP.CreateLeaveSchedule" with the session's identifier), object name
    /// "IGMPLeave". Blocks on the server; throws its remote and connection errors, and no schedule comes
    /// into being then.
    explicit IGMPLeave(IGMPv1MemberSession& session);
    explicit IGMPLeave(IGMPv2MemberSession& session);
    /// Sends nothing (a schedule never finalised stays on the server); does not throw.
    ~IGMPLeave() override;
};

} // namespace API
