#include "NetworkInfoMonitorResultData.h"

#include <stdexcept>
#include <utility>

#include "ChildObjects.h"
#include "Duration.h"
#include "NetworkInfoMonitorResultHistory.h"
#include "NetworkInfoRecords.h"
#include "NetworkInterface.h"

namespace API {

namespace Wire = Korvanta::Communication::MobileDevice;

class NetworkInfoMonitorResultData::Impl
{
public:
    explicit Impl(ResultDataType kind) : type(kind) {}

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
    update(std::move(record));
}

NetworkInfoMonitorResultData::~NetworkInfoMonitorResultData()
{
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
    const NetworkInfoMonitorResultData& self = *this;
    RegisterAttribute("Snapshot.Type", [&self] { return self.impl().type; });
    RegisterAttribute("Timestamp", [&self] { return Duration(self.TimestampGet()); });
    RegisterAttribute("Number of interfaces", [&self] { return self.impl().interfaces.Size(); });
    return AbstractObject::Initialize();
}

bool NetworkInfoMonitorResultData::Finalize()
{
    mImpl.reset();
    return AbstractObject::Finalize();
}

void NetworkInfoMonitorResultData::update(Wire::NetworkInfoMonitorResultData record)
{
    Impl& state = impl();
    state.timestamp = record.timestamp;
    state.intervalDuration = record.intervalDuration;
    state.networkInfo = std::move(record.networkInfo);
    for (const Wire::InterfaceExt& interfaceRecord : state.networkInfo.interfaces) {
        NetworkInterface* known = nullptr;
        for (NetworkInterface* held : state.interfaces.Get()) {
            if (held->NameGet() == interfaceRecord.name) {
                known = held;
                break;
            }
        }
        if (known != nullptr)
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
