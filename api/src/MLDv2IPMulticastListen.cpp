/*
 * Schedules a source filter change for a version 2 listener session. The setters send the mode and
 * the source list in separate requests, and the getters answer from the locally kept filter
 * without asking the server.
 */
#include "MLDv2IPMulticastListen.h"

#include "MLDv2MulticastListenerSession.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "ScheduleRequests.h"

namespace API {

namespace MLDRequests = Korvanta::Communication::MLD;

/// The filter the server last accepted for the schedule.
class MLDv2IPMulticastListen::Impl
{
public:
    Detail::SourceFilter filter{MulticastSourceFilter::Exclude, {}};
};

MLDv2IPMulticastListen::MLDv2IPMulticastListen(MLDv2MulticastListenerSession& session)
    : ScheduleHelper<MLDv2IPMulticastListen>(session, session.send<MLDRequests::CreateIPMulticastListenSchedule>(),
                                             "MLDv2IPMulticastListen"),
      mImpl(new Impl)
{
    // Sends Exclude explicitly, so the server's schedule does not merely happen to match the local
    // starting value. The call uses mImpl, which the initializer list has already set.
    Detail::FirstReadingOrDestroy<Korvanta::Communication::Schedule::Destroy>(
        *this, [this] { SourceFilterSet(MulticastSourceFilter::Exclude); });
}

MLDv2IPMulticastListen::~MLDv2IPMulticastListen() = default;

void MLDv2IPMulticastListen::SourceFilterSet(MulticastSourceFilter filter)
{
    // Comes first so that, if it throws, neither the server nor the stored filter has been
    // touched.
    RequireOwner();
    mImpl->filter.setMode<MLDRequests::Schedule::SetFilterMode, MLDRequests::FilterMode>(*this, filter);
}

MulticastSourceFilter MLDv2IPMulticastListen::SourceFilterGet() const
{
    return mImpl->filter.mode;
}

void MLDv2IPMulticastListen::MulticastSourcesSet(std::vector<std::string> sources)
{
    RequireOwner();
    mImpl->filter.setSources<MLDRequests::Schedule::SetSourceList, Korvanta::IPv6Address>(*this, sources);
}

std::vector<std::string> MLDv2IPMulticastListen::MulticastSourcesGet() const
{
    return mImpl->filter.sources;
}

} // namespace API
