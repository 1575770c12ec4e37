/*
 * Schedules listening to a multicast group for an IGMPv3 session, with a filter on the senders.
 * The session creates the schedule on the server, and the constructor then sets the first filter
 * mode. Later changes go through the setters, and the getters return the locally kept filter.
 */
#include "IGMPIPMulticastListen.h"

#include "IGMPv3MemberSession.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "ScheduleRequests.h"

namespace API {

namespace IGMPRequests = Korvanta::Communication::IGMP;

/// The filter the server last accepted for the schedule.
class IGMPIPMulticastListen::Impl
{
public:
    // Excluding an empty list lets every sender through; excluding one source would block just
    // that one.
    Detail::SourceFilter filter{MulticastSourceFilter::Exclude, {}};
};

IGMPIPMulticastListen::IGMPIPMulticastListen(IGMPv3MemberSession& session)
    : ScheduleHelper<IGMPIPMulticastListen>(session, session.send<IGMPRequests::CreateIPMulticastListenSchedule>(),
                                            "IpMulticastListen"),
      mImpl(new Impl)
{
    // The schedule already exists on the server here, and a throwing constructor does not run its
    // own destructor, so the Destroy request is supplied for the failure case.
    Detail::FirstReadingOrDestroy<Korvanta::Communication::Schedule::Destroy>(
        *this, [this] { SourceFilterSet(MulticastSourceFilter::Exclude); });
}

IGMPIPMulticastListen::~IGMPIPMulticastListen() = default;

void IGMPIPMulticastListen::SourceFilterSet(MulticastSourceFilter filter)
{
    RequireOwner();
    mImpl->filter.setMode<IGMPRequests::Schedule::SetFilterMode, IGMPRequests::FilterMode>(*this, filter);
}

MulticastSourceFilter IGMPIPMulticastListen::SourceFilterGet() const
{
    return mImpl->filter.mode;
}

void IGMPIPMulticastListen::MulticastSourcesSet(std::vector<std::string> sources)
{
    RequireOwner();
    mImpl->filter.setSources<IGMPRequests::Schedule::SetSourceList, Korvanta::IPv4Address>(*this, sources);
}

std::vector<std::string> IGMPIPMulticastListen::MulticastSourcesGet() const
{
    return mImpl->filter.sources;
}

} // namespace API
