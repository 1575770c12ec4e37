#include "OutOfSequence.h"

#include "ChildObject.h"
#include "Engagement.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "OutOfSequenceRequests.h"
#include "OutOfSequenceResultHistory.h"
#include "OutOfSequenceResultSnapshot.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "TaggedRxOperations.h"

namespace API {

namespace OutOfSequenceRequests = Korvanta::Communication::OutOfSequence;

/// The filter text last accepted and the results, once asked for; released in the reverse of
/// this order.
class OutOfSequence::Impl
{
public:
    /// Admits a call on the detector that empties its results (the snapshot and the history
    /// held), before it sends or keeps anything.
    void admitClear(const OutOfSequence& detector) const
    {
        Detail::Engagement::AdmitChanging(detector, {Detail::HeldChild(snapshot), Detail::HeldChild(history)});
    }

    std::string filter;
    ChildObject<OutOfSequenceResultSnapshot> snapshot;
    ChildObject<OutOfSequenceResultHistory> history;
};

OutOfSequence::OutOfSequence(PacketvanePort& port)
    : TaggedRx(port, "OutOfSequence", FrameTagType::SequenceNumber),
      Korvanta::RPC::ClientObject<OutOfSequence>(port.getClient(), port.send<OutOfSequenceRequests::Create>()),
      mImpl(new Impl)
{
}

OutOfSequence::~OutOfSequence() = default;

bool OutOfSequence::Initialize()
{
    RegisterAttribute("Filter", [this] { return FilterGet(); });
    return TaggedRx::Initialize();
}

bool OutOfSequence::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::snapshot, &Impl::history);
    send_cleanup<OutOfSequenceRequests::Destroy>();
    return TaggedRx::Finalize();
}

void OutOfSequence::FilterSet(const std::string& filter)
{
    // The results are emptied once the filter is accepted: they are admitted with the call, so
    // that a refusal comes before the request.
    mImpl->admitClear(*this);
    Detail::SendThenKeep<OutOfSequenceRequests::SetFilter>(*this, mImpl->filter, filter);
    ResultClear();
}

std::string OutOfSequence::FilterGet() const
{
    return mImpl->filter;
}

void OutOfSequence::ResultClear()
{
    // The results below are emptied once the request went out, also when its wait is cut short
    // (SendThenKeep): they are admitted with the call, so that a refusal comes before the request.
    mImpl->admitClear(*this);
    Detail::SendThenKeep(*this, [this] { send<OutOfSequenceRequests::ClearCounters>(); }, [this] {
        Detail::ClearHeld(mImpl->snapshot);
        Detail::ClearHeld(mImpl->history);
    });
}

OutOfSequenceResultSnapshot* OutOfSequence::ResultGet()
{
    return Detail::LazyChild(mImpl->snapshot, *this);
}

OutOfSequenceResultHistory* OutOfSequence::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->history, *this);
}

PV_TAGGED_RX_OPERATIONS(OutOfSequence, OutOfSequenceRequests)

} // namespace API
