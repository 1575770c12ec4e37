/*
 * Schedules an IGMP join for a version 1 or 2 session; either constructor has the session create
 * the schedule, whose id the helper base keeps.
 */
#include "IGMPJoin.h"

#include "IGMPv1MemberSession.h"
#include "IGMPv2MemberSession.h"
#include "MulticastRequests.h"

namespace API {

IGMPJoin::IGMPJoin(IGMPv1MemberSession& session)
    : ScheduleHelper<IGMPJoin>(session, session.send<Korvanta::Communication::IGMP::CreateJoinSchedule>(), "IgmpJoin")
{
}

IGMPJoin::IGMPJoin(IGMPv2MemberSession& session)
    : ScheduleHelper<IGMPJoin>(session, session.send<Korvanta::Communication::IGMP::CreateJoinSchedule>(), "IgmpJoin")
{
}

IGMPJoin::~IGMPJoin() = default;

} // namespace API
