#include "TriggerSizeDistribution.h"

#include "ChildObject.h"
#include "Engagement.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "SizeDistributionRequests.h"
#include "TriggerSizeDistributionResultSnapshot.h"

namespace API {

namespace SizeDistributionRequests = Korvanta::Communication::SizeDistribution;

namespace {

Korvanta::RPC::RemoteId CreateTriggerSizeDistributionOnServer(PacketvanePort& port)
{
    return port.send<SizeDistributionRequests::Create>();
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
      Korvanta::RPC::ClientObject<TriggerSizeDistribution>(port.getClient(), CreateTriggerSizeDistributionOnServer(port)),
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
    Detail::ReleaseChildrenOf(mImpl, &Impl::result);
    send_cleanup<SizeDistributionRequests::Destroy>();
    return Trigger::Finalize();
}

void TriggerSizeDistribution::FilterSet(const std::string& filter)
{
    Detail::SendThenKeep<SizeDistributionRequests::SetFilter>(*this, mImpl->filter, filter);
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
    // The results below are emptied once the request went out, also when its wait is cut short
    // (SendThenKeep): they are admitted with the call, so that a refusal comes before the request.
    Detail::Engagement::AdmitChanging(*this, {Detail::HeldChild(mImpl->result)});
    Detail::SendThenKeep(*this, [this] { send<SizeDistributionRequests::ClearCounters>(); },
                         [this] { Detail::ClearHeld(mImpl->result); });
}

} // namespace API
