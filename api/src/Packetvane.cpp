#include "Packetvane.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "AbstractAsyncResult.h"
#include "AbstractRefreshableResult.h"
#include "ChildObject.h"
#include "ChildObjects.h"
#include "Client.h"
#include "CommunicationCompatibility.h"
#include "Exception.h"
#include "Logger.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "RefreshFunctions.h"
#include "SchedulableObject.h"
#include "Schedule.h"
#include "ScheduleGroup.h"

namespace API {

const char* const kAPIVersion = "2.24.0";

namespace {

/// The objects of a bulk operation by owning server, each server's in the order given. Keyed by
/// the server object, so the order of the servers means nothing to the caller.
template <class T>
using ByServer = std::map<PacketvaneServer*, std::vector<T*>>;

/// Groups the objects by the server `serverOf` gives for each.
template <class T, class ServerOf>
ByServer<T> GroupByServer(const std::vector<T*>& objects, ServerOf serverOf)
{
    ByServer<T> groups;
    for (T* object : objects)
        groups[serverOf(*object)].push_back(object);
    return groups;
}

/// The traffic server of the port.
PacketvaneServer* PortServer(PacketvanePort& port)
{
    return port.ServerGet();
}

/// The traffic server of the schedule's schedulable object.
PacketvaneServer* ScheduleServer(Schedule& schedule)
{
    return schedule.GetSchedulableObject().ServerGet();
}

/// The traffic server among the first ten ancestors of the result, or null.
PacketvaneServer* OwningServer(AbstractRefreshableResult* result)
{
    constexpr int kLevels = 10;
    AbstractObject* ancestor = result != nullptr ? result->ParentGet() : nullptr;
    for (int level = 0; level < kLevels && ancestor != nullptr; ++level) {
        if (auto* server = dynamic_cast<PacketvaneServer*>(ancestor))
            return server;
        // The hubs are looked for here, after the traffic servers, once the root has hubs.
        if (dynamic_cast<Packetvane*>(ancestor) != nullptr)
            break;
        ancestor = ancestor->ParentGet();
    }
    return nullptr;
}

} // namespace

/// The root's children. The servers are dropped first (the hubs next), last added first; the
/// schedule groups then go with the rest of the state, last created first.
class Packetvane::Impl
{
public:
    ~Impl() { servers.Clear(); }

    ChildObjects<PacketvaneServer> servers;
    ChildObjects<ScheduleGroup> groups;
    // The hubs follow here.
};

namespace Detail {

std::shared_ptr<ChildObject<Packetvane>>& GetPVPtr()
{
    static std::shared_ptr<ChildObject<Packetvane>> owner = [] {
        // The logger is made first so that it outlives the root, whose release at exit still logs.
        Korvanta::Logging::Logger::Instance();
        return std::make_shared<ChildObject<Packetvane>>(new Packetvane());
    }();
    return owner;
}

} // namespace Detail

Packetvane::Packetvane() : AbstractObject(nullptr, "Packetvane"), mImpl(new Impl) {}

Packetvane::~Packetvane() = default;

Packetvane* Packetvane::InstanceGet()
{
    static const std::weak_ptr<ChildObject<Packetvane>> observer = Detail::GetPVPtr();
    const std::shared_ptr<ChildObject<Packetvane>> root = observer.lock();
    if (!root)
        throw std::runtime_error("PV Instance already destroyed.");
    return root->Get();
}

void Packetvane::DestroyInstance()
{
    Detail::GetPVPtr().reset();
}

bool Packetvane::Initialize()
{
    return AbstractObject::Initialize();
}

bool Packetvane::Finalize()
{
    mImpl.reset();
    return AbstractObject::Finalize();
}

std::string Packetvane::APIVersionGet() const
{
    return kAPIVersion;
}

PacketvaneServer* Packetvane::ServerAdd(const std::string& host, int port, int64_t timeout)
{
    if (port < 0 || port > 65535)
        throw PrivateExceptions::InvalidPortNumber(port);
    try {
        return mImpl->servers.Add(new PacketvaneServer(*this, host, port, timeout));
    } catch (const Korvanta::RPC::Client::ConnectionTimeout& error) {
        throw PacketvaneServerUnreachable(error.message());
    } catch (const Korvanta::RPC::Client::ConnectionError& error) {
        if (CommunicationCompatibility::CheckServer1x(host))
            throw PacketvaneServerIncompatible(host);
        throw PacketvaneServerUnreachable(error.message());
    }
}

void Packetvane::ServerRemove(PacketvaneServer& server)
{
    mImpl->servers.Remove(server);
}

void Packetvane::ServerRemoveAll()
{
    mImpl->servers.Clear();
}

std::vector<PacketvaneServer*> Packetvane::ServerGet()
{
    return mImpl->servers.Get();
}

std::size_t Packetvane::ServerCount() const
{
    return mImpl->servers.Get().size();
}

void Packetvane::PortsStart(const std::vector<PacketvanePort*>& ports)
{
    for (const auto& group : GroupByServer(ports, PortServer))
        group.first->PortsStart(group.second);
}

void Packetvane::PortsStop(const std::vector<PacketvanePort*>& ports)
{
    for (const auto& group : GroupByServer(ports, PortServer))
        group.first->PortsStop(group.second);
}

void Packetvane::PortsStartAll()
{
    for (PacketvaneServer* server : ServerGet())
        server->PortsStartAll();
}

void Packetvane::PortsStopAll()
{
    for (PacketvaneServer* server : ServerGet())
        server->PortsStopAll();
}

void Packetvane::SchedulesStart(const std::vector<Schedule*>& schedules)
{
    for (const auto& group : GroupByServer(schedules, ScheduleServer))
        group.first->SchedulesStart(group.second);
}

void Packetvane::SchedulesStop(const std::vector<Schedule*>& schedules)
{
    for (const auto& group : GroupByServer(schedules, ScheduleServer))
        group.first->SchedulesStop(group.second);
}

ScheduleGroup* Packetvane::ScheduleGroupCreate()
{
    return mImpl->groups.Add(new ScheduleGroup(*this));
}

std::vector<ScheduleGroup*> Packetvane::ScheduleGroupGet()
{
    return mImpl->groups.Get();
}

void Packetvane::ResultsRefresh(const std::vector<AbstractRefreshableResult*>& results)
{
    ByServer<AbstractRefreshableResult> byServer;
    for (AbstractRefreshableResult* result : results) {
        if (PacketvaneServer* server = OwningServer(result))
            byServer[server].push_back(result);
    }

    // Every request is out before the first reply is awaited. The hubs' groups follow the
    // servers' once the root has hubs.
    std::vector<std::shared_ptr<AbstractAsyncResult>> pending;
    for (const auto& group : byServer) {
        for (std::shared_ptr<AbstractAsyncResult>& sent : Detail::RefreshResults(group.first->getClient(), group.second))
            pending.push_back(std::move(sent));
    }
    for (auto sent = pending.rbegin(); sent != pending.rend(); ++sent)
        (*sent)->AcceptResults();
}

} // namespace API
