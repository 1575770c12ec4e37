/* The root of the object tree: obtaining and ending it, connecting and removing traffic servers,
 * and the operations that act on the objects of several servers at once. The root comes into
 * being at the first InstanceGet (or PV) of the process; scripts never construct or delete it. */

%{
#include "Packetvane.h"
#include "AbstractRefreshableResult.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "Schedule.h"
#include "ScheduleGroup.h"
#include "Trystwell.h"
#include "WirelessEndpoint.h"
%}

PV_DOC(API::Packetvane::InstanceGet, "Returns the root of the object tree, creating it on the first call of the process. ``PV()``
is the same function under a short name.

:returns: the root (Packetvane).
:raises RuntimeError: after ``Packetvane.DestroyInstance()`` (\"PV Instance already destroyed.\").

Example::

    root = Packetvane.InstanceGet()")
PV_DOC(API::Packetvane::APIVersionGet, "Returns the version of the library.

:returns: the version text, such as \"2.24.0\" (str).")
PV_DOC(API::Packetvane::ServerAdd, "Connects a traffic server, discovers its physical interfaces and adds it to the root. Blocks
while connecting, for at most the timeout.

:param host: the server's host name or address.
:type host: str
:param port: the server's TCP port (default 9002).
:type port: int
:param timeout: the connection timeout in nanoseconds (default ``Packetvane_DefaultTimeout``,
    10 s); whole seconds are used, and less than one second means 10 s.
:type timeout: int
:returns: the connected server (PacketvaneServer), owned by the root.
:raises PacketvaneServerUnreachable: when the server cannot be reached.
:raises PacketvaneServerIncompatible: when a server of the older generation answers on the host.

Example::

    server = PV().ServerAdd(\"192.168.1.10\")")
PV_DOC(API::Packetvane::TrystwellAdd, "Connects a wireless-endpoint hub and adds it to the root. Blocks while connecting, for at
most the timeout.

:param host: the hub's host name or address.
:type host: str
:param port: the hub's TCP port (default 9101).
:type port: int
:param timeout: the connection timeout in nanoseconds (default ``Packetvane_DefaultTimeout``,
    10 s); whole seconds are used, and less than one second means 10 s.
:type timeout: int
:returns: the connected hub (Trystwell), owned by the root.
:raises TrystwellUnreachable: when the hub cannot be reached.

Example::

    hub = PV().TrystwellAdd(\"192.168.1.20\")")
PV_DOC(API::Packetvane::TrystwellGet, "Returns the connected hubs in the order they were added.

:returns: a copy of the list taken now (TrystwellList).")
PV_DOC(API::Packetvane::TrystwellRemove, "Disconnects a hub and destroys it together with its endpoints and everything on them. A hub
that the root does not hold is ignored.

:param hub: the hub to remove.
:type hub: Trystwell")
PV_DOC(API::Packetvane::TrystwellRemoveAll, "Disconnects and destroys every hub, the last added first.")
PV_DOC(API::Packetvane::WirelessEndpointsStart, "Starts wireless endpoints of one hub together with one request.

:param endpoints: the endpoints.
:type endpoints: WirelessEndpointList
:returns: the start instant in nanoseconds since the epoch on the local clock (int); the local
    clock now for an empty list.
:raises TechnicalError: for endpoints of more than one hub (nothing is started).")
PV_DOC(API::Packetvane::WirelessEndpointsStartAndWait, "Starts wireless endpoints of one hub together, then waits until their start instant has
passed.

:param endpoints: the endpoints.
:type endpoints: WirelessEndpointList
:raises TechnicalError: for endpoints of more than one hub (nothing is started).")
PV_DOC(API::Packetvane::WirelessEndpointsPrepare, "Prepares wireless endpoints one after the other, each waiting like
``WirelessEndpoint.Prepare``; the first error ends the operation.

:param endpoints: the endpoints.
:type endpoints: WirelessEndpointList")
PV_DOC(API::Packetvane::WirelessEndpointsPrepareAsync, "Asks each wireless endpoint to prepare and returns at once.

:param endpoints: the endpoints.
:type endpoints: WirelessEndpointList")
PV_DOC(API::Packetvane::ServerGet, "Returns the connected traffic servers in the order they were added.

:returns: a copy of the list taken now (PacketvaneServerList).")
PV_DOC(API::Packetvane::ServerRemove, "Disconnects a traffic server and destroys it together with everything created on it (its
ports included). A server that the root does not hold is ignored.

:param server: the server to remove.
:type server: PacketvaneServer")
PV_DOC(API::Packetvane::ServerRemoveAll, "Disconnects and destroys every traffic server, the last added first.")
PV_DOC(API::Packetvane::ServerCount, "Returns the number of connected traffic servers.

:returns: the count (int).")
PV_DOC(API::Packetvane::PortsStart, "Starts ports of one or several traffic servers: one request per server, carrying that
server's ports in the given order. Blocks until every server concerned has answered; the first
error ends the operation (the servers after it are not asked).

:param ports: the ports.
:type ports: PacketvanePortList

Example::

    PV().PortsStart(PacketvanePortList([first, second]))")
PV_DOC(API::Packetvane::PortsStop, "Stops ports of one or several traffic servers: one request per server, carrying that server's
ports in the given order. Blocks until every server concerned has answered.

:param ports: the ports.
:type ports: PacketvanePortList")
PV_DOC(API::Packetvane::PortsStartAll, "Starts every port of every traffic server, one request per server.")
PV_DOC(API::Packetvane::PortsStopAll, "Stops every port of every traffic server, one request per server.")
PV_DOC(API::Packetvane::ResultsRefresh, "Fetches the current values of many results at once: each server receives one request per kind
of result, all sent before the first answer is awaited. Results without a server are skipped.

:param results: the results.
:type results: AbstractRefreshableResultList")
PV_DOC(API::Packetvane::SchedulesStart, "Starts schedules of one or several traffic servers, grouped by server. Blocks until every
server concerned has answered.

:param schedules: the schedules.
:type schedules: ScheduleList")
PV_DOC(API::Packetvane::SchedulesStop, "Stops schedules of one or several traffic servers, grouped by server. Blocks until every
server concerned has answered.

:param schedules: the schedules.
:type schedules: ScheduleList")
PV_DOC(API::Packetvane::ScheduleGroupCreate, "Creates an empty schedule group, which the root keeps until it ends.

:returns: the new group (ScheduleGroup).

Example::

    group = PV().ScheduleGroupCreate()")
PV_DOC(API::Packetvane::ScheduleGroupGet, "Returns the schedule groups in creation order.

:returns: a copy of the list taken now (ScheduleGroupList).")
PV_DOC(API::Packetvane::DestroyInstance, "Ends the root for the rest of the process: every server is disconnected and every object of
the tree destroyed. Later calls of ``InstanceGet`` or ``PV`` raise RuntimeError; a second call
does nothing.

:raises RuntimeError: from a signal handler while a call that tears down an object of the tree
    waits (\"reentrant call inside ...\"; nothing is released then).")

namespace API {

%nodefaultctor Packetvane;
%nodefaultdtor Packetvane;
class Packetvane : public API::AbstractObject
{
public:
    static API::Packetvane *InstanceGet();
    std::string APIVersionGet() const;
    API::PacketvaneServer *ServerAdd(std::string const &host, int port = 9002, int64_t timeout = 10000000000LL);
    std::vector< API::PacketvaneServer * > ServerGet();
    void ServerRemove(API::PacketvaneServer &server);
    void ServerRemoveAll();
    API::Trystwell *TrystwellAdd(std::string const &host, int port = 9101, int64_t timeout = 10000000000LL);
    std::vector< API::Trystwell * > TrystwellGet();
    void TrystwellRemove(API::Trystwell &hub);
    void TrystwellRemoveAll();
    std::size_t ServerCount() const;
    void PortsStart(std::vector< API::PacketvanePort * > const &ports);
    void PortsStop(std::vector< API::PacketvanePort * > const &ports);
    void PortsStartAll();
    void PortsStopAll();
    int64_t WirelessEndpointsStart(std::vector< API::WirelessEndpoint * > const &endpoints);
    void WirelessEndpointsStartAndWait(std::vector< API::WirelessEndpoint * > const &endpoints);
    void WirelessEndpointsPrepare(std::vector< API::WirelessEndpoint * > const &endpoints);
    void WirelessEndpointsPrepareAsync(std::vector< API::WirelessEndpoint * > const &endpoints);
    void ResultsRefresh(std::vector< API::AbstractRefreshableResult * > const &results);
    void SchedulesStart(std::vector< API::Schedule * > const &schedules);
    void SchedulesStop(std::vector< API::Schedule * > const &schedules);
    API::ScheduleGroup *ScheduleGroupCreate();
    std::vector< API::ScheduleGroup * > ScheduleGroupGet();
    static void DestroyInstance();
};

}

/* The short name of the root's getter. */
%{
namespace {
API::Packetvane *PV()
{
    return API::Packetvane::InstanceGet();
}
}
%}
API::Packetvane *PV();
