/*
 * Represents a version 2 listener session, whose source filter is set at once by MulticastListen
 * or by a schedule from createSchedule. A local copy of the filter feeds the getters and the two
 * attributes, so reading them sends no request.
 */
#include "MLDv2MulticastListenerSession.h"

#include "MLDv2IPMulticastListen.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "ScheduleFactory.h"

namespace API {

namespace MLDRequests = Korvanta::Communication::MLD;

/// The filter the server last accepted.
class MLDv2MulticastListenerSession::Impl
{
public:
    // Starts as Include with no sources, whereas MLDv2IPMulticastListen starts as Exclude.
    Detail::SourceFilter filter{MulticastSourceFilter::Include, {}};
};

MLDv2MulticastListenerSession::MLDv2MulticastListenerSession(MLDProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                                             Korvanta::IPv6Address address)
    : MLDMulticastListenerSession(protocol, id, MLDRequests::Version::MLDv2, address), mImpl(new Impl)
{
}

MLDv2MulticastListenerSession::~MLDv2MulticastListenerSession() = default;

bool MLDv2MulticastListenerSession::Initialize()
{
    // The lambdas keep this reference and read the filter at each call, so they show later
    // changes; mImpl must not be replaced while they are registered.
    const Impl& state = *mImpl;
    RegisterAttribute("SourceFilterMode", [&state] { return MulticastFilterToString(state.filter.mode); });
    // The separator depends on the text so far: two sources a and b give "a, b", and no sources
    // give an empty string.
    RegisterAttribute("SourceList", [&state] {
        std::string joined;
        for (const std::string& source : state.filter.sources)
            joined += (joined.empty() ? "" : ", ") + source;
        return joined;
    });
    return MLDMulticastListenerSession::Initialize();
}

bool MLDv2MulticastListenerSession::Finalize()
{
    return MLDMulticastListenerSession::Finalize();
}

void MLDv2MulticastListenerSession::MulticastListen(MulticastSourceFilter mode, const std::vector<std::string>& sources)
{
    // Mode and sources travel in a single request, so the server never sees one without the other.
    mImpl->filter.listen<MLDRequests::IPv6MulticastListen, MLDRequests::FilterMode, Korvanta::IPv6Address>(*this, mode,
                                                                                                   sources);
}

MulticastSourceFilter MLDv2MulticastListenerSession::SourceFilterModeGet() const
{
    return mImpl->filter.mode;
}

std::vector<std::string> MLDv2MulticastListenerSession::SourceListGet() const
{
    return mImpl->filter.sources;
}

Schedule* MLDv2MulticastListenerSession::createSchedule(const std::type_info& type)
{
    return Detail::MakeSchedule<MLDv2IPMulticastListen>(*this, type, "MLDv2MulticastListenerSession");
}

} // namespace API
