/*
 * Common part of the IGMP sessions of all three versions: the group address, the version and the
 * counters object. The session is already on the server when it is built, so the constructor takes
 * over its id. Group and version are set once and have no setter here, so their getters need no
 * request.
 */
#include "IGMPMemberSession.h"

#include "ChildObject.h"
#include "Exception.h"
#include "IGMPMemberSessionInfo.h"
#include "IGMPProtocol.h"
#include "InvalidEnumException.h"
#include "LazyChild.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace IGMPRequests = Korvanta::Communication::IGMP;

/// The session's group and version, and its counters once asked for.
class IGMPMemberSession::Impl
{
public:
    Impl(IGMPRequests::Version sessionVersion, const Korvanta::IPv4Address& group) : version(sessionVersion), address(group)
    {
    }

    IGMPRequests::Version version;
    Korvanta::IPv4Address address;
    ChildObject<IGMPMemberSessionInfo> info;
};

IGMPMemberSession::IGMPMemberSession(IGMPProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                     const Korvanta::Communication::IGMP::Version& version,
                                     Korvanta::IPv4Address address)
    : SchedulableObject(protocol, "IGMPMemberSession"),
      Korvanta::RPC::ClientObject<IGMPMemberSession>(protocol.getClient(), id),
      mImpl(new Impl(version, address))
{
}

IGMPMemberSession::~IGMPMemberSession() = default;

bool IGMPMemberSession::Initialize()
{
    // The base goes first, and if it fails no attribute is registered.
    if (!SchedulableObject::Initialize())
        return false;
    RegisterAttribute("MulticastAddress", &IGMPMemberSession::MulticastAddressGet);
    RegisterAttribute("Version", &IGMPMemberSession::VersionGet);
    return true;
}

bool IGMPMemberSession::Finalize()
{
    // The information goes first, then the session's own removal is sent and waited for; an
    // information made anew meanwhile goes after it.
    Detail::ReleaseChildrenOf(mImpl, &Impl::info);
    send<IGMPRequests::DestroySession>();
    Detail::ReleaseChildrenOf(mImpl, &Impl::info);
    return SchedulableObject::Finalize();
}

std::string IGMPMemberSession::MulticastAddressGet() const
{
    return mImpl->address.toString();
}

IGMPVersion IGMPMemberSession::VersionGet() const
{
    // The cast relies on both enumerations giving the three versions the same numbers. A value
    // outside them, such as one cast from a bad integer, falls out of the switch to the throw.
    switch (mImpl->version) {
    case IGMPRequests::Version::IGMPv1:
    case IGMPRequests::Version::IGMPv2:
    case IGMPRequests::Version::IGMPv3:
        return static_cast<IGMPVersion>(mImpl->version);
    }
    throw InvalidEnumerator(mImpl->version);
}

IGMPProtocol* IGMPMemberSession::GetIGMPProtocol()
{
    // The parent is known only by its general type. Throwing on a mismatch means callers get a
    // non-null pointer.
    auto* protocol = dynamic_cast<IGMPProtocol*>(ParentGet());
    if (protocol == nullptr)
        throw PrivateExceptions::NullPointerException("IGMPProtocol");
    return protocol;
}

IGMPMemberSessionInfo* IGMPMemberSession::SessionInfoGet()
{
    // Built on first request, which creates a counters object on the server and takes a first
    // reading.
    return Detail::LazyChild(mImpl->info, *this);
}

void IGMPMemberSession::SessionInfoDestroy(IGMPMemberSessionInfo& info)
{
    // The held object and the given one are both passed, along with the message for an info this
    // session does not hold. Once released, it must no longer be used.
    Detail::ReleaseHeld(mImpl->info, info, "IGMPMemberSession: IGMPMemberSessionInfo not registered.");
}

} // namespace API
