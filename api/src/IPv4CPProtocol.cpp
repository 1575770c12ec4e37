/*
 * Controls IPv4CP on a PPP session and reads or sets the addresses involved. The object sends
 * nothing in its own name: its requests go through the PPPProtocol it was built with, which must
 * therefore outlive it. Addresses are not cached, so every read is a request.
 */
#include "IPv4CPProtocol.h"

#include "PPPProtocol.h"
#include "PPPRequests.h"

namespace API {

namespace PPPIPv4CPRequests = Korvanta::Communication::PPP::IPv4CP;

/// The protocol's private state: the session its requests address.
class IPv4CPProtocol::Impl
{
public:
    explicit Impl(PPPProtocol& owner) : session(owner) {}

    PPPProtocol& session;
};

IPv4CPProtocol::IPv4CPProtocol(PPPProtocol& session)
    : PPPNetworkControlProtocol(session, "IPv4CP"), mImpl(new Impl(session))
{
}

IPv4CPProtocol::~IPv4CPProtocol() = default;

bool IPv4CPProtocol::Initialize()
{
    // Both attributes are registered before the base initialises, whatever the base then returns.
    RegisterAttribute("IPAddress", &IPv4CPProtocol::IpAddressGet);
    RegisterAttribute("RemoteIPAddress", &IPv4CPProtocol::IpAddressRemoteGet);
    return AbstractObject::Initialize();
}

bool IPv4CPProtocol::Finalize()
{
    return AbstractObject::Finalize();
}

void IPv4CPProtocol::Open()
{
    mImpl->session.send<PPPIPv4CPRequests::Open>();
}

void IPv4CPProtocol::Close()
{
    mImpl->session.send<PPPIPv4CPRequests::Close>();
}

std::string IPv4CPProtocol::IpAddressGet() const
{
    // Allowed in a const method because the session is held as a non-const reference.
    return mImpl->session.send<PPPIPv4CPRequests::GetLocalIPAddress>();
}

void IPv4CPProtocol::IpAddressSet(const std::string& address)
{
    mImpl->session.send<PPPIPv4CPRequests::SetLocalIPAddress>(address);
}

std::string IPv4CPProtocol::IpAddressRemoteGet() const
{
    return mImpl->session.send<PPPIPv4CPRequests::GetRemoteIPAddress>();
}

// Takes no address: a request of its own, not a special text given to IpAddressSet, selects the
// address provided by the peer.
void IPv4CPProtocol::IpAddressPeerProvided()
{
    mImpl->session.send<PPPIPv4CPRequests::SetLocalIPAddressPeerProvided>();
}

} // namespace API
