#include "LatencyBasicMobile.h"

#include "ChildObject.h"
#include "EndpointRxSettings.h"
#include "Engagement.h"
#include "HeldChild.h"
#include "LatencyBasicRequests.h"
#include "LatencyBasicResultHistory.h"
#include "LatencyBasicResultSnapshot.h"
#include "LazyChild.h"
#include "ReleaseChildrenOf.h"
#include "TaggedRxOperations.h"
#include "WirelessEndpoint.h"

namespace API {

namespace LatencyBasicRequests = Korvanta::Communication::Latency::Basic;

/// The results, once asked for, and the settings held; released by Finalize(), the history
/// before the snapshot.
class LatencyBasicMobile::Impl
{
public:
    ChildObject<LatencyBasicResultSnapshot> snapshot;
    ChildObject<LatencyBasicResultHistory> history;
    Detail::EndpointRxSettings settings;
};

LatencyBasicMobile::LatencyBasicMobile(WirelessEndpoint& endpoint)
    : Latency(endpoint, "LatencyBasicMobile"),
      Korvanta::RPC::ClientObject<LatencyBasicMobile>(endpoint.getClient(), endpoint.send<LatencyBasicRequests::Create>()),
      mImpl(new Impl)
{
}

LatencyBasicMobile::~LatencyBasicMobile() = default;

bool LatencyBasicMobile::Initialize()
{
    Detail::RegisterEndpointRxAttributes(*this);
    return Latency::Initialize();
}

bool LatencyBasicMobile::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::history, &Impl::snapshot);
    send_cleanup<LatencyBasicRequests::Destroy>();
    return Latency::Finalize();
}

PV_ENDPOINT_RX_SETTINGS(LatencyBasicMobile, LatencyBasicRequests)

void LatencyBasicMobile::ResultClear()
{
    // The results are emptied before the request goes: a refused call must not empty them, nor
    // empty them while a refresh of theirs waits.
    Detail::Engagement::AdmitChanging(*this, {Detail::HeldChild(mImpl->history), Detail::HeldChild(mImpl->snapshot)});
    Detail::ClearHeld(mImpl->history);
    Detail::ClearHeld(mImpl->snapshot);
    send<LatencyBasicRequests::ClearCounters>();
}

LatencyBasicResultSnapshot* LatencyBasicMobile::ResultGet()
{
    return Detail::LazyChild(mImpl->snapshot, *this);
}

LatencyBasicResultHistory* LatencyBasicMobile::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->history, *this);
}

PV_TAGGED_RX_OPERATIONS(LatencyBasicMobile, LatencyBasicRequests)

} // namespace API
