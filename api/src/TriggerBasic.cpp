#include "TriggerBasic.h"

#include "Engagement.h"
#include "PacketvanePort.h"
#include "SendThenKeep.h"
#include "TriggerBasicResults.h"
#include "TriggerRequests.h"

namespace API {

namespace TriggerRequests = Korvanta::Communication::Trigger;

namespace {

Korvanta::RPC::RemoteId CreateTriggerBasicOnServer(PacketvanePort& port)
{
    return port.send<TriggerRequests::CreateBasic>();
}

} // namespace

/// The trigger's results and filter, released in the reverse of this order.
class TriggerBasic::Impl
{
public:
    Detail::TriggerBasicResults results;
    std::string filter;
};

TriggerBasic::TriggerBasic(PacketvanePort& port)
    : Trigger(port, "TriggerBasic"),
      Korvanta::RPC::ClientObject<TriggerBasic>(port.getClient(), CreateTriggerBasicOnServer(port)),
      mImpl(new Impl)
{
}

TriggerBasic::~TriggerBasic() = default;

bool TriggerBasic::Initialize()
{
    RegisterAttribute("Filter", &TriggerBasic::FilterGet);
    return Trigger::Initialize();
}

bool TriggerBasic::Finalize()
{
    if (mImpl)
        mImpl->results.Release();
    send_cleanup<TriggerRequests::Destroy>();
    return Trigger::Finalize();
}

void TriggerBasic::FilterSet(const std::string& filter)
{
    // The results are emptied once the filter is accepted: they are admitted with the call, so
    // that a refusal comes before the request.
    mImpl->results.AdmitClear(*this);
    Detail::SendThenKeep<TriggerRequests::SetFilter>(*this, mImpl->filter, filter);
    ResultClear();
}

std::string TriggerBasic::FilterGet() const
{
    return mImpl->filter;
}

TriggerBasicResultSnapshot* TriggerBasic::ResultGet()
{
    return mImpl->results.Snapshot(*this);
}

TriggerBasicResultHistory* TriggerBasic::ResultHistoryGet()
{
    return mImpl->results.History(*this);
}

void TriggerBasic::ResultClear()
{
    // The results are emptied before the request goes: a refused call must not empty them, nor
    // empty them while a refresh of theirs waits.
    mImpl->results.AdmitClear(*this);
    mImpl->results.Clear();
    send<TriggerRequests::ClearCounters>();
}

} // namespace API
