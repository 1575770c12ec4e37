#include "PacketvanePortResultHistory.h"

#include <typeinfo>

#include "Duration.h"
#include "Exception.h"
#include "Logger.h"
#include "PacketvanePort.h"
#include "PortRequests.h"
#include "RefreshFunctions.h"
#include "ResultSampleList.h"
#include "SamplingIntervalChange.h"

namespace API {

namespace PortRequests = Korvanta::Communication::Port;

namespace {

using SampleList = ResultSampleList<PacketvanePortResultData>;

/// Merges one received sample into the list. The list only grows at its end: a sample of a time
/// already held updates that sample in place, a newer one is appended, an older one is dropped
/// with a warning.
void Insert(SampleList& list, std::unique_ptr<PacketvanePortResultData> sample)
{
    const int64_t time = sample->TimestampGet();
    PacketvanePortResultData& received = *sample;
    if (list.LengthGet() == 0 || list.LatestGet()->TimestampGet() <= time) {
        list.Merge(time, [&received](PacketvanePortResultData& held) { held.UpdateCounters(received); },
                   [&sample] { return sample.release(); });
        return;
    }

    // Older than the newest held sample: a held sample of its time is updated in place (the time
    // stays, and so does the list's entry for it).
    PacketvanePortResultData* same = nullptr;
    try {
        same = list.GetByTime(time);
    } catch (const PrivateExceptions::OutOfRange&) {
    }
    if (same != nullptr) {
        same->UpdateCounters(received);
        return;
    }

    // None: the sample is dropped. The held times rise strictly, as only newer samples are
    // appended, so halving finds the oldest held sample newer than the received one.
    std::size_t low = 0;
    std::size_t high = list.LengthGet() - 1;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (list.GetByIndex(middle)->TimestampGet() < time)
            low = middle + 1;
        else
            high = middle;
    }
    const int64_t newer = list.GetByIndex(low)->TimestampGet();
    if (low == 0) {
        KORVANTA_LOG(Korvanta::Logging::WARNING)
            << "PacketvanePort History: Cannot insert received snapshot @ " << time
            << "[ns] before first stored snapshot @ " << newer << "[ns]";
    } else {
        KORVANTA_LOG(Korvanta::Logging::WARNING)
            << "PacketvanePort History: Cannot insert received snapshot @ " << time
            << "[ns] before stored snapshot @ " << newer << "[ns]";
    }
}

/// Merges each received sample into the list of its kind, in reply order.
void Take(PacketvanePortResultHistory& history, const std::vector<PortRequests::Snapshot>& samples, ResultDataType type,
          SampleList& list)
{
    for (const PortRequests::Snapshot& counters : samples)
        Insert(list, std::make_unique<PacketvanePortResultData>(history, counters, type));
}

} // namespace

class PacketvanePortResultHistory::Impl
{
public:
    explicit Impl(PacketvanePort& owner) : port(owner) {}

    PacketvanePort& port;
};

PacketvanePortResultHistory::PacketvanePortResultHistory(PacketvanePort& port)
    : AbstractRefreshableResult(port, "PacketvanePortResultHistory")
{
    Detail::RegisterRefreshFunction(typeid(PacketvanePortResultHistory), &RefreshObjects);
    mImpl.reset(new Impl(port));
    RefreshImpl();
}

PacketvanePortResultHistory::~PacketvanePortResultHistory() = default;

bool PacketvanePortResultHistory::Initialize()
{
    PacketvanePortResultHistory& self = *this;
    RegisterAttribute("Refresh.Timestamp", [&self] { return Duration(self.RefreshTimestampGet()); });
    RegisterAttribute("Sampling.IntervalDuration", [&self] { return Duration(self.SamplingIntervalDurationGet()); });
    RegisterAttribute("Sampling.BufferLength", [&self] { return self.SamplingBufferLengthGet(); });
    return AbstractObject::Initialize();
}

bool PacketvanePortResultHistory::Finalize()
{
    Clear();
    return AbstractObject::Finalize();
}

void PacketvanePortResultHistory::RefreshImpl()
{
    AcceptResult(mImpl->port.send<PortRequests::GetHistoryCounters>());
}

int64_t PacketvanePortResultHistory::SamplingIntervalDurationGet() const
{
    return mImpl->port.send<PortRequests::GetIntervalDuration>();
}

void PacketvanePortResultHistory::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    Detail::SamplingIntervalChange(*this, [this, nanoseconds] {
        mImpl->port.send<PortRequests::SetIntervalDuration>(static_cast<long long>(nanoseconds));
    });
}

int64_t PacketvanePortResultHistory::SamplingBufferLengthGet() const
{
    return mImpl->port.send<PortRequests::GetIntervalCount>();
}

void PacketvanePortResultHistory::SamplingBufferLengthSet(int64_t length)
{
    mImpl->port.send<PortRequests::SetIntervalCount>(static_cast<long long>(length));
}

void PacketvanePortResultHistory::AppendToBatch(Batch& batch)
{
    mImpl->port.append_to(batch);
}

void PacketvanePortResultHistory::AcceptResult(const Korvanta::Communication::Port::History& history)
{
    RefreshTimestampSet(history.timestamp);
    Take(*this, history.intervalSamples, ResultDataType::Interval, IntervalSamples());
    Take(*this, history.cumulativeSamples, ResultDataType::Cumulative, CumulativeSamples());
}

} // namespace API
