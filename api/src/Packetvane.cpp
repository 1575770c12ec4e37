#include "Packetvane.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "AbstractAsyncResult.h"
#include "AbstractRefreshableResult.h"
#include "ChildObject.h"
#include "ChildObjects.h"
#include "Client.h"
#include "CommunicationCompatibility.h"
#include "Engagement.h"
#include "Exception.h"
#include "Logger.h"
#include "MessageClient.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "RefreshFunctions.h"
#include "ReleaseInOrder.h"
#include "SchedulableObject.h"
#include "Schedule.h"
#include "ScheduleGroup.h"
#include "Trystwell.h"
#include "WaitInterruption.h"
#include "WirelessEndpoint.h"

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

/// The ports of each server, every one of them admitted: a refusal comes before the first
/// server's request.
std::vector<std::pair<PacketvaneServer*, std::vector<PacketvanePort*>>>
AdmittedPortsOf(const std::vector<PacketvaneServer*>& servers)
{
    std::vector<std::pair<PacketvaneServer*, std::vector<PacketvanePort*>>> ports;
    ports.reserve(servers.size());
    for (PacketvaneServer* server : servers) {
        ports.emplace_back(server, server->PortGet());
        Detail::Engagement::AdmitEach(ports.back().second);
    }
    return ports;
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

/// The traffic server or hub among the first ten ancestors of the result (at each level a
/// traffic server first), or null for both.
std::pair<PacketvaneServer*, Trystwell*> OwningServer(AbstractRefreshableResult* result)
{
    constexpr int kLevels = 10;
    AbstractObject* ancestor = result != nullptr ? result->ParentGet() : nullptr;
    for (int level = 0; level < kLevels && ancestor != nullptr; ++level) {
        if (auto* server = dynamic_cast<PacketvaneServer*>(ancestor))
            return {server, nullptr};
        if (auto* hub = dynamic_cast<Trystwell*>(ancestor))
            return {nullptr, hub};
        if (dynamic_cast<Packetvane*>(ancestor) != nullptr)
            break;
        ancestor = ancestor->ParentGet();
    }
    return {nullptr, nullptr};
}

/// "host:port" of a connection the transport lost, as the client's own errors give it.
std::string HostAndPort(const Korvanta::RPC::MessageProtocol::MessageClient::ConnectionError& error)
{
    return error.host + ":" + std::to_string(error.port);
}

/// The error of a traffic server whose connection broke before the server was ready: a listener
/// on port 9001 of the host marks a server of the older protocol, else the server is unreachable
/// (`hostAndPort` is its info).
[[noreturn]] void ThrowConnectionBroken(const std::string& host, const std::string& hostAndPort)
{
    if (CommunicationCompatibility::CheckServer1x(host))
        throw PacketvaneServerIncompatible(host);
    throw PacketvaneServerUnreachable(hostAndPort);
}

/// The local clock in nanoseconds since the epoch, in whole microseconds.
int64_t LocalClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 1000;
}

} // namespace

/// The root's children. The servers are dropped first, then the hubs, then the schedule groups,
/// each list last added first.
class Packetvane::Impl
{
public:
    ~Impl() { release(); }

    /// Releases the children in that order. The root calls it while its state is still there:
    /// what runs during the waits of a server's teardown (a script's signal handler) may still
    /// add children, which are released the same way, until none is left.
    void release() noexcept { Detail::ReleaseInOrder(servers, hubs, groups); }

    ChildObjects<PacketvaneServer> servers;
    ChildObjects<ScheduleGroup> groups;
    ChildObjects<Trystwell> hubs;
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
    std::shared_ptr<ChildObject<Packetvane>>& root = Detail::GetPVPtr();
    // The end of the root is the release of the top of the tree: refused while a teardown below
    // it waits, before anything is released.
    if (root)
        Detail::Engagement::AdmitRelease(*root->Get());
    root.reset();
}

bool Packetvane::Initialize()
{
    return AbstractObject::Initialize();
}

