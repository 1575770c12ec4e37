#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

class AbstractRefreshableResult;
class Packetvane;
class PacketvanePort;
class PacketvaneServer;
class Schedule;
class ScheduleGroup;
class Trystwell;
class WirelessEndpoint;
template <class T>
class ChildObject;

/// The library version text, "2.24.0".
extern const char* const kAPIVersion;

namespace Detail {

/// The owner handle of the process's root: created with the root (and the root's Initialize())
/// on the first call, released at process exit, which finalises the root unless it is gone
/// already. Emptying it destroys the root for good. Blocks while the root initialises; may
/// throw std::bad_alloc on the first call.
std::shared_ptr<ChildObject<Packetvane>>& GetPVPtr();

} // namespace Detail

/// The root of the object tree, one per process: connects traffic servers and owns them, owns the
/// schedule groups, and hands lists of objects of several servers to each owning server.
/// Used from the interpreter's threads, one call at a time.
class Packetvane : public AbstractObject, public proxy::Proxiable<Packetvane>
{
public:
    /// A root without servers. The process's root is reached through InstanceGet(); a root built
    /// directly is independent of it. Does not block; may throw std::bad_alloc.
    Packetvane();
    /// Drops whatever Finalize() did not. Blocks while servers are finalised; does not throw.
    ~Packetvane() override;

    /// The process's root, created on the first call. Does not block after the first call.
    /// Throws std::runtime_error "PV Instance already destroyed." once DestroyInstance() ran.
    static Packetvane* InstanceGet();

    /// Finalises and deletes the process's root for good (creating it first if it never was),
    /// so that every later InstanceGet() throws; a second call does nothing. The end of the root
    /// is the release of the top of the tree: during a wait it is refused while a teardown waits
    /// (nothing is released then). Blocks while the servers are finalised; throws ReentrantCall
    /// when refused, std::bad_alloc.
    static void DestroyInstance();

    /// Registers nothing; returns true. Does not block; does not throw.
    bool Initialize() override;

    /// Drops the servers, last added first, then the hubs, last added first, then the schedule
    /// groups, last created first. Blocks while the servers and hubs are finalised; does not throw.
    bool Finalize() override;

    /// "2.24.0". Does not block; may throw std::bad_alloc.
    std::string APIVersionGet() const;

    /// Connects a traffic server at host:port, discovers its interfaces and adds it, all within
    /// the timeout (nanoseconds; whole seconds are used and anything under one second means
    /// 10 s). Blocks while connecting and initialising, for at most the timeout. Throws
    /// PacketvaneServerUnreachable when the connection is refused, the host does not resolve (a
    /// host text holding a NUL character never does) or the server does not complete the
    /// connection sequence in time, PacketvaneServerIncompatible when a server of the older
    /// protocol answers on port 9001 of the host, PrivateExceptions::InvalidPortNumber for a
    /// port outside 0-65535, and every other error of the server's initialisation unchanged;
    /// nothing is added then. Korvanta::RPC::WaitInterruption::Interrupted passes unchanged.
    PacketvaneServer* ServerAdd(const std::string& host, int port = 9002, int64_t timeout = 10000000000LL);

    /// Finalises and deletes the server if the root holds it; otherwise does nothing. Blocks while
    /// the server is finalised; does not throw.
    void ServerRemove(PacketvaneServer& server);

    /// Removes every server, last added first. Blocks while they are finalised; does not throw.
    void ServerRemoveAll();

    /// The servers in the order added (the root keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    std::vector<PacketvaneServer*> ServerGet();

    /// The number of servers. Does not block; does not throw.
    std::size_t ServerCount() const;

    /// Connects a wireless-endpoint hub at host:port within the timeout (nanoseconds; whole
    /// seconds are used and anything under one second means 10 s) and adds it. Blocks while
    /// connecting, for at most the timeout. Throws TrystwellUnreachable carrying "host:port" for
    /// every connection error (refused, timed out, an unresolvable host, a hub that closes before
    /// its command list), PrivateExceptions::InvalidPortNumber for a port outside 0-65535 before
    /// anything is connected, and every other error of the hub's connection sequence unchanged;
    /// nothing is added then.
    /// Korvanta::RPC::WaitInterruption::Interrupted passes unchanged.
    Trystwell* TrystwellAdd(const std::string& host, int port = 9101, int64_t timeout = 10000000000LL);

