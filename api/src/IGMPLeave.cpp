/*
 * Schedules an IGMP leave for a version 1 or 2 session. Both constructors send the same create
 * request through the session and differ only in the session's type.
 */
#include "IGMPLeave.h"

#include "IGMPv1MemberSession.h"
#include "IGMPv2MemberSession.h"
#include "MulticastRequests.h"

namespace API {

IGMPLeave::IGMPLeave(IGMPv1MemberSession& session)
    : ScheduleHelper<IGMPLeave>(session, session.send<Korvanta::Communication::IGMP::CreateLeaveSchedule>(),
                                "IGMPLeave")
{
}

IGMPLeave::IGMPLeave(IGMPv2MemberSession& session)
    : ScheduleHelper<IGMPLeave>(session, session.send<Korvanta::Communication::IGMP::CreateLeaveSchedule>(),
                                "IGMPLeave")
{
}

IGMPLeave::~IGMPLeave() = default;

} // namespace API
