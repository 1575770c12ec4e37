/*
 * Collects the samples of a network info monitor and keeps them across refreshes. A refresh
 * fetches the server's history and passes it to AcceptResult(), which merges each interval by its
 * timestamp, so known samples are updated and new ones added. The history has no server handle of
 * its own: its requests go out through the monitor, which must therefore outlive it. The getters
 * answer from the held samples, apart from the sampling interval, which is fetched on first need.
 */
#include "NetworkInfoMonitorResultHistory.h"

#include <typeinfo>

#include "Duration.h"
#include "Exception.h"
#include "MobileDeviceRequests.h"
#include "NetworkInfoMonitor.h"
#include "NetworkInfoMonitorResultData.h"
#include "RefreshFunctions.h"
#include "ResultSampleList.h"
#include "SamplingIntervalChange.h"

namespace API {

namespace MobileDeviceRequests = Korvanta::Communication::MobileDevice;

class NetworkInfoMonitorResultHistory::Impl
{
public:
    explicit Impl(NetworkInfoMonitor& owner) : monitor(owner) {}

    NetworkInfoMonitor& monitor;
    int64_t refreshTimestamp = 0;
    /// -1 until the hub told it.
    int64_t intervalDuration = -1;
    ResultSampleList<NetworkInfoMonitorResultData> samples;
};

NetworkInfoMonitorResultHistory::NetworkInfoMonitorResultHistory(NetworkInfoMonitor& monitor)
    : AbstractRefreshableResult(monitor, "NetworkInfoMonitorResultHistory")
{
    // Registered under the type, so that histories can be refreshed through RefreshObjects.
    Detail::RegisterRefreshFunction(typeid(NetworkInfoMonitorResultHistory), &RefreshObjects);
    mImpl.reset(new Impl(monitor));
}

NetworkInfoMonitorResultHistory::~NetworkInfoMonitorResultHistory() = default;

bool NetworkInfoMonitorResultHistory::Initialize()
{
    const NetworkInfoMonitorResultHistory& self = *this;
    // Reading this attribute can block, because the getter sends a request while the interval is
    // still unknown.
    RegisterAttribute("Sampling.IntervalDuration", [&self] { return Duration(self.SamplingIntervalDurationGet()); });
    RegisterAttribute("Refresh.Timestamp", [&self] { return Duration(self.RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool NetworkInfoMonitorResultHistory::Finalize()
{
    return AbstractObject::Finalize();
}

void NetworkInfoMonitorResultHistory::RefreshImpl()
{
    // Returns after the merge, so the getters see the new samples at once.
    AcceptResult(mImpl->monitor.send<MobileDeviceRequests::NetworkInfoMonitorHistoryGet>());
}

int64_t NetworkInfoMonitorResultHistory::RefreshTimestampGet() const
{
    return mImpl->refreshTimestamp;
}

int64_t NetworkInfoMonitorResultHistory::SamplingIntervalDurationGet() const
{
    // Once a value other than -1 has arrived, later calls return it without a request. If the
    // request throws, the cache stays at -1 and the next call asks again.
    if (mImpl->intervalDuration == -1)
        mImpl->intervalDuration = mImpl->monitor.send<MobileDeviceRequests::NetworkInfoMonitorIntervalDurationGet>();
    return mImpl->intervalDuration;
}

void NetworkInfoMonitorResultHistory::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    // The cached interval goes along with the request so that the getter and the server can agree
    // on the value.
    Detail::SamplingIntervalChange(*this, mImpl->intervalDuration, nanoseconds, [this, nanoseconds] {
        // int64_t is long on some platforms, and the cast gives the request the same argument type
        // on each of them.
        mImpl->monitor.send<MobileDeviceRequests::NetworkInfoMonitorIntervalDurationSet>(static_cast<long long>(nanoseconds));
    });
}

void NetworkInfoMonitorResultHistory::Clear() noexcept
{
    // Touches the held samples alone: nothing is sent, and the refresh timestamp and the cached
    // interval stay.
    mImpl->samples.Clear();
}

std::vector<NetworkInfoMonitorResultData*> NetworkInfoMonitorResultHistory::IntervalGet() const
{
    return mImpl->samples.Get();
}

std::size_t NetworkInfoMonitorResultHistory::IntervalLengthGet() const
{
    return mImpl->samples.LengthGet();
}

NetworkInfoMonitorResultData* NetworkInfoMonitorResultHistory::IntervalGetByIndex(std::size_t index) const
{
    // Any index past the end, one beyond 32 bits included, is out of range; none wraps.
    if (index >= mImpl->samples.LengthGet())
        throw PrivateExceptions::OutOfRange();
    return mImpl->samples.GetByIndex(index);
}

NetworkInfoMonitorResultData* NetworkInfoMonitorResultHistory::IntervalGetByTime(int64_t timestamp) const
{
    return Detail::WithoutValue([this, timestamp] { return mImpl->samples.GetByTime(timestamp); });
}

NetworkInfoMonitorResultData* NetworkInfoMonitorResultHistory::IntervalLatestGet() const
{
    // Checked first, so an empty history gives the same OutOfRange error as a bad index does.
    if (mImpl->samples.LengthGet() == 0)
        throw PrivateExceptions::OutOfRange();
    return mImpl->samples.LatestClosedGet();
}

void NetworkInfoMonitorResultHistory::AppendToBatch(Batch& batch)
{
    mImpl->monitor.append_to(batch);
}

void NetworkInfoMonitorResultHistory::AcceptResult(const MobileDeviceRequests::NetworkInfoMonitorResultHistory& history)
{
    // Set even when the reply has no intervals, so the timestamp tells when the history was last
    // read and not when a sample last arrived.
    mImpl->refreshTimestamp = history.timestamp;
    for (const MobileDeviceRequests::NetworkInfoMonitorResultData& record : history.intervals) {
        // With samples at 10 and 20 held, a reply with 20 and 30 updates the one at 20 and builds
        // one for 30. Pointers to the sample at 20 then show the new values.
        mImpl->samples.Merge(
            record.timestamp, [&record](NetworkInfoMonitorResultData& held) { held.update(record); },
            [&] { return new NetworkInfoMonitorResultData(*this, record, ResultDataType::Interval); });
    }
}

} // namespace API
