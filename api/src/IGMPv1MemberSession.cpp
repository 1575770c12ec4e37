/*
 * Binds a member session to IGMP version 1 and adds the Join and Leave requests, both sent without
 * arguments because address and version went to the base constructor.
 */
#include "IGMPv1MemberSession.h"

#include "IGMPJoin.h"
#include "IGMPLeave.h"
#include "MulticastRequests.h"
#include "ScheduleFactory.h"

namespace API {

namespace IGMPRequests = Korvanta::Communication::IGMP;

IGMPv1MemberSession::IGMPv1MemberSession(IGMPProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                         Korvanta::IPv4Address address)
    : IGMPMemberSession(protocol, id, IGMPRequests::Version::IGMPv1, address)
{
}

IGMPv1MemberSession::~IGMPv1MemberSession() = default;

bool IGMPv1MemberSession::Initialize()
{
    return IGMPMemberSession::Initialize();
}

bool IGMPv1MemberSession::Finalize()
{
    return IGMPMemberSession::Finalize();
}

void IGMPv1MemberSession::Join()
{
    send<IGMPRequests::Join>();
}

void IGMPv1MemberSession::Leave()
{
    send<IGMPRequests::Leave>();
}

Schedule* IGMPv1MemberSession::createSchedule(const std::type_info& type)
{
    // IGMPJoin and IGMPLeave are the two candidates for the requested type; a further schedule
    // type has to be added to this list.
    return Detail::MakeSchedule<IGMPJoin, IGMPLeave>(*this, type, "IGMPv1MemberSession");
}

} // namespace API
