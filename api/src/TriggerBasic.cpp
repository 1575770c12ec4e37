#include "TriggerBasic.h"

#include "ChildObject.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "TriggerBasicResultHistory.h"
#include "TriggerBasicResultSnapshot.h"
#include "TriggerRequests.h"

namespace API {

namespace Request = Korvanta::Communication::Trigger;

namespace {

Korvanta::RPC::RemoteId CreateOnServer(PacketvanePort& port)
{
    return port.send<Request::CreateBasic>();
}

} // namespace

/// The trigger's results and filter, released in the reverse of this order.
class TriggerBasic::Impl
{
public:
    ChildObject<TriggerBasicResultSnapshot> snapshot;
    ChildObject<TriggerBasicResultHistory> history;
    std::string filter;
};

TriggerBasic::TriggerBasic(PacketvanePort& port)
    : Trigger(port, "TriggerBasic"),
      Korvanta::RPC::ClientObject<TriggerBasic>(port.getClient(), CreateOnServer(port)),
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
    if (mImpl) {
        mImpl->snapshot = ChildObject<TriggerBasicResultSnapshot>();
        mImpl.reset();
    }
    send_no_return<Request::Destroy>();
    return Trigger::Finalize();
}

void TriggerBasic::FilterSet(const std::string& filter)
{
    send<Request::SetFilter>(filter);
    mImpl->filter = filter;
    ResultClear();
}

std::string TriggerBasic::FilterGet() const
{
    return mImpl->filter;
}

TriggerBasicResultSnapshot* TriggerBasic::ResultGet()
{
    return Detail::LazyChild(mImpl->snapshot, *this);
}

TriggerBasicResultHistory* TriggerBasic::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->history, *this);
}

void TriggerBasic::ResultClear()
{
    if (TriggerBasicResultHistory* history = Detail::HeldChild(mImpl->history))
        history->Clear();
    if (TriggerBasicResultSnapshot* snapshot = Detail::HeldChild(mImpl->snapshot))
        snapshot->Clear();
    send<Request::ClearCounters>();
}

} // namespace API
