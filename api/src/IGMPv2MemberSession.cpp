/*
 * Binds a member session to IGMP version 2; Join and Leave carry no arguments, since the base
 * constructor has already received the address and the version.
 */
#include "IGMPv2MemberSession.h"

#include "IGMPJoin.h"
#include "IGMPLeave.h"
#include "MulticastRequests.h"
#include "ScheduleFactory.h"

namespace API {

namespace IGMPRequests = Korvanta::Communication::IGMP;

IGMPv2MemberSession::IGMPv2MemberSession(IGMPProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                         Korvanta::IPv4Address address)
    : IGMPMemberSession(protocol, id, IGMPRequests::Version::IGMPv2, address)
{
}

IGMPv2MemberSession::~IGMPv2MemberSession() = default;

bool IGMPv2MemberSession::Initialize()
{
    return IGMPMemberSession::Initialize();
}

bool IGMPv2MemberSession::Finalize()
{
    return IGMPMemberSession::Finalize();
}

void IGMPv2MemberSession::Join()
{
    send<IGMPRequests::Join>();
}

void IGMPv2MemberSession::Leave()
{
    send<IGMPRequests::Leave>();
}

Schedule* IGMPv2MemberSession::createSchedule(const std::type_info& type)
{
    // The requested type is matched against the listed classes, so a new kind of schedule for this
    // session must be named here too.
    return Detail::MakeSchedule<IGMPJoin, IGMPLeave>(*this, type, "IGMPv2MemberSession");
}

} // namespace API
