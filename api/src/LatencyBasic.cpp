#include "LatencyBasic.h"

#include "ChildObject.h"
#include "HeldChild.h"
#include "LatencyBasicRequests.h"
#include "LatencyBasicResultHistory.h"
#include "LatencyBasicResultSnapshot.h"
#include "LazyChild.h"
#include "PacketvanePort.h"

namespace API {

namespace Request = Korvanta::Communication::Latency::Basic;

/// The results, once asked for, and the filter text last accepted; released in the reverse of
/// this order.
class LatencyBasic::Impl
{
public:
    ChildObject<LatencyBasicResultSnapshot> snapshot;
    ChildObject<LatencyBasicResultHistory> history;
    std::string filter;
};

LatencyBasic::LatencyBasic(PacketvanePort& port)
    : Latency(port, "LatencyBasic"),
      Korvanta::RPC::ClientObject<LatencyBasic>(port.getClient(), port.send<Request::Create>()),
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
    mImpl->snapshot = ChildObject<LatencyBasicResultSnapshot>();
    mImpl.reset();
    send_no_return<Request::Destroy>();
    return Latency::Finalize();
}

void LatencyBasic::FilterSet(const std::string& filter)
{
    send<Request::SetFilter>(filter);
    mImpl->filter = filter;
    ResultClear();
}

std::string LatencyBasic::FilterGet() const
{
    return mImpl->filter;
}

void LatencyBasic::ResultClear()
{
    if (LatencyBasicResultHistory* history = Detail::HeldChild(mImpl->history))
        history->Clear();
    if (LatencyBasicResultSnapshot* snapshot = Detail::HeldChild(mImpl->snapshot))
        snapshot->Clear();
    send<Request::ClearCounters>();
}

LatencyBasicResultSnapshot* LatencyBasic::ResultGet()
{
    return Detail::LazyChild(mImpl->snapshot, *this);
}

LatencyBasicResultHistory* LatencyBasic::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->history, *this);
}

void LatencyBasic::SetTagFormat(const packet::TagFormat& format)
{
    send<Request::SetTagFormat>(format);
}

void LatencyBasic::SetTagMetrics(const packet::TagMetrics& metrics)
{
    send<Request::SetTagMetrics>(metrics);
}

void LatencyBasic::SetTagPosition(unsigned int position)
{
    send<Request::SetTagPosition>(static_cast<int>(position));
}

void LatencyBasic::SetDefaultTagFormat()
{
    send<Request::SetDefaultTagFormat>();
}

void LatencyBasic::SetDefaultTagMetrics()
{
    send<Request::SetDefaultTagMetrics>();
}

void LatencyBasic::SetDefaultTagPosition()
{
    send<Request::SetDefaultTagPosition>();
}

packet::TagFormat LatencyBasic::GetTagFormat() const
{
    return send<Request::GetTagFormat>();
}

packet::TagMetrics LatencyBasic::GetTagMetrics() const
{
    return send<Request::GetTagMetrics>();
}

unsigned int LatencyBasic::GetTagPosition() const
{
    return static_cast<unsigned int>(send<Request::GetTagPosition>());
}

} // namespace API
