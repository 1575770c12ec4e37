#include "PacketvanePort.h"

#include "HostUtils.h"
#include "PacketvaneInterface.h"
#include "PhysicalInterface.h"
#include "PortRequests.h"
#include "SendRequest.h"

namespace API {

namespace Request = Korvanta::Communication::Port;

namespace {

/// Creates the port on the server and returns its identifier.
Korvanta::RPC::RemoteId CreateOnServer(PacketvaneInterface& slot)
{
    return Detail::SendRequest<Request::Create>(slot.getClient(), slot.getRemoteId(), IdentifyUser());
}

} // namespace

/// The port's private state: everything configured on the port, released in reverse order.
class PacketvanePort::Impl
{
public:
    Impl(PacketvanePort& owner, PacketvaneInterface& slot) : port(owner), interface(slot) {}

    PacketvanePort& port;
    PacketvaneInterface& interface;
};

PacketvanePort::PacketvanePort(PacketvaneInterface& slot)
    : AbstractObject(slot, "PacketvanePort"),
      Korvanta::RPC::ClientObject<PacketvanePort>(slot.getClient(), CreateOnServer(slot)),
      mImpl(new Impl(*this, slot))
{
}

PacketvanePort::~PacketvanePort() = default;

bool PacketvanePort::Initialize()
{
    RegisterAttribute("Name", &PacketvanePort::InterfaceNameGet);
    return AbstractObject::Initialize();
}

bool PacketvanePort::Finalize()
{
    mImpl.reset();
    getClient().send_no_return<Request::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

std::string PacketvanePort::InterfaceNameGet() const
{
    return GetPacketvaneInterface()->NameGet();
}

PacketvaneInterface* PacketvanePort::GetPacketvaneInterface() const
{
    return &mImpl->interface;
}

PacketvaneServer* PacketvanePort::ServerGet() const
{
    return GetPacketvaneInterface()->GetPhysicalInterface()->GetPacketvaneServer();
}

int64_t PacketvanePort::InterfaceSpeedGet() const
{
    return GetPacketvaneInterface()->SpeedGet();
}

int64_t PacketvanePort::InterfaceSwitchIdGet() const
{
    return GetPacketvaneInterface()->SwitchIdGet();
}

} // namespace API
