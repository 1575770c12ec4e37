#include "TriggerSizeDistribution.h"

#include "ChildObject.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "SizeDistributionRequests.h"
#include "TriggerSizeDistributionResultSnapshot.h"

namespace API {

namespace Request = Korvanta::Communication::SizeDistribution;

namespace {

Korvanta::RPC::RemoteId CreateOnServer(PacketvanePort& port)
{
    return port.send<Request::Create>();
}

} // namespace

/// The distribution's snapshot and filter, released in the reverse of this order.
class TriggerSizeDistribution::Impl
{
public:
    ChildObject<TriggerSizeDistributionResultSnapshot> result;
    std::string filter;
};

TriggerSizeDistribution::TriggerSizeDistribution(PacketvanePort& port)
    : Trigger(port, "TriggerSizeDistribution"),
      Korvanta::RPC::ClientObject<TriggerSizeDistribution>(port.getClient(), CreateOnServer(port)),
      mImpl(new Impl)
{
}

TriggerSizeDistribution::~TriggerSizeDistribution() = default;

bool TriggerSizeDistribution::Initialize()
{
    return Trigger::Initialize();
}

bool TriggerSizeDistribution::Finalize()
{
    mImpl.reset();
    send_no_return<Request::Destroy>();
    return Trigger::Finalize();
}

void TriggerSizeDistribution::FilterSet(const std::string& filter)
{
    send<Request::SetFilter>(filter);
    mImpl->filter = filter;
}

std::string TriggerSizeDistribution::FilterGet() const
{
    return mImpl->filter;
}

TriggerSizeDistributionResultSnapshot* TriggerSizeDistribution::ResultGet()
{
    return Detail::LazyChild(mImpl->result, *this);
}

void TriggerSizeDistribution::ResultClear()
{
    send<Request::ClearCounters>();
    if (TriggerSizeDistributionResultSnapshot* snapshot = Detail::HeldChild(mImpl->result))
        snapshot->Clear();
}

} // namespace API
