/*
 * Creates a network info monitor on the server and owns the local history of its results. The
 * handle from the create request goes to the ClientObject base, through which the history later
 * sends its own requests. Finalize() undoes this in reverse: history first, then the server's
 * monitor, then the base object.
 */
#include "NetworkInfoMonitor.h"

#include <stdexcept>
#include <utility>

#include "ChildObject.h"
#include "Client.h"
#include "DeviceInfo.h"
#include "MobileDeviceRequests.h"
#include "NetworkInfoMonitorResultHistory.h"
#include "ReleaseChildrenOf.h"
#include "WirelessEndpoint.h"

namespace API {

namespace MobileDeviceRequests = Korvanta::Communication::MobileDevice;

class NetworkInfoMonitor::Impl
{
public:
    explicit Impl(NetworkInfoMonitor& self) : monitor(self), history(new NetworkInfoMonitorResultHistory(self)) {}

    NetworkInfoMonitor& monitor;
    ChildObject<NetworkInfoMonitorResultHistory> history;
};

NetworkInfoMonitor::NetworkInfoMonitor(WirelessEndpoint& endpoint, DeviceInfo& deviceInfo)
    : AbstractObject(deviceInfo, "NetworkInfoMonitor"),
      Korvanta::RPC::ClientObject<NetworkInfoMonitor>(endpoint.getClient(),
                                                      endpoint.send<MobileDeviceRequests::NetworkInfoMonitorCreate>())
{
    // Runs after the bases are built, since the history takes this monitor as its parent.
    mImpl.reset(new Impl(*this));
}

NetworkInfoMonitor::~NetworkInfoMonitor()
{
    std::unique_ptr<Impl> state = std::move(mImpl);
}

bool NetworkInfoMonitor::Initialize()
{
    return AbstractObject::Initialize();
}

bool NetworkInfoMonitor::Finalize()
{
    // The history sends through this monitor, so it goes before the server is told to destroy the
    // monitor.
    Detail::ReleaseChildrenOf(mImpl, &Impl::history);
    send_cleanup<MobileDeviceRequests::NetworkInfoMonitorDestroy>();
    return AbstractObject::Finalize();
}

NetworkInfoMonitorResultHistory* NetworkInfoMonitor::ResultHistoryGet()
{
    if (!mImpl)
        throw std::logic_error("NetworkInfoMonitor used after Finalize()");
    return mImpl->history.Get();
}

} // namespace API
