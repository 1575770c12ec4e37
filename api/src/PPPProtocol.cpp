/*
 * Creates a PPP session on the server on top of a PPPoE client and holds the protocol objects
 * configured on it. The Add methods make PAP, CHAP, IPCP or IPv6CP objects that are given this
 * session, and the matching Get methods list them. Finalize releases them before the base class
 * finalizes.
 */
#include "PPPProtocol.h"

#include "CHAPProtocol.h"
#include "ChildObjects.h"
#include "IPv4CPProtocol.h"
#include "IPv6CPProtocol.h"
#include "PAPProtocol.h"
#include "PPPRequests.h"
#include "PPPoEClient.h"
#include "ReleaseChildrenOf.h"

namespace API {

/// The session's private state: its port and PPPoE client, and the protocol objects of each kind
/// (released in the reverse order).
class PPPProtocol::Impl
{
public:
    Impl(PacketvanePort& port, PPPoEClient& client) : port(port), client(client) {}

    // Port and client are references, not owned: both must outlive the session.
    PacketvanePort& port;
    PPPoEClient& client;
    ChildObjects<PAPProtocol> pap;
    ChildObjects<CHAPProtocol> chap;
    ChildObjects<IPv4CPProtocol> ipcp;
    ChildObjects<IPv6CPProtocol> ipv6cp;
};

// The request goes through the client because the session has no identifier yet; the reply is the
// identifier ClientObject is built with. The bases are built before mImpl, so a failed request
// throws before Impl is allocated.
PPPProtocol::PPPProtocol(PPPoEClient& client)
    : AbstractObject(client, "PPP"),
      Korvanta::RPC::ClientObject<PPPProtocol>(client.getClient(),
                                               client.send<Korvanta::Communication::PPP::CreateOnTopOfPPPoE>()),
      mImpl(new Impl(client.PortGet(), client))
{
}

PPPProtocol::~PPPProtocol() = default;

bool PPPProtocol::Initialize()
{
    return AbstractObject::Initialize();
}

bool PPPProtocol::Finalize()
{
    // The protocol objects work on this session (PAP sends through a reference to it), so they are
    // released while it is still whole.
    Detail::ReleaseChildrenOf(mImpl, &Impl::ipv6cp, &Impl::ipcp, &Impl::chap, &Impl::pap);
    return AbstractObject::Finalize();
}

PacketvanePort& PPPProtocol::PortGet()
{
    return mImpl->port;
}

const PacketvanePort& PPPProtocol::PortGet() const
{
    return mImpl->port;
}

PAPProtocol* PPPProtocol::AuthProtocolPapAdd()
{
    // Each call makes another object, even when one exists: after two calls AuthProtocolPapGet
    // lists two.
    return mImpl->pap.Add(new PAPProtocol(*this));
}

CHAPProtocol* PPPProtocol::AuthProtocolChapAdd()
{
    return mImpl->chap.Add(new CHAPProtocol(*this));
}

IPv4CPProtocol* PPPProtocol::NcpIpcpAdd()
{
    return mImpl->ipcp.Add(new IPv4CPProtocol(*this));
}

IPv6CPProtocol* PPPProtocol::NcpIpv6cpAdd()
{
    return mImpl->ipv6cp.Add(new IPv6CPProtocol(*this));
}

std::vector<PAPProtocol*> PPPProtocol::AuthProtocolPapGet()
{
    // The pointers are borrowed: the list keeps the objects until Finalize releases them.
    return mImpl->pap.Get();
}

std::vector<CHAPProtocol*> PPPProtocol::AuthProtocolChapGet()
{
    return mImpl->chap.Get();
}

std::vector<IPv4CPProtocol*> PPPProtocol::NcpIpcpGet()
{
    return mImpl->ipcp.Get();
}

std::vector<IPv6CPProtocol*> PPPProtocol::NcpIpv6cpGet()
{
    return mImpl->ipv6cp.Get();
}

} // namespace API
