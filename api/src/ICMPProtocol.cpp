/*
 * Keeps the ICMPv4 echo sessions of one IPv4 configuration. Adding a session first creates it on
 * the server through the port, then wraps the returned id in an ICMPEchoSession that the protocol
 * owns. The protocol itself has no server object, so its own start and end send no request.
 */
#include "ICMPProtocol.h"

#include "ChildObjects.h"
#include "EchoSupport.h"
#include "ICMPEchoSession.h"
#include "ICMPRequests.h"
#include "IPv4Configuration.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"

namespace API {

/// The protocol's private state: its configuration and its sessions (released last first).
class ICMPProtocol::Impl
{
public:
    Impl(ICMPProtocol& self, IPv4Configuration& owningConfiguration) : owner(self), configuration(owningConfiguration)
    {
    }

    /// Creates the session on the server for the port, then adopts it (which sends its settings).
    /// The protocol is admitted before the port's request.
    ICMPEchoSession* addEchoSession(int identifier)
    {
        return sessions.Add(Detail::BuiltUnder(owner, [this, identifier] {
            PacketvanePort& port = *configuration.GetPacketvanePort();
            // The id must come back before the session can be built, because its constructor takes
            // it. The same identifier goes to the server and into the session's cache.
            const Korvanta::RPC::RemoteId id = port.send<Korvanta::Communication::ICMPv4::CreateSession>(identifier);
            return new ICMPEchoSession(owner, id, identifier);
        }));
    }

    ICMPProtocol& owner;
    IPv4Configuration& configuration;
    ChildObjects<ICMPEchoSession> sessions;
};

ICMPProtocol::ICMPProtocol(IPv4Configuration& configuration)
    : AbstractObject(configuration, "ICMPProtocol"), mImpl(new Impl(*this, configuration))
{
}

ICMPProtocol::~ICMPProtocol() = default;

bool ICMPProtocol::Initialize()
{
    return AbstractObject::Initialize();
}

bool ICMPProtocol::Finalize()
{
    // Sessions hold a reference to this protocol and reach the port through it, so they go before
    // the protocol is finalized.
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessions);
    return AbstractObject::Finalize();
}

ICMPEchoSession* ICMPProtocol::SessionAdd()
{
    return mImpl->addEchoSession(Detail::NextEchoIdentifier<ICMPProtocol>());
}

ICMPEchoSession* ICMPProtocol::SessionAdd(int identifier)
{
    return mImpl->addEchoSession(identifier);
}

// The destroy request is not sent here; it belongs to the session's own Finalize.
void ICMPProtocol::SessionDestroy(ICMPEchoSession& session)
{
    mImpl->sessions.Remove(session);
}

std::vector<ICMPEchoSession*> ICMPProtocol::SessionGet()
{
    return mImpl->sessions.Get();
}

PacketvanePort* ICMPProtocol::PortGet()
{
    // The configuration hands out a reference, so the pointer is not null and sessions use it
    // unchecked.
    return &mImpl->configuration.PortGet();
}

PacketvaneServer* ICMPProtocol::ServerGet()
{
    return mImpl->configuration.ServerGet();
}

} // namespace API
