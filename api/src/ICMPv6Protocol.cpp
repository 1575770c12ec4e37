/*
 * Keeps the ICMPv6 echo sessions of one IPv6 configuration and gives them access to its port. Each
 * session creates itself on the server from its constructor, so adding one means building it and
 * then handing it to the owned list.
 */
#include "ICMPv6Protocol.h"

#include "ChildObjects.h"
#include "EchoSupport.h"
#include "ICMPv6EchoSession.h"
#include "IPv6Configuration.h"
#include "ReleaseChildrenOf.h"

namespace API {

/// The protocol's private state: its configuration and its sessions (released last first).
class ICMPv6Protocol::Impl
{
public:
    explicit Impl(IPv6Configuration& owningConfiguration) : configuration(owningConfiguration) {}

    IPv6Configuration& configuration;
    ChildObjects<ICMPv6EchoSession> sessions;
};

ICMPv6Protocol::ICMPv6Protocol(IPv6Configuration& configuration)
    : AbstractObject(configuration, "ICMPv6Protocol"), mImpl(new Impl(configuration))
{
}

ICMPv6Protocol::~ICMPv6Protocol() = default;

bool ICMPv6Protocol::Initialize()
{
    return AbstractObject::Initialize();
}

bool ICMPv6Protocol::Finalize()
{
    // Sessions refer back to this protocol, so they are released while it is still whole.
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessions);
    return AbstractObject::Finalize();
}

std::vector<ICMPv6EchoSession*> ICMPv6Protocol::SessionGet()
{
    return mImpl->sessions.Get();
}

ICMPv6EchoSession* ICMPv6Protocol::SessionAdd()
{
    return SessionAdd(Detail::NextEchoIdentifier<ICMPv6Protocol>());
}

ICMPv6EchoSession* ICMPv6Protocol::SessionAdd(int identifier)
{
    // The constructor sends CreateSession, so if that throws, Add is not reached and the list
    // stays unchanged. After Add the list owns the session, and the caller gets a plain pointer.
    return mImpl->sessions.Add(new ICMPv6EchoSession(*this, identifier));
}

void ICMPv6Protocol::SessionDestroy(ICMPv6EchoSession& session)
{
    mImpl->sessions.Remove(session);
}

PacketvanePort* ICMPv6Protocol::PortGet()
{
    return &mImpl->configuration.PortGet();
}

} // namespace API
