#include "InterfaceMonitorResultHistory.h"

#include <optional>
#include <typeinfo>

#include "AskedOnce.h"
#include "Exception.h"
#include "InterfaceMonitor.h"
#include "InterfaceMonitorRequests.h"
#include "RefreshFunctions.h"

namespace API {

namespace Request = Korvanta::Communication::InterfaceMonitor;

namespace {

/// Appends one sample per counter map, in order.
void AppendAll(InterfaceMonitorResultHistory& history, const std::vector<Request::CounterSample>& maps,
               ResultDataType kind, ResultSampleList<InterfaceMonitorResultData>& list)
{
    for (const Request::CounterSample& counters : maps)
        list.Append([&] { return new InterfaceMonitorResultData(history, counters, kind); });
}

} // namespace

class InterfaceMonitorResultHistory::Impl
{
public:
    explicit Impl(InterfaceMonitor& owner) : monitor(owner) {}

    InterfaceMonitor& monitor;
    mutable std::optional<int64_t> samplingInterval;
    mutable std::optional<int64_t> bufferLength;
};

InterfaceMonitorResultHistory::InterfaceMonitorResultHistory(InterfaceMonitor& monitor)
    : AbstractRefreshableResult(monitor, "InterfaceMonitorResultHistory")
{
    Detail::RegisterRefreshFunction(typeid(InterfaceMonitorResultHistory), &RefreshObjects);
    mImpl.reset(new Impl(monitor));
    RefreshImpl();
}

InterfaceMonitorResultHistory::~InterfaceMonitorResultHistory() = default;

bool InterfaceMonitorResultHistory::Initialize()
{
    const InterfaceMonitorResultHistory& self = *this;
    RegisterAttribute("Sampling.Interval", [&self] { return self.SamplingIntervalDurationGet(); });
    RegisterAttribute("Sampling.BufferLength", [&self] { return self.SamplingBufferLengthGet(); });
    RegisterAttribute("Refresh.Timestamp", [&self] { return self.RefreshTimestampGet(); });
    return AbstractObject::Initialize();
}

bool InterfaceMonitorResultHistory::Finalize()
{
    Clear();
    return AbstractObject::Finalize();
}

void InterfaceMonitorResultHistory::RefreshImpl()
{
    AcceptResult(mImpl->monitor.send<Request::GetHistoryCounters>());
}

int64_t InterfaceMonitorResultHistory::SamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(mImpl->samplingInterval,
                             [this] { return int64_t{mImpl->monitor.send<Request::GetIntervalDuration>()}; });
}

int64_t InterfaceMonitorResultHistory::SamplingBufferLengthGet() const
{
    return Detail::AskedOnce(mImpl->bufferLength,
                             [this] { return int64_t{mImpl->monitor.send<Request::GetIntervalBufferLength>()}; });
}

void InterfaceMonitorResultHistory::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    mImpl->monitor.send_no_return<Request::SetIntervalDuration>(static_cast<long long>(nanoseconds));
    mImpl->samplingInterval = nanoseconds;
}

void InterfaceMonitorResultHistory::SamplingBufferLengthSet(int64_t length)
{
    mImpl->monitor.send_no_return<Request::SetIntervalBufferLength>(static_cast<long long>(length));
    mImpl->bufferLength = length;
}

InterfaceMonitorResultData* InterfaceMonitorResultHistory::IntervalLatestGet() const
{
    // Every interval sample this history holds counts as closed: the latest is the newest.
    const std::size_t length = IntervalLengthGet();
    if (length == 0)
        throw PrivateExceptions::OutOfRange();
    return IntervalGetByIndex(length - 1);
}

void InterfaceMonitorResultHistory::AppendToBatch(Batch& batch)
{
    mImpl->monitor.append_to(batch);
}

void InterfaceMonitorResultHistory::AcceptResult(const Request::History& history)
{
    RefreshTimestampSet(history.timestamp);
    AppendAll(*this, history.cumulativeSamples, ResultDataType::Cumulative, CumulativeSamples());
    AppendAll(*this, history.intervalSamples, ResultDataType::Interval, IntervalSamples());
}

} // namespace API
