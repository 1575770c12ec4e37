/*
 * Fetches the counter history of a monitor in one request and turns each counter map of the reply
 * into a sample object, held in either the cumulative or the interval list. The constructor makes
 * the first fetch, so a finished history has already taken in one reply. RefreshImpl() sends the
 * request and AcceptResult() stores the answer. The sampling settings are passed through to the
 * monitor, which must therefore outlive this object.
 */
#include "InterfaceMonitorResultHistory.h"

#include <typeinfo>

#include "Exception.h"
#include "InterfaceMonitor.h"
#include "InterfaceMonitorRequests.h"
#include "RefreshFunctions.h"

namespace API {

namespace InterfaceMonitorRequests = Korvanta::Communication::InterfaceMonitor;

namespace {

/// Appends one sample per counter map, in order.
void AppendAll(InterfaceMonitorResultHistory& history, const std::vector<InterfaceMonitorRequests::CounterSample>& maps,
               ResultDataType kind, ResultSampleList<InterfaceMonitorResultData>& list)
{
    for (const InterfaceMonitorRequests::CounterSample& counters : maps)
        list.Append([&] { return new InterfaceMonitorResultData(history, counters, kind); });
}

} // namespace

class InterfaceMonitorResultHistory::Impl
{
public:
    explicit Impl(InterfaceMonitor& owner) : monitor(owner) {}

    InterfaceMonitor& monitor;
};

InterfaceMonitorResultHistory::InterfaceMonitorResultHistory(InterfaceMonitor& monitor)
    : AbstractRefreshableResult(monitor, "InterfaceMonitorResultHistory")
{
    // Tied to the class, not to the object: every construction registers the same function under
    // the same type.
    Detail::RegisterRefreshFunction(typeid(InterfaceMonitorResultHistory), &RefreshObjects);
    mImpl.reset(new Impl(monitor));
    // RefreshImpl() reaches the monitor through mImpl, so mImpl has to be set first. If the
    // request throws, construction fails and no history comes into being.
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
    // The samples took themselves off the list of children when they were made, so they are
    // dropped here, ahead of the base class's own finalizing.
    Clear();
    return AbstractObject::Finalize();
}

void InterfaceMonitorResultHistory::RefreshImpl()
{
    // The reply is complete before AcceptResult() starts: a request that throws leaves the
    // timestamp and the samples as they were.
    AcceptResult(mImpl->monitor.send<InterfaceMonitorRequests::GetHistoryCounters>());
}

// The sampling settings are the monitor's: the monitor keeps the one copy of each, whichever
// object sets or first reads it.
int64_t InterfaceMonitorResultHistory::SamplingIntervalDurationGet() const
{
    return mImpl->monitor.SamplingIntervalDurationGet();
}

int64_t InterfaceMonitorResultHistory::SamplingBufferLengthGet() const
{
    return mImpl->monitor.SamplingBufferLengthGet();
}

void InterfaceMonitorResultHistory::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    mImpl->monitor.SamplingIntervalDurationSet(nanoseconds);
}

void InterfaceMonitorResultHistory::SamplingBufferLengthSet(int64_t length)
{
    mImpl->monitor.SamplingBufferLengthSet(length);
}

InterfaceMonitorResultData* InterfaceMonitorResultHistory::IntervalLatestGet() const
{
    // Every interval sample this history holds counts as closed: the latest is the newest.
    const std::size_t length = IntervalLengthGet();
    // With no samples, length - 1 would wrap round to the largest std::size_t, so the empty case
    // throws first. With 3 samples the index asked for is 2.
    if (length == 0)
        throw PrivateExceptions::OutOfRange();
    return IntervalGetByIndex(length - 1);
}

void InterfaceMonitorResultHistory::AppendToBatch(Batch& batch)
{
    mImpl->monitor.append_to(batch);
}

void InterfaceMonitorResultHistory::AcceptResult(const InterfaceMonitorRequests::History& history)
{
    RefreshTimestampSet(history.timestamp);
    // Samples enter each list in the order of the reply. IntervalLatestGet() relies on this when
    // it takes the last index for the newest sample.
    AppendAll(*this, history.cumulativeSamples, ResultDataType::Cumulative, CumulativeSamples());
    AppendAll(*this, history.intervalSamples, ResultDataType::Interval, IntervalSamples());
}

} // namespace API
