/*
 * Manages IGMP on one IPv4 configuration: it creates the protocol's object on the server, adds
 * member sessions of versions 1 to 3 and offers protocol counters on demand. Sessions of all
 * versions share one list of the common base type. Finalize releases the sessions and the counters
 * before the protocol's own server object.
 */
#include "IGMPProtocol.h"

#include "ChildObject.h"
#include "ChildObjects.h"
#include "IGMPProtocolInfo.h"
#include "IGMPv1MemberSession.h"
#include "IGMPv2MemberSession.h"
#include "IGMPv3MemberSession.h"
#include "IPv4Configuration.h"
#include "LazyChild.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace IGMPRequests = Korvanta::Communication::IGMP;

/// The protocol's private state: its counters once asked for and its sessions (released in the
/// reverse order: the sessions first, the one added last first).
class IGMPProtocol::Impl
{
public:
    explicit Impl(IGMPProtocol& self) : owner(self) {}

    /// Creates a session of the version on the server, then adopts its handle.
    template <class Session>
    Session* addSession(IGMPRequests::Version version, const std::string& text)
    {
        // The text is turned into an IPv4Address for the request. The session type and the version
        // are separate arguments, so callers must pair them correctly, as the three SessionV…Add
        // methods do.
        return Detail::AddSession<Session, IGMPRequests::CreateSession, Korvanta::IPv4Address>(owner, sessions, version,
                                                                                          text);
    }

    IGMPProtocol& owner;
    // Declared before the sessions, so that it is destroyed after them; members go in reverse
    // order.
    ChildObject<IGMPProtocolInfo> info;
    ChildObjects<IGMPMemberSession> sessions;
};

// The configuration sends Create, and the returned id becomes this protocol's own handle, through
// which later requests go.
IGMPProtocol::IGMPProtocol(IPv4Configuration& configuration)
    : AbstractObject(configuration, "IGMPProtocol"),
      Korvanta::RPC::ClientObject<IGMPProtocol>(configuration.getClient(), configuration.send<IGMPRequests::Create>()),
      mImpl(new Impl(*this))
{
}

IGMPProtocol::~IGMPProtocol() = default;

bool IGMPProtocol::Initialize()
{
    return AbstractObject::Initialize();
}

bool IGMPProtocol::Finalize()
{
    // Children hang on the protocol's server object, so they go before Destroy is sent. The order
    // matches that of the members' destruction.
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessions, &Impl::info);
    send_cleanup<IGMPRequests::Destroy>();
    return AbstractObject::Finalize();
}

IGMPProtocolInfo* IGMPProtocol::ProtocolInfoGet()
{
    return Detail::LazyChild(mImpl->info, *this);
}

void IGMPProtocol::ProtocolInfoDestroy(IGMPProtocolInfo& info)
{
    // Passes the held counters and the given ones, with the message for an object this protocol
    // does not hold.
    Detail::ReleaseHeld(mImpl->info, info, "IGMPProtocol: IGMPProtocolInfo not registered.");
}

IGMPv1MemberSession* IGMPProtocol::SessionV1Add(const std::string& groupAddress)
{
    return mImpl->addSession<IGMPv1MemberSession>(IGMPRequests::Version::IGMPv1, groupAddress);
}

IGMPv2MemberSession* IGMPProtocol::SessionV2Add(const std::string& groupAddress)
{
    return mImpl->addSession<IGMPv2MemberSession>(IGMPRequests::Version::IGMPv2, groupAddress);
}

IGMPv3MemberSession* IGMPProtocol::SessionV3Add(const std::string& groupAddress)
{
    return mImpl->addSession<IGMPv3MemberSession>(IGMPRequests::Version::IGMPv3, groupAddress);
}

// The pointers are of the base type and versions are mixed; VersionGet tells them apart. The
// protocol keeps ownership.
std::vector<IGMPMemberSession*> IGMPProtocol::SessionGet()
{
    return mImpl->sessions.Get();
}

// The three overloads differ only in the session's type, and each removes from the same shared
// list.
void IGMPProtocol::SessionDestroy(IGMPv1MemberSession& session)
{
    mImpl->sessions.Remove(session);
}

void IGMPProtocol::SessionDestroy(IGMPv2MemberSession& session)
{
    mImpl->sessions.Remove(session);
}

void IGMPProtocol::SessionDestroy(IGMPv3MemberSession& session)
{
    mImpl->sessions.Remove(session);
}

} // namespace API
