#include "PPPoEClient.h"

#include "ChildObject.h"
#include "Engagement.h"
#include "Exception.h"
#include "Future.h"
#include "InvalidEnumException.h"
#include "PPPProtocol.h"
#include "PPPoERequests.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "StringUtils.h"
#include "WaitInterruption.h"

namespace API {

namespace PPPoEClientRequests = Korvanta::Communication::PPPoE::Client;

namespace {

/// Creates the client on the server, for the port, and returns its identifier.
Korvanta::RPC::RemoteId CreatePPPoEClientOnServer(PacketvanePort& port)
{
    return port.send<PPPoEClientRequests::Create>();
}

} // namespace

/// The client's private state: its port, its PPP session, a pending start, the session id and the
/// service name (destroyed in the reverse order).
class PPPoEClient::Impl
{
public:
    explicit Impl(PacketvanePort& owner) : port(owner) {}

    PacketvanePort& port;
    ChildObject<PPPProtocol> ppp;
    std::unique_ptr<Korvanta::RPC::Future<int>> pendingStart;
    int sessionId = 0;
    std::string serviceName;
};

PPPoEClient::PPPoEClient(PacketvanePort& port)
    : Layer25Configuration(port, "PPPoEClient"),
      Korvanta::RPC::ClientObject<PPPoEClient>(port.getClient(), CreatePPPoEClientOnServer(port)),
      mImpl(new Impl(port))
{
}

PPPoEClient::~PPPoEClient() = default;

bool PPPoEClient::Initialize()
{
    RegisterAttribute("ServiceName", &PPPoEClient::ServiceNameGet);
    RegisterAttribute("Status", &PPPoEClient::StatusGet);
    mImpl->ppp = ChildObject<PPPProtocol>(new PPPProtocol(*this));
    return Layer25Configuration::Initialize();
}

bool PPPoEClient::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::ppp);
    return Layer25Configuration::Finalize();
}

PacketvaneServer* PPPoEClient::ServerGet()
{
    return mImpl->port.ServerGet();
}

Schedule* PPPoEClient::createSchedule(const std::type_info& type)
{
    throw PrivateExceptions::NotImplemented("schedules of a PPPoE client (" + Demangle(type.name()) + ")");
}

void PPPoEClient::ServiceNameSet(const std::string& name)
{
    Detail::SendThenKeep<PPPoEClientRequests::SetServiceName>(*this, mImpl->serviceName, name);
}

std::string PPPoEClient::ServiceNameGet() const
{
    return mImpl->serviceName;
}

void PPPoEClient::StartAsync()
{
    if (!mImpl->pendingStart)
        mImpl->pendingStart = std::make_unique<Korvanta::RPC::Future<int>>(send_async<PPPoEClientRequests::Start>());
}

int PPPoEClient::Start()
{
    // A reply sent earlier is taken out of the object before its wait: the object is admitted
    // first, and used until the reply is in.
    const Detail::Engagement starting(*this);
    StartAsync();
    // Taken out before the wait, so that an error or an interrupted wait consumes it too.
    std::unique_ptr<Korvanta::RPC::Future<int>> start = std::move(mImpl->pendingStart);
    int sessionId = 0;
    try {
        sessionId = start->get();
    } catch (const Korvanta::RPC::WaitInterruption::Interrupted&) {
        // The Start went out and the server took it: its reply, which carries the session's
        // identifier, stays pending for the next Start to collect.
        if (starting.Lives())
            mImpl->pendingStart = std::move(start);
        throw;
    }
    mImpl->sessionId = sessionId;
    return sessionId;
}

int PPPoEClient::SessionIdGet() const
{
    return mImpl->sessionId;
}

PPPoEStatus PPPoEClient::StatusGet() const
{
    const int status = send<PPPoEClientRequests::GetStatus>();
    if (static_cast<unsigned>(status) >= 5)
        throw InvalidEnumException<PPPoEClientRequests::Status>(static_cast<PPPoEClientRequests::Status>(status));
    return static_cast<PPPoEStatus>(status);
}

void PPPoEClient::Terminate()
{
    // The end of the session ends a start still pending too, once the Terminate went out: its
    // reply, which would carry the ended session's identifier, is dropped on arrival, and the next
    // Start sends a new start. A refused Terminate leaves it pending.
    Detail::SendThenKeep(*this, [&] { send<PPPoEClientRequests::Terminate>(); }, [&] { mImpl->pendingStart.reset(); });
}

PPPProtocol* PPPoEClient::PppGet()
{
    return mImpl->ppp.Get();
}

} // namespace API