bool Packetvane::Finalize()
{
    if (mImpl)
        mImpl->release();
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
    using TransportError = Korvanta::RPC::MessageProtocol::MessageClient::ConnectionError;
    using TransportTimeout = Korvanta::RPC::MessageProtocol::MessageClient::ConnectionTimeout;
    try {
        return mImpl->servers.Add(new PacketvaneServer(*this, host, port, timeout));
    } catch (const Korvanta::RPC::Client::ConnectionTimeout& error) {
        throw PacketvaneServerUnreachable(error.message());
    } catch (const TransportTimeout& error) {
        throw PacketvaneServerUnreachable(HostAndPort(error));
    } catch (const Korvanta::RPC::Client::ConnectionError& error) {
        ThrowConnectionBroken(host, error.message());
    } catch (const TransportError& error) {
        // A request that was waiting for its reply when the connection broke.
        ThrowConnectionBroken(host, HostAndPort(error));
    }
}

void Packetvane::ServerRemove(PacketvaneServer& server)
{
    mImpl->servers.Remove(server);
}

void Packetvane::ServerRemoveAll()
{
    mImpl->servers.RemoveAll();
}

std::vector<PacketvaneServer*> Packetvane::ServerGet()
{
    return mImpl->servers.Get();
}

std::size_t Packetvane::ServerCount() const
{
    return mImpl->servers.Size();
}

Trystwell* Packetvane::TrystwellAdd(const std::string& host, int port, int64_t timeout)
{
    if (port < 0 || port > 65535)
        throw PrivateExceptions::InvalidPortNumber(port);
    // Every way of failing to reach the hub is the same to the caller: no probe of older hubs.
    try {
        return mImpl->hubs.Add(new Trystwell(*this, host, port, timeout));
    } catch (const Korvanta::RPC::Client::ConnectionError& error) {
        throw TrystwellUnreachable(error.message());
    } catch (const Korvanta::RPC::MessageProtocol::MessageClient::ConnectionError& error) {
        throw TrystwellUnreachable(HostAndPort(error));
    }
}

void Packetvane::TrystwellRemove(Trystwell& hub)
{
    mImpl->hubs.Remove(hub);
}

void Packetvane::TrystwellRemoveAll()
{
    mImpl->hubs.RemoveAll();
}

std::vector<Trystwell*> Packetvane::TrystwellGet()
{
    return mImpl->hubs.Get();
}

void Packetvane::PortsStart(const std::vector<PacketvanePort*>& ports)
{
    // The ports, and the servers above them, are used until the last server's answer.
    const Detail::Engagement::Several used(ports);
    for (const auto& group : GroupByServer(ports, PortServer))
        group.first->PortsStart(group.second);
}

void Packetvane::PortsStop(const std::vector<PacketvanePort*>& ports)
{
    const Detail::Engagement::Several used(ports); // see PortsStart
    for (const auto& group : GroupByServer(ports, PortServer))
        group.first->PortsStop(group.second);
}

void Packetvane::PortsStartAll()
{
    // Every server is used until the last one's answer, also one without ports.
    const std::vector<PacketvaneServer*> servers = ServerGet();
    const Detail::Engagement::Several used(servers);
    for (const auto& server : AdmittedPortsOf(servers))
        server.first->PortsStart(server.second);
}

void Packetvane::PortsStopAll()
{
    const std::vector<PacketvaneServer*> servers = ServerGet(); // see PortsStartAll
    const Detail::Engagement::Several used(servers);
    for (const auto& server : AdmittedPortsOf(servers))
        server.first->PortsStop(server.second);
}

void Packetvane::SchedulesStart(const std::vector<Schedule*>& schedules)
{
    // The schedules, and the objects and servers above them, are used until the last answer.
    const Detail::Engagement::Several used(schedules);
    for (const auto& group : GroupByServer(schedules, ScheduleServer))
        group.first->SchedulesStart(group.second);
}

