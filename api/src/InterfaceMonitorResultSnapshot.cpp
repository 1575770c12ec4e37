/*
 * Holds one reply of a monitor, its timestamp and its counter map, and replaces both with each
 * refresh. The constructor sends the first request itself, so a finished snapshot already has a
 * reply to read. Later replies come in through AcceptResult(), and the getters and attributes read
 * whatever is held at that moment.
 */
#include "InterfaceMonitorResultSnapshot.h"

#include <typeinfo>

#include "InterfaceMonitor.h"
#include "InterfaceMonitorCounters.h"
#include "InterfaceMonitorRequests.h"
#include "RefreshFunctions.h"

namespace API {

namespace InterfaceMonitorRequests = Korvanta::Communication::InterfaceMonitor;

class InterfaceMonitorResultSnapshot::Impl
{
public:
    Impl(InterfaceMonitor& owner, InterfaceMonitorRequests::InterfaceMonitorResult first)
        : monitor(owner), refreshTimestamp(first.timestamp), counters(std::move(first.counters))
    {
    }

    InterfaceMonitor& monitor;
    int64_t refreshTimestamp;
    Counters counters;
};

InterfaceMonitorResultSnapshot::InterfaceMonitorResultSnapshot(InterfaceMonitor& monitor)
    : AbstractRefreshableResult(monitor, "InterfaceMonitorResultSnapshot")
{
    Detail::RegisterRefreshFunction(typeid(InterfaceMonitorResultSnapshot), &RefreshObjects);
    // The request is sent before Impl is made, so an Impl always starts from a reply; if the
    // request throws, construction fails.
    mImpl.reset(new Impl(monitor, monitor.send<InterfaceMonitorRequests::GetCounters>()));
}

InterfaceMonitorResultSnapshot::~InterfaceMonitorResultSnapshot() = default;

bool InterfaceMonitorResultSnapshot::Initialize()
{
    PV_INTERFACE_MONITOR_REGISTER_ATTRIBUTES(InterfaceMonitorResultSnapshot);
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool InterfaceMonitorResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void InterfaceMonitorResultSnapshot::RefreshImpl()
{
    AcceptResult(mImpl->monitor.send<InterfaceMonitorRequests::GetCounters>());
}

void InterfaceMonitorResultSnapshot::Clear() noexcept
{
    // Until the next refresh the timestamp and all fourteen counters read 0, since a counter
    // missing from the map counts as 0. Nothing is sent to the server.
    mImpl->refreshTimestamp = 0;
    mImpl->counters.clear();
}

int64_t InterfaceMonitorResultSnapshot::RefreshTimestampGet() const
{
    return mImpl->refreshTimestamp;
}

void InterfaceMonitorResultSnapshot::AppendToBatch(Batch& batch)
{
    mImpl->monitor.append_to(batch);
}

void InterfaceMonitorResultSnapshot::AcceptResult(const InterfaceMonitorRequests::InterfaceMonitorResult& reply)
{
    // The copy, which may throw, is made before any member changes, so a failure leaves the old
    // timestamp with the old counters.
    Counters counters = reply.counters;
    mImpl->refreshTimestamp = reply.timestamp;
    mImpl->counters = std::move(counters);
}

const InterfaceMonitorResultSnapshot::Counters& InterfaceMonitorResultSnapshot::counters() const
{
    return mImpl->counters;
}

PV_INTERFACE_MONITOR_COUNTER_GETTERS(InterfaceMonitorResultSnapshot)

} // namespace API
