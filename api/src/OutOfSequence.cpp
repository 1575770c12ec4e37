#include "OutOfSequence.h"

#include "ChildObject.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "OutOfSequenceRequests.h"
#include "OutOfSequenceResultHistory.h"
#include "OutOfSequenceResultSnapshot.h"
#include "PacketvanePort.h"

namespace API {

namespace Request = Korvanta::Communication::OutOfSequence;

/// The filter text last accepted and the results, once asked for; released in the reverse of
/// this order.
class OutOfSequence::Impl
{
public:
    std::string filter;
    ChildObject<OutOfSequenceResultSnapshot> snapshot;
    ChildObject<OutOfSequenceResultHistory> history;
};

OutOfSequence::OutOfSequence(PacketvanePort& port)
    : TaggedRx(port, "OutOfSequence", FrameTagType::SequenceNumber),
      Korvanta::RPC::ClientObject<OutOfSequence>(port.getClient(), port.send<Request::Create>()),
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
    mImpl->snapshot = ChildObject<OutOfSequenceResultSnapshot>();
    mImpl->history = ChildObject<OutOfSequenceResultHistory>();
    mImpl.reset();
    send_no_return<Request::Destroy>();
    return TaggedRx::Finalize();
}

void OutOfSequence::FilterSet(const std::string& filter)
{
    send<Request::SetFilter>(filter);
    mImpl->filter = filter;
    ResultClear();
}

std::string OutOfSequence::FilterGet() const
{
    return mImpl->filter;
}

void OutOfSequence::ResultClear()
{
    send<Request::ClearCounters>();
    if (OutOfSequenceResultSnapshot* snapshot = Detail::HeldChild(mImpl->snapshot))
        snapshot->Clear();
    if (OutOfSequenceResultHistory* history = Detail::HeldChild(mImpl->history))
        history->Clear();
}

OutOfSequenceResultSnapshot* OutOfSequence::ResultGet()
{
    return Detail::LazyChild(mImpl->snapshot, *this);
}

OutOfSequenceResultHistory* OutOfSequence::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->history, *this);
}

void OutOfSequence::SetTagFormat(const packet::TagFormat& format)
{
    send<Request::SetTagFormat>(format);
}

void OutOfSequence::SetTagMetrics(const packet::TagMetrics& metrics)
{
    send<Request::SetTagMetrics>(metrics);
}

void OutOfSequence::SetTagPosition(unsigned int position)
{
    send<Request::SetTagPosition>(static_cast<int>(position));
}

void OutOfSequence::SetDefaultTagFormat()
{
    send<Request::SetDefaultTagFormat>();
}

void OutOfSequence::SetDefaultTagMetrics()
{
    send<Request::SetDefaultTagMetrics>();
}

void OutOfSequence::SetDefaultTagPosition()
{
    send<Request::SetDefaultTagPosition>();
}

packet::TagFormat OutOfSequence::GetTagFormat() const
{
    return send<Request::GetTagFormat>();
}

packet::TagMetrics OutOfSequence::GetTagMetrics() const
{
    return send<Request::GetTagMetrics>();
}

unsigned int OutOfSequence::GetTagPosition() const
{
    return static_cast<unsigned int>(send<Request::GetTagPosition>());
}

} // namespace API