    /// Finalises and deletes the hub if the root holds it; otherwise does nothing. Blocks while
    /// the hub is finalised; does not throw.
    void TrystwellRemove(Trystwell& hub);

    /// Removes every hub, last added first. Blocks while they are finalised; does not throw.
    void TrystwellRemoveAll();

    /// The hubs in the order added (the root keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    std::vector<Trystwell*> TrystwellGet();

    // Operations on objects of several servers. Each one groups the objects by owning server
    // (the servers in an order of their own, each server's objects in the order given), hands
    // every group to its server and ends at the first error: the servers before have acted,
    // those after are not asked.

    /// One PacketvaneServer::PortsStart (PortsStop) per server with that server's ports; a port
    /// listed twice is sent twice; nothing is sent for an empty list. Blocks on the servers;
    /// throws the first server's remote or connection error.
    void PortsStart(const std::vector<PacketvanePort*>& ports);
    void PortsStop(const std::vector<PacketvanePort*>& ports);
    /// PacketvaneServer::PortsStartAll() (PortsStopAll()) of every server in the order added.
    /// Blocks on the servers; throws as PortsStart.
    void PortsStartAll();
    void PortsStopAll();

    /// Starts the endpoints through their one hub (Trystwell::DevicesStart, then the hub's clock)
    /// and returns the start instant on the local clock, nanoseconds since the epoch; an empty
    /// list sends nothing and returns the local clock. Blocks on the hub. Throws
    /// PrivateExceptions::NotImplemented "Unable to start Wireless Endpoints across multiple
    /// Trystwells" for endpoints of several hubs (before anything is sent), and the hub's
    /// translated errors.
    int64_t WirelessEndpointsStart(const std::vector<WirelessEndpoint*>& endpoints);
    /// WirelessEndpointsStart, then waits until the start instant has passed. Blocks; throws as
    /// WirelessEndpointsStart, and Korvanta::RPC::WaitInterruption::Interrupted when the
    /// installed check ends the wait.
    void WirelessEndpointsStartAndWait(const std::vector<WirelessEndpoint*>& endpoints);
    /// WirelessEndpoint::Prepare() (PrepareAsync()) of each endpoint in list order, stopping at
    /// the first error, which passes. Blocks as those; throws what they throw, and ReentrantCall
    /// when any endpoint named is refused (before the first request: nothing is sent then).
    void WirelessEndpointsPrepare(const std::vector<WirelessEndpoint*>& endpoints);
    void WirelessEndpointsPrepareAsync(const std::vector<WirelessEndpoint*>& endpoints);

    /// PacketvaneServer::SchedulesStart (SchedulesStop) per server with that server's schedules,
    /// the server being the one of each schedule's schedulable object. Blocks on the servers.
    /// Throws std::runtime_error "There is no server" for a schedulable object without a traffic
    /// server (before anything is sent) and the first failure of a schedule.
    void SchedulesStart(const std::vector<Schedule*>& schedules);
    void SchedulesStop(const std::vector<Schedule*>& schedules);

    /// A new, empty schedule group, child of the root, which owns it until the root is finalised.
    /// Does not block; may throw std::bad_alloc.
    ScheduleGroup* ScheduleGroupCreate();
    /// The schedule groups in creation order (the root keeps ownership). Does not block; may
    /// throw std::bad_alloc.
    std::vector<ScheduleGroup*> ScheduleGroupGet();

    /// Refreshes the results in batches: every result goes to the traffic server or hub found
    /// among its first ten ancestors (a result without one, or a null entry, is skipped; a result
    /// listed more than once is refreshed once, at its first place); the traffic servers' groups
    /// are sent first, then the hubs'; each server or hub gets one batch per result type (or,
    /// lacking the batch command, one request per result), all sent before any reply is awaited;
    /// the replies are then applied, the last sent first.
    /// Blocks on the servers. Throws PrivateExceptions::NotImplemented for a result type that
    /// cannot be refreshed in bulk (before that server's requests are sent), and the first
    /// remote or connection error; replies not yet applied are dropped then.
    void ResultsRefresh(const std::vector<AbstractRefreshableResult*>& results);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
