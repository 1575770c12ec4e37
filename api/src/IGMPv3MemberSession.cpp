/*
 * Binds a member session to IGMP version 3, where one listen request with a source filter takes
 * the place of separate joins and leaves. MulticastListen passes the filter on and the two getters
 * answer from the locally kept copy, without a request.
 */
#include "IGMPv3MemberSession.h"

#include "IGMPIPMulticastListen.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "ScheduleFactory.h"

namespace API {

namespace IGMPRequests = Korvanta::Communication::IGMP;

/// The filter the server last accepted.
class IGMPv3MemberSession::Impl
{
public:
    // Until the first MulticastListen the getters report this starting value: mode Include with an
    // empty source list.
    Detail::SourceFilter filter{MulticastSourceFilter::Include, {}};
};

IGMPv3MemberSession::IGMPv3MemberSession(IGMPProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                         Korvanta::IPv4Address address)
    : IGMPMemberSession(protocol, id, IGMPRequests::Version::IGMPv3, address), mImpl(new Impl)
{
}

IGMPv3MemberSession::~IGMPv3MemberSession() = default;

bool IGMPv3MemberSession::Initialize()
{
    if (!IGMPMemberSession::Initialize())
        return false;
    RegisterAttribute("SourceFilterMode", &IGMPv3MemberSession::SourceFilterModeGet);
    RegisterAttribute("SourceList", &IGMPv3MemberSession::SourceListGet);
    return true;
}

bool IGMPv3MemberSession::Finalize()
{
    return IGMPMemberSession::Finalize();
}

void IGMPv3MemberSession::MulticastListen(MulticastSourceFilter filter, const std::vector<std::string>& list)
{
    // The template arguments name the request, the filter mode type it uses and the address type
    // for the list's texts.
    mImpl->filter.listen<IGMPRequests::IPMulticastListen, IGMPRequests::FilterMode, Korvanta::IPv4Address>(*this, filter, list);
}

MulticastSourceFilter IGMPv3MemberSession::SourceFilterModeGet() const
{
    return mImpl->filter.mode;
}

std::vector<std::string> IGMPv3MemberSession::SourceListGet() const
{
    return mImpl->filter.sources;
}

Schedule* IGMPv3MemberSession::createSchedule(const std::type_info& type)
{
    return Detail::MakeSchedule<IGMPIPMulticastListen>(*this, type, "IGMPv3MemberSession");
}

} // namespace API
