#include "LatencyBasic.h"

#include "ChildObject.h"
#include "Engagement.h"
#include "HeldChild.h"
#include "LatencyBasicRequests.h"
#include "LatencyBasicResultHistory.h"
#include "LatencyBasicResultSnapshot.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "TaggedRxOperations.h"

namespace API {

namespace LatencyBasicRequests = Korvanta::Communication::Latency::Basic;

/// The results, once asked for, and the filter text last accepted; released in the reverse of
/// this order.
class LatencyBasic::Impl
{
public:
    /// Admits a call on the analyser that empties its results (the history and the snapshot
    /// held), before it sends or keeps anything.
    void admitClear(const LatencyBasic& analyser) const
    {
        Detail::Engagement::AdmitChanging(analyser, {Detail::HeldChild(history), Detail::HeldChild(snapshot)});
    }

    ChildObject<LatencyBasicResultSnapshot> snapshot;
    ChildObject<LatencyBasicResultHistory> history;
    std::string filter;
};

LatencyBasic::LatencyBasic(PacketvanePort& port)
    : Latency(port, "LatencyBasic"),
      Korvanta::RPC::ClientObject<LatencyBasic>(port.getClient(), port.send<LatencyBasicRequests::Create>()),
      mImpl(new Impl)
{
}

LatencyBasic::~LatencyBasic() = default;

bool LatencyBasic::Initialize()
{
    RegisterAttribute("Filter", [this] { return FilterGet(); });
    return Latency::Initialize();
}

bool LatencyBasic::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::snapshot, &Impl::history);
    send_cleanup<LatencyBasicRequests::Destroy>();
    return Latency::Finalize();
}

void LatencyBasic::FilterSet(const std::string& filter)
{
    // The results are emptied once the filter is accepted: they are admitted with the call, so
    // that a refusal comes before the request.
    mImpl->admitClear(*this);
    Detail::SendThenKeep<LatencyBasicRequests::SetFilter>(*this, mImpl->filter, filter);
    ResultClear();
}

std::string LatencyBasic::FilterGet() const
{
    return mImpl->filter;
}

void LatencyBasic::ResultClear()
{
    // The results are emptied before the request goes: a refused call must not empty them, nor
    // empty them while a refresh of theirs waits.
    mImpl->admitClear(*this);
    if (LatencyBasicResultHistory* history = Detail::HeldChild(mImpl->history))
        history->Clear();
    if (LatencyBasicResultSnapshot* snapshot = Detail::HeldChild(mImpl->snapshot))
        snapshot->Clear();
    send<LatencyBasicRequests::ClearCounters>();
}

LatencyBasicResultSnapshot* LatencyBasic::ResultGet()
{
    return Detail::LazyChild(mImpl->snapshot, *this);
}

LatencyBasicResultHistory* LatencyBasic::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->history, *this);
}

PV_TAGGED_RX_OPERATIONS(LatencyBasic, LatencyBasicRequests)

} // namespace API
