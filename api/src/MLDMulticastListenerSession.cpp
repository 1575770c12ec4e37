/*
 * Represents an MLD listener session that already exists on the server. The constructor takes the
 * session's id, version and address from its caller and sends nothing; the address and version are
 * then answered from these copies. Its counters are a child built on first demand, which can be
 * released alone and built again. Finalize() removes the session from the server.
 */
#include "MLDMulticastListenerSession.h"

#include "ChildObject.h"
#include "Exception.h"
#include "InvalidEnumException.h"
#include "LazyChild.h"
#include "MLDMulticastListenerSessionInfo.h"
#include "MLDProtocol.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace MLDRequests = Korvanta::Communication::MLD;

/// The session's address and version, and its counters once asked for.
class MLDMulticastListenerSession::Impl
{
public:
    Impl(MLDRequests::Version sessionVersion, const Korvanta::IPv6Address& listened)
        : version(sessionVersion), address(listened)
    {
    }

    MLDRequests::Version version;
    Korvanta::IPv6Address address;
    ChildObject<MLDMulticastListenerSessionInfo> info;
};

// No create request is sent here, yet Finalize() destroys the session behind this id, so the id
// should belong to one such object only.
MLDMulticastListenerSession::MLDMulticastListenerSession(MLDProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                                         const Korvanta::Communication::MLD::Version& version,
                                                         Korvanta::IPv6Address address)
    : SchedulableObject(protocol, "MLDMulticastListenerSession"),
      Korvanta::RPC::ClientObject<MLDMulticastListenerSession>(protocol.getClient(), id),
      mImpl(new Impl(version, address))
{
}

MLDMulticastListenerSession::~MLDMulticastListenerSession() = default;

bool MLDMulticastListenerSession::Initialize()
{
    // The base comes first; if it reports failure, no attribute is registered and the failure is
    // passed on.
    if (!SchedulableObject::Initialize())
        return false;
    RegisterAttribute("MulticastAddress", &MLDMulticastListenerSession::MulticastAddressGet);
    RegisterAttribute("Version", &MLDMulticastListenerSession::VersionGet);
    return true;
}

bool MLDMulticastListenerSession::Finalize()
{
    // The information goes first, then the session's own removal is sent and waited for; an
    // information made anew meanwhile goes after it.
    Detail::ReleaseChildrenOf(mImpl, &Impl::info);
    // This waits for the reply, and during the wait SessionInfoGet() may run and build a new
    // information object. If the request throws, neither the second release nor the base's
    // Finalize() runs.
    send<MLDRequests::DestroySession>();
    Detail::ReleaseChildrenOf(mImpl, &Impl::info);
    return SchedulableObject::Finalize();
}

std::string MLDMulticastListenerSession::MulticastAddressGet() const
{
    return mImpl->address.toString();
}

MLDVersion MLDMulticastListenerSession::VersionGet() const
{
    switch (mImpl->version) {
    case MLDRequests::Version::MLDv1:
    case MLDRequests::Version::MLDv2:
        // The cast carries the number over unchanged, so both enums must give MLDv1 and MLDv2 the
        // same values. A value other than these two falls out of the switch and throws.
        return static_cast<MLDVersion>(mImpl->version);
    }
    throw InvalidEnumerator(mImpl->version);
}

MLDProtocol* MLDMulticastListenerSession::GetMLDProtocol()
{
    // The cast gives null both for a missing parent and for a parent of another class, so both end
    // in the exception below.
    auto* protocol = dynamic_cast<MLDProtocol*>(ParentGet());
    if (protocol == nullptr)
        throw PrivateExceptions::NullPointerException("MLDProtocol");
    return protocol;
}

MLDMulticastListenerSessionInfo* MLDMulticastListenerSession::SessionInfoGet()
{
    return Detail::LazyChild(mImpl->info, *this);
}

void MLDMulticastListenerSession::SessionInfoDestroy(MLDMulticastListenerSessionInfo& info)
{
    // The object passed must be the one held here; the text is the error for one that is not.
    // After a release, the next SessionInfoGet() builds a new one.
    Detail::ReleaseHeld(mImpl->info, info,
                        "MLDMulticastListenerSession: MLDMulticastListenerSessionInfo not registered.");
}

} // namespace API
