/*
 * Controls IPv6CP on a PPP session and reads the interface identifiers of both ends. Requests are
 * addressed to the PPPProtocol passed to the constructor, which has to outlive this object.
 * Nothing is cached, so repeated reads ask again.
 */
#include "IPv6CPProtocol.h"

#include "PPPProtocol.h"
#include "PPPRequests.h"

namespace API {

namespace PPPIPv6CPRequests = Korvanta::Communication::PPP::IPv6CP;

/// The protocol's private state: the session its requests address.
class IPv6CPProtocol::Impl
{
public:
    explicit Impl(PPPProtocol& owner) : session(owner) {}

    PPPProtocol& session;
};

IPv6CPProtocol::IPv6CPProtocol(PPPProtocol& session)
    : PPPNetworkControlProtocol(session, "IPv6CP"), mImpl(new Impl(session))
{
}

IPv6CPProtocol::~IPv6CPProtocol() = default;

bool IPv6CPProtocol::Initialize()
{
    // The remote attribute carries "Remote" at the end of its name, unlike "RemoteIPAddress" in
    // IPv4CPProtocol; code that looks attributes up by name has to follow each spelling.
    RegisterAttribute("InterfaceIdentifier", &IPv6CPProtocol::InterfaceIdentifierGet);
    RegisterAttribute("InterfaceIdentifierRemote", &IPv6CPProtocol::InterfaceIdentifierRemoteGet);
    return AbstractObject::Initialize();
}

bool IPv6CPProtocol::Finalize()
{
    return AbstractObject::Finalize();
}

void IPv6CPProtocol::Open()
{
    mImpl->session.send<PPPIPv6CPRequests::Open>();
}

void IPv6CPProtocol::Close()
{
    mImpl->session.send<PPPIPv6CPRequests::Close>();
}

std::string IPv6CPProtocol::InterfaceIdentifierGet() const
{
    return mImpl->session.send<PPPIPv6CPRequests::GetLocalInterfaceId>();
}

std::string IPv6CPProtocol::InterfaceIdentifierRemoteGet() const
{
    return mImpl->session.send<PPPIPv6CPRequests::GetRemoteInterfaceId>();
}

} // namespace API
