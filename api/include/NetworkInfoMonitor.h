#pragma once

#include <memory>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class DeviceInfo;
class NetworkInfoMonitorResultHistory;
class WirelessEndpoint;

/// A network-information monitor on a wireless endpoint's device: the device samples its network
/// interfaces at an interval while a scenario runs and keeps the samples until they are read
/// through the monitor's one result history. An object on the hub, made under the endpoint;
/// created and removed through the endpoint's device information. Used from one thread at a time.
class NetworkInfoMonitor : public AbstractObject,
                           public Korvanta::RPC::ClientObject<NetworkInfoMonitor>,
                           public proxy::Proxiable<NetworkInfoMonitor>
{
public:
    class Impl;

    /// Makes the monitor on the device ("MobileDevice.NetworkInfoMonitorCreate") and its empty
    /// history. Blocks on the hub; throws its translated errors.
    NetworkInfoMonitor(WirelessEndpoint& endpoint, DeviceInfo& deviceInfo);
    ~NetworkInfoMonitor() override;

    /// Registers nothing of its own. Does not block; does not throw.
    bool Initialize() override;
    /// Drops the history with its samples, then sends "MobileDevice.NetworkInfoMonitorDestroy"
    /// without waiting. Does not block; does not throw.
    bool Finalize() override;

    /// The history, the same object for the monitor's whole life. Does not block or throw.
    NetworkInfoMonitorResultHistory* ResultHistoryGet();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
