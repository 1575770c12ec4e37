#include "TriggerBasicMobile.h"

#include "EndpointRxSettings.h"
#include "Engagement.h"
#include "TriggerBasicResults.h"
#include "TriggerRequests.h"
#include "WirelessEndpoint.h"

namespace API {

namespace TriggerRequests = Korvanta::Communication::Trigger;

namespace {

Korvanta::RPC::RemoteId CreateTriggerBasicMobileOnHub(WirelessEndpoint& endpoint)
{
    return endpoint.send<TriggerRequests::CreateBasic>();
}

} // namespace

/// The trigger's results and the settings held (unset: empty, -1, -1, 0), released in the
/// reverse of this order.
class TriggerBasicMobile::Impl
{
public:
    Detail::TriggerBasicResults results;
    Detail::EndpointRxSettings settings;
};

TriggerBasicMobile::TriggerBasicMobile(WirelessEndpoint& endpoint)
    : Trigger(endpoint, "TriggerBasicMobile"),
      Korvanta::RPC::ClientObject<TriggerBasicMobile>(endpoint.getClient(), CreateTriggerBasicMobileOnHub(endpoint)),
      mImpl(new Impl)
{
}

TriggerBasicMobile::~TriggerBasicMobile() = default;

bool TriggerBasicMobile::Initialize()
{
    Detail::RegisterEndpointRxAttributes(*this);
    return Trigger::Initialize();
}

bool TriggerBasicMobile::Finalize()
{
    if (mImpl)
        mImpl->results.Release();
    send_cleanup<TriggerRequests::Destroy>();
    return Trigger::Finalize();
}

PV_ENDPOINT_RX_SETTINGS(TriggerBasicMobile, TriggerRequests)

TriggerBasicResultSnapshot* TriggerBasicMobile::ResultGet()
{
    return mImpl->results.Snapshot(*this);
}

TriggerBasicResultHistory* TriggerBasicMobile::ResultHistoryGet()
{
    return mImpl->results.History(*this);
}

void TriggerBasicMobile::ResultClear()
{
    // The results are emptied before the request goes: a refused call must not empty them, nor
    // empty them while a refresh of theirs waits.
    mImpl->results.AdmitClear(*this);
    mImpl->results.Clear();
    send<TriggerRequests::ClearCounters>();
}

} // namespace API
