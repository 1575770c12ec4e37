#include "MLDProtocol.h"

#include "ChildObject.h"
#include "ChildObjects.h"
#include "IPv6Configuration.h"
#include "LazyChild.h"
#include "MLDProtocolInfo.h"
#include "MLDv1MulticastListenerSession.h"
#include "MLDv2MulticastListenerSession.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace MLDRequests = Korvanta::Communication::MLD;

/// The protocol's private state: its counters once asked for and its sessions (released in the
/// reverse order: the sessions first, the one added last first).
class MLDProtocol::Impl
{
public:
    explicit Impl(MLDProtocol& self) : owner(self) {}

    /// Creates a session of the version on the server, then adopts its handle.
    template <class Session>
    Session* addSession(MLDRequests::Version version, const std::string& text)
    {
        return Detail::AddSession<Session, MLDRequests::CreateSession, Korvanta::IPv6Address>(owner, sessions, version,
                                                                                          text);
    }

    MLDProtocol& owner;
    ChildObject<MLDProtocolInfo> info;
    ChildObjects<MLDMulticastListenerSession> sessions;
};

MLDProtocol::MLDProtocol(IPv6Configuration& configuration)
    : AbstractObject(configuration, "MLDProtocol"),
      Korvanta::RPC::ClientObject<MLDProtocol>(configuration.getClient(), configuration.send<MLDRequests::Create>()),
      mImpl(new Impl(*this))
{
}

MLDProtocol::~MLDProtocol() = default;

bool MLDProtocol::Initialize()
{
    return AbstractObject::Initialize();
}

bool MLDProtocol::Finalize()
{
    // The children go also when the engine's destruction fails: none of their teardowns may wait
    // while the state that holds them is being destroyed.
    try {
        send<MLDRequests::Destroy>();
    } catch (...) {
        Detail::ReleaseChildrenOf(mImpl, &Impl::sessions, &Impl::info);
        throw;
    }
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessions, &Impl::info);
    return AbstractObject::Finalize();
}

MLDProtocolInfo* MLDProtocol::ProtocolInfoGet()
{
    return Detail::LazyChild(mImpl->info, *this);
}

void MLDProtocol::ProtocolInfoDestroy(MLDProtocolInfo& info)
{
    Detail::ReleaseHeld(mImpl->info, info, "MLDProtocol: MLDProtocolInfo not registered.");
}

MLDv1MulticastListenerSession* MLDProtocol::SessionV1Add(const std::string& address)
{
    return mImpl->addSession<MLDv1MulticastListenerSession>(MLDRequests::Version::MLDv1, address);
}

MLDv2MulticastListenerSession* MLDProtocol::SessionV2Add(const std::string& address)
{
    return mImpl->addSession<MLDv2MulticastListenerSession>(MLDRequests::Version::MLDv2, address);
}

std::vector<MLDMulticastListenerSession*> MLDProtocol::SessionGet()
{
    return mImpl->sessions.Get();
}

void MLDProtocol::SessionDestroy(MLDv1MulticastListenerSession& session)
{
    mImpl->sessions.Remove(session);
}

void MLDProtocol::SessionDestroy(MLDv2MulticastListenerSession& session)
{
    mImpl->sessions.Remove(session);
}

} // namespace API