void Packetvane::SchedulesStop(const std::vector<Schedule*>& schedules)
{
    const Detail::Engagement::Several used(schedules); // see SchedulesStart
    for (const auto& group : GroupByServer(schedules, ScheduleServer))
        group.first->SchedulesStop(group.second);
}

int64_t Packetvane::WirelessEndpointsStart(const std::vector<WirelessEndpoint*>& endpoints)
{
    Trystwell* hub = nullptr;
    for (WirelessEndpoint* endpoint : endpoints) {
        if (endpoint == nullptr)
            throw std::invalid_argument("WirelessEndpointsStart: no endpoint");
        if (hub != nullptr && endpoint->TrystwellGet() != hub)
            throw PrivateExceptions::NotImplemented("Unable to start Wireless Endpoints across multiple Trystwells");
        hub = endpoint->TrystwellGet();
    }
    int64_t offset = 0;
    if (hub != nullptr) {
        const int64_t start = hub->DevicesStart(endpoints);
        offset = start - hub->TimestampGet();
    }
    return offset + LocalClock();
}

void Packetvane::WirelessEndpointsStartAndWait(const std::vector<WirelessEndpoint*>& endpoints)
{
    // The endpoints are used until the sleep ends, so that only their own destruction (or that of
    // their hub) ends it.
    const Detail::Engagement::Several used(endpoints);
    const int64_t start = WirelessEndpointsStart(endpoints);
    const Korvanta::RPC::WaitInterruption::Check check = Korvanta::RPC::WaitInterruption::Installed();
    for (int64_t left = start - LocalClock(); left > 0; left = start - LocalClock()) {
        const std::chrono::nanoseconds slice(left);
        std::this_thread::sleep_for(
            check != nullptr ? std::min<std::chrono::nanoseconds>(slice, Korvanta::RPC::WaitInterruption::Slice)
                             : slice);
        Korvanta::RPC::WaitInterruption::Poll(check);
    }
}

void Packetvane::WirelessEndpointsPrepare(const std::vector<WirelessEndpoint*>& endpoints)
{
    // Every endpoint named is admitted before the first request (a refusal prepares none of
    // them), and used until the last answer.
    const Detail::Engagement::Several used(endpoints);
    for (WirelessEndpoint* endpoint : endpoints)
        endpoint->Prepare();
}

void Packetvane::WirelessEndpointsPrepareAsync(const std::vector<WirelessEndpoint*>& endpoints)
{
    Detail::Engagement::AdmitEach(endpoints);
    for (WirelessEndpoint* endpoint : endpoints)
        endpoint->PrepareAsync();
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
    // The replies come through a batch, not through each result's own requests: the results
    // say themselves that they wait.
    const Detail::Engagement::Several refreshing(results);
    ByServer<AbstractRefreshableResult> byServer;
    std::map<Trystwell*, std::vector<AbstractRefreshableResult*>> byHub;
    for (AbstractRefreshableResult* result : results) {
        const auto owner = OwningServer(result);
        if (owner.first != nullptr)
            byServer[owner.first].push_back(result);
        else if (owner.second != nullptr)
            byHub[owner.second].push_back(result);
    }

    // Every request is out before the first reply is awaited: the traffic servers' groups first,
    // then the hubs'.
    std::vector<std::shared_ptr<AbstractAsyncResult>> pending;
    const auto send = [&pending](const Korvanta::RPC::RequestSender& server,
                                 const std::vector<AbstractRefreshableResult*>& group) {
        for (std::shared_ptr<AbstractAsyncResult>& sent : Detail::RefreshResults(server, group))
            pending.push_back(std::move(sent));
    };
    for (const auto& group : byServer)
        send(*group.first, group.second);
    for (const auto& group : byHub)
        send(*group.first, group.second);
    for (auto sent = pending.rbegin(); sent != pending.rend(); ++sent)
        (*sent)->AcceptResults();
}

} // namespace API
