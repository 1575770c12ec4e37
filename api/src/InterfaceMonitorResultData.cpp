/*
 * Keeps one counter map of an interface monitor, tagged with its result type, as a sample whose
 * parent is a history. The getters look their counter up in the map at the time of the call and
 * the attributes go through the getters, so a map swapped in by update() shows in both without
 * registering anything again.
 */
#include "InterfaceMonitorResultData.h"

#include <utility>

#include "InterfaceMonitorCounters.h"
#include "InterfaceMonitorResultHistory.h"

namespace API {

class InterfaceMonitorResultData::Impl
{
public:
    Impl(Counters values, ResultDataType type) : counters(std::move(values)), kind(type) {}

    Counters counters;
    ResultDataType kind;
};

InterfaceMonitorResultData::InterfaceMonitorResultData(InterfaceMonitorResultHistory& history, Counters counters,
                                                       ResultDataType kind)
    : AbstractObject(history, "InterfaceMonitorResultData"), mImpl(new Impl(std::move(counters), kind))
{
    // A sample keeps its parent but stays out of the history's refresh and description.
    history.UnregisterChild(this);
}

InterfaceMonitorResultData::~InterfaceMonitorResultData() = default;

bool InterfaceMonitorResultData::Initialize()
{
    PV_INTERFACE_MONITOR_REGISTER_ATTRIBUTES(InterfaceMonitorResultData);
    return AbstractObject::Initialize();
}

bool InterfaceMonitorResultData::Finalize()
{
    return AbstractObject::Finalize();
}

void InterfaceMonitorResultData::update(Counters counters) noexcept
{
    // Replaces the whole map and merges nothing: a counter absent from the new map reads 0
    // afterwards, not its former value.
    mImpl->counters = std::move(counters);
}

const InterfaceMonitorResultData::Counters& InterfaceMonitorResultData::counters() const
{
    return mImpl->counters;
}

PV_INTERFACE_MONITOR_COUNTER_GETTERS(InterfaceMonitorResultData)

} // namespace API
