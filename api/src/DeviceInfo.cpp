/*
 * Answers questions about a mobile device and owns the objects for its network information. The
 * device getters send a request through the endpoint on every call and cache nothing, so each can
 * block or fail like any request. Everything is reached through impl(), which refuses access once
 * the private state is gone. The endpoint is held by reference and must outlive this object.
 */
#include "DeviceInfo.h"

#include <stdexcept>
#include <utility>

#include "ChildObject.h"
#include "ChildObjects.h"
#include "Client.h"
#include "InvalidEnumException.h"
#include "MobileDeviceRequests.h"
#include "NetworkInfo.h"
#include "NetworkInfoMonitor.h"
#include "ReleaseChildrenOf.h"
#include "WirelessEndpoint.h"

namespace API {

namespace MobileDeviceRequests = Korvanta::Communication::MobileDevice;

/// Members go in reverse order of their release: the monitors before the network information.
class DeviceInfo::Impl
{
public:
    Impl(WirelessEndpoint& device, DeviceInfo& self) : endpoint(device), networkInfo(new NetworkInfo(device, self)) {}

    WirelessEndpoint& endpoint;
    ChildObject<NetworkInfo> networkInfo;
    ChildObjects<NetworkInfoMonitor> monitors;
};

// NetworkInfo is built with this object as an argument while mImpl is still null, so its
// constructor must not call back into methods that use impl().
DeviceInfo::DeviceInfo(WirelessEndpoint& endpoint) : AbstractObject(endpoint, "DeviceInfo")
{
    mImpl.reset(new Impl(endpoint, *this));
}

// Moving the state out first leaves mImpl null while the children are destroyed; a call back into
// this object then gets the exception of impl() instead of a half-destroyed Impl.
DeviceInfo::~DeviceInfo()
{
    std::unique_ptr<Impl> state = std::move(mImpl);
}

DeviceInfo::Impl& DeviceInfo::impl() const
{
    if (!mImpl)
        throw std::logic_error("DeviceInfo used after Finalize()");
    return *mImpl;
}

bool DeviceInfo::Initialize()
{
    RegisterAttribute("DeviceBatteryLevel", &DeviceInfo::BatteryLevelGet);
    RegisterAttribute("DeviceOsType", &DeviceInfo::OsTypeGet);
    RegisterAttribute("DeviceOsVersion", &DeviceInfo::OsVersionGet);
    RegisterAttribute("DeviceType", &DeviceInfo::TypeGet);
    RegisterAttribute("DeviceGivenName", &DeviceInfo::GivenNameGet);
    return AbstractObject::Initialize();
}

bool DeviceInfo::Finalize()
{
    // The members are named in the order in which Impl's own destruction would release them, so
    // both ways of teardown agree.
    Detail::ReleaseChildrenOf(mImpl, &Impl::monitors, &Impl::networkInfo);
    return AbstractObject::Finalize();
}

int64_t DeviceInfo::BatteryLevelGet() const
{
    return impl().endpoint.send<MobileDeviceRequests::DeviceBatteryLevelGet>();
}

DeviceOsType DeviceInfo::OsTypeGet() const
{
    const auto type = static_cast<MobileDeviceRequests::OsType>(impl().endpoint.send<MobileDeviceRequests::DeviceOsTypeGet>());
    // Without a default case, a compiler can warn about an enumerator left out here. The server's
    // Unknown is a regular answer, while a number that matches no case falls through to the throw.
    switch (type) {
    case MobileDeviceRequests::OsType::iOS:
        return DeviceOsType::iOS;
    case MobileDeviceRequests::OsType::Android:
        return DeviceOsType::Android;
    case MobileDeviceRequests::OsType::OSx:
        return DeviceOsType::OSx;
    case MobileDeviceRequests::OsType::Linux:
        return DeviceOsType::Linux;
    case MobileDeviceRequests::OsType::Windows:
        return DeviceOsType::Windows;
    case MobileDeviceRequests::OsType::Unknown:
        return DeviceOsType::Unknown;
    }
    throw InvalidEnumerator(type);
}

std::string DeviceInfo::OsVersionGet() const
{
    return impl().endpoint.send<MobileDeviceRequests::DeviceOsVersionGet>();
}

std::string DeviceInfo::TypeGet() const
{
    return impl().endpoint.send<MobileDeviceRequests::DeviceTypeGet>();
}

std::string DeviceInfo::GivenNameGet() const
{
    return impl().endpoint.send<MobileDeviceRequests::DeviceGivenNameGet>();
}

NetworkInfo* DeviceInfo::NetworkInfoGet() const
{
    return impl().networkInfo.Get();
}

NetworkInfoMonitor* DeviceInfo::NetworkInfoMonitorAdd()
{
    // The list takes the new monitor at once; the caller gets a plain pointer to use, and hands
    // the monitor back through NetworkInfoMonitorRemove().
    return impl().monitors.Add(new NetworkInfoMonitor(impl().endpoint, *this));
}

std::vector<NetworkInfoMonitor*> DeviceInfo::NetworkInfoMonitorGet()
{
    return impl().monitors.Get();
}

void DeviceInfo::NetworkInfoMonitorRemove(NetworkInfoMonitor& monitor)
{
    impl().monitors.Remove(monitor);
}

} // namespace API
