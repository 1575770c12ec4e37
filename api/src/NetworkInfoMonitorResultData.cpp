/*
 * Represents one sample of a network info monitor: its time, its interval length and the network
 * interfaces seen in it. The constructor and later merges by the history both fill it through
 * update(), which matches interfaces by name, updates the known ones and adds the others. An
 * update first asks whether everything it touches may change, and only then writes. The state sits
 * behind impl(), which throws once it is gone.
 */
#include "NetworkInfoMonitorResultData.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "ChildObjects.h"
#include "Duration.h"
#include "Engagement.h"
#include "NetworkInfoMonitorResultHistory.h"
#include "NetworkInfoRecords.h"
#include "NetworkInterface.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace Wire = Korvanta::Communication::MobileDevice;

class NetworkInfoMonitorResultData::Impl
{
public:
    explicit Impl(ResultDataType kind) : type(kind) {}

    NetworkInterface* find(const std::string& name) const;

    int64_t timestamp = 0;
    int64_t intervalDuration = 0;
    Wire::NetworkInfoExt networkInfo;
    ResultDataType type;
    ChildObjects<NetworkInterface> interfaces;
};

NetworkInfoMonitorResultData::NetworkInfoMonitorResultData(NetworkInfoMonitorResultHistory& history,
                                                           Wire::NetworkInfoMonitorResultData record,
                                                           ResultDataType type)
    : AbstractObject(history, "NetworkInfoMonitorResultData"), mImpl(new Impl(type))
{
    // The history owns its samples through its list, but does not show or refresh them.
    history.UnregisterChild(this);
    // A new sample takes the same path as a later update. It holds no interfaces yet, so the
    // record's interfaces are built here.
    update(std::move(record));
}

NetworkInfoMonitorResultData::~NetworkInfoMonitorResultData()
{
    // Empties mImpl before the interfaces are destroyed, so that impl() throws if it is reached
    // during their teardown.
    std::unique_ptr<Impl> state = std::move(mImpl);
}

NetworkInfoMonitorResultData::Impl& NetworkInfoMonitorResultData::impl() const
{
    if (!mImpl)
        throw std::logic_error("NetworkInfoMonitorResultData used after Finalize()");
    return *mImpl;
}

bool NetworkInfoMonitorResultData::Initialize()
{
    // The lambdas capture a reference by reference, which binds them to the sample and not to this
    // local name. They stay valid after the return, as long as the sample lives.
    const NetworkInfoMonitorResultData& self = *this;
    RegisterAttribute("Snapshot.Type", [&self] { return self.impl().type; });
    RegisterAttribute("Timestamp", [&self] { return Duration(self.TimestampGet()); });
    RegisterAttribute("Number of interfaces", [&self] { return self.impl().interfaces.Size(); });
    return AbstractObject::Initialize();
}

bool NetworkInfoMonitorResultData::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::interfaces);
    return AbstractObject::Finalize();
}

/// The held interface of that name, if any.
NetworkInterface* NetworkInfoMonitorResultData::Impl::find(const std::string& name) const
{
    for (NetworkInterface* held : interfaces.Get())
        if (held->NameGet() == name)
            return held;
    return nullptr;
}

void NetworkInfoMonitorResultData::update(Wire::NetworkInfoMonitorResultData record)
{
    Impl& state = impl();
    // Everything the record changes is admitted before the first change, so that a refused
    // update leaves the sample as it was: the sample (new interfaces are built under it) and each
    // known interface's update.
    Detail::Engagement::Admit(*this);
    // Interfaces the sample does not hold yet have nothing to release, so just the known ones are
    // asked.
    for (const Wire::InterfaceExt& interfaceRecord : record.networkInfo.interfaces)
        if (const NetworkInterface* known = state.find(interfaceRecord.name))
            known->AdmitUpdate();
    state.timestamp = record.timestamp;
    state.intervalDuration = record.intervalDuration;
    state.networkInfo = std::move(record.networkInfo);
    // Walks the stored copy because the record's own list has been moved from. The lookup also
    // sees interfaces added earlier in this loop, so a name that occurs twice in the record yields
    // one interface with the later values.
    for (const Wire::InterfaceExt& interfaceRecord : state.networkInfo.interfaces) {
        if (NetworkInterface* known = state.find(interfaceRecord.name))
            known->Update(interfaceRecord);
        else
            state.interfaces.Add(new NetworkInterface(*this, interfaceRecord));
    }
}

int64_t NetworkInfoMonitorResultData::TimestampGet() const
{
    return impl().timestamp;
}

int64_t NetworkInfoMonitorResultData::IntervalDurationGet() const
{
    return impl().intervalDuration;
}

std::vector<NetworkInterface*> NetworkInfoMonitorResultData::InterfaceGet() const
{
    return impl().interfaces.Get();
}

} // namespace API
