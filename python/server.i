/* A connected traffic server and what hangs under it: its service information, its physical
 * interfaces with their port-hosting slots, the users of those slots, and the capabilities of
 * ports. All these objects are made and owned by the library tree; only a capability has a
 * delete function, which never destroys one that the tree holds. */

%{
#include <ostream>

#include "Capability.h"
#include "CapabilityValue.h"
#include "InterfaceMonitor.h"
#include "PacketDump.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "PacketvaneServerServiceInfo.h"
#include "PhysicalInterface.h"
#include "ServiceInfo.h"
#include "User.h"
%}

/* The traffic server. */
PV_DOC(API::PacketvaneServer::PhysicalInterfacesGet, "Returns the server's physical interfaces in the order the server reported them.

:returns: a copy of the list taken now (PhysicalInterfaceList).")
PV_DOC(API::PacketvaneServer::PhysicalInterfacesGetByType, "Returns the server's physical interfaces of one type, in the order the server reported them.

:param type: a ``PhysicalInterfaceType_*`` constant.
:type type: int
:returns: a copy of the list taken now (PhysicalInterfaceList); empty for a type no interface has.

Example::

    trunks = server.PhysicalInterfacesGetByType(PhysicalInterfaceType_Trunk)")
PV_DOC(API::PacketvaneServer::InterfaceGetByName, "Returns the port-hosting slot of that name.

:param name: the slot name, such as \"trunk-1-2\" or \"nontrunk-1\".
:type name: str
:returns: the slot (PacketvaneInterface).
:raises ConfigError: when the server has no slot of that name.")
PV_DOC(API::PacketvaneServer::InterfaceNamesGet, "Returns the names of all port-hosting slots of the server: the physical interfaces in order,
each one's slots in order.

:returns: the names (StringList).

Example::

    for name in server.InterfaceNamesGet():
        print(name)")
PV_DOC(API::PacketvaneServer::PacketDumpCreate, "Creates a packet dump on a port-hosting slot of the server, given as a slot object
(PacketvaneInterface) or by its name (str). Blocks until the server has created it.

:returns: the new dump (PacketDump), owned by its slot.
:raises ConfigError: when the server has no slot of that name.
:raises UnsupportedFeature: when the server has no packet dumps.

Example::

    dump = server.PacketDumpCreate(\"trunk-1-1\")")
PV_DOC(API::PacketvaneServer::PacketDumpDestroy, "Destroys a packet dump on the server and in the library; a running download is stopped first.

:param dump: the dump.
:type dump: PacketDump")
PV_DOC(API::PacketvaneServer::InterfaceMonitorCreate, "Creates an interface monitor on a port-hosting slot of the server, given as a slot object
(PacketvaneInterface) or by its name (str). Blocks until the server has created it.

:returns: the new monitor (InterfaceMonitor), owned by its slot.
:raises ConfigError: when the server has no slot of that name.
:raises UnsupportedFeature: when the server has no interface monitors.")
PV_DOC(API::PacketvaneServer::InterfaceMonitorDestroy, "Destroys an interface monitor in the library; the server keeps its monitor.

:param monitor: the monitor.
:type monitor: InterfaceMonitor")
PV_DOC(API::PacketvaneServer::PortCreate, "Creates a test port on a port-hosting slot of the server. Blocks until the server has created
it.

The slot is given as a slot object (PacketvaneInterface), by its name (str), or as a physical
interface and an index: on a trunk the slot \"<physical name>-<index>\", on any other physical
interface its one slot. A slot or physical interface of another server gets the port on that server.

:returns: the new port (PacketvanePort), owned by its slot.
:raises ConfigError: when the server has no slot of that name.

Example::

    port = server.PortCreate(\"trunk-1-1\")
    port = server.PortCreate(server.PhysicalInterfacesGet()[0], 2)")
PV_DOC(API::PacketvaneServer::PortDestroy, "Destroys a port on the server and in the library, with everything created on it.

:param port: the port.
:type port: PacketvanePort")
PV_DOC(API::PacketvaneServer::PortGet, "Returns every port of the server: physical interfaces in order, their slots in order, each
slot's ports in order of creation.

:returns: a copy of the list taken now (PacketvanePortList).")
PV_DOC(API::PacketvaneServer::UsersGet, "Asks the server which users work on which slot and returns them. Every call replaces the users
of the previous call, whose objects are then destroyed.

:returns: the users (UserList).")
PV_DOC(API::PacketvaneServer::Update, "Asks the server for its physical interfaces again; newly reported ones are added, known ones
keep their objects.")
PV_DOC(API::PacketvaneServer::TimestampGet, "Returns the server's clock; asked on every call.

:returns: nanoseconds since the epoch (int).")
PV_DOC(API::PacketvaneServer::PortsStart, "Starts the ports with one request to the server.

:param ports: the server's ports.
:type ports: PacketvanePortList
:raises TechnicalError: naming the port, when a port is another server's; nothing is sent then.

Example::

    server.PortsStart(PacketvanePortList([first, second]))")
PV_DOC(API::PacketvaneServer::PortsStop, "Stops the ports with one request to the server.

:param ports: the server's ports.
:type ports: PacketvanePortList
:raises TechnicalError: naming the port, when a port is another server's; nothing is sent then.")
PV_DOC(API::PacketvaneServer::PortsStartAll, "Starts every port of the server with one request.")
PV_DOC(API::PacketvaneServer::PortsStopAll, "Stops every port of the server with one request.")
PV_DOC(API::PacketvaneServer::ServiceInfoGet, "Returns what the server reports about itself: type, series, version, identifiers, and how it
was reached.

:returns: the service information (PacketvaneServerServiceInfo), owned by the server.

Example::

    print(server.ServiceInfoGet().VersionGet())")
PV_DOC(API::PacketvaneServer::ResultsRefreshAll, "Fetches the current values of every result below the server, in batches (see
``Packetvane.ResultsRefresh``).")

/* Service information. */
PV_DOC(API::PacketvaneServerServiceInfo::ManagementIPAddressGet, "Returns the management addresses of the server: the address it was reached at.

:returns: the addresses (StringList).")
PV_DOC(API::PacketvaneServerServiceInfo::ConnectionHostGet, "Returns the host text the server was connected with.

:returns: the host (str).")
PV_DOC(API::PacketvaneServerServiceInfo::ConnectionIPAddressGet, "Returns the IPv4 address the connection host resolved to, or the host text when it has none.

:returns: the address (str).")
PV_DOC(API::PacketvaneServerServiceInfo::ConnectionPortNumberGet, "Returns the TCP port the server was connected on.

:returns: the port (int).")
PV_DOC(API::ServiceInfo::TypeGet, "Returns the service type; asked once, then remembered.

:returns: the type (str).")
PV_DOC(API::ServiceInfo::SeriesGet, "Returns the series of the service; asked once, then remembered.

:returns: the series (str).")
PV_DOC(API::ServiceInfo::VersionGet, "Returns the version of the service; asked once, then remembered.

:returns: the version text (str).
:raises UnsupportedFeature: when the service cannot report it.")
PV_DOC(API::ServiceInfo::MachineIDGet, "Returns the identifier of the machine the service runs on; asked once, then remembered.

:returns: the identifier (str).")
PV_DOC(API::ServiceInfo::ServiceIDGet, "Returns the identifier of the service; asked once, then remembered.

:returns: the identifier (str).")

/* Physical interfaces. */
PV_DOC(API::PhysicalInterface::IdGet, "Returns the number of the physical interface on its server (0, 1, ...).

:returns: the number (int).")
PV_DOC(API::PhysicalInterface::TypeGet, "Returns the type of the physical interface.

:returns: a ``PhysicalInterfaceType_*`` constant (int).")
PV_DOC(API::PhysicalInterface::MacAddressGet, "Returns the MAC address of the physical interface as the server reports it.

:returns: the address text (str).")
PV_DOC(API::PhysicalInterface::PacketvaneInterfaceGet, "Returns the port-hosting slots of the physical interface: one per switch interface on a trunk,
exactly one otherwise.

:returns: a copy of the list taken now (PacketvaneInterfaceList).")
PV_DOC(API::PhysicalInterface::PacketvaneInterfaceCountGet, "Returns the number of port-hosting slots of the physical interface.

:returns: the count (int).")
PV_DOC(API::PhysicalInterface::LinkStatusGet, "Returns the link status of the physical interface as last reported.

:returns: a ``LinkStatus_*`` constant (int).")
PV_DOC(API::PhysicalInterface::LinkTypeGet, "Returns the link technology of the physical interface.

:returns: ``LinkType_Ethernet`` or ``LinkType_USB`` (int).")
PV_DOC(API::PhysicalInterface::VendorNameGet, "Returns the vendor name of the network card.

:returns: the name (str).")
PV_DOC(API::PhysicalInterface::ProductNameGet, "Returns the product name of the network card.

:returns: the name (str).")

/* Port-hosting slots. */
PV_DOC(API::PacketvaneInterface::GetPhysicalInterface, "Returns the physical interface the slot belongs to.

:returns: the physical interface (PhysicalInterface).")
PV_DOC(API::PacketvaneInterface::NameGet, "Returns the slot name, such as \"trunk-1-4\" or \"nontrunk-1\".

:returns: the name (str).")
PV_DOC(API::PacketvaneInterface::SpeedGet, "Returns the most the slot can transmit; asked on every call.

:returns: bits per second (int).")
PV_DOC(API::PacketvaneInterface::PortIdGet, "Returns the index of the slot on its physical interface (0 for the one slot of a non-trunk).

:returns: the index (int).")
PV_DOC(API::PacketvaneInterface::PortCountGet, "Returns the number of ports on the slot.

:returns: the count (int).")
PV_DOC(API::PacketvaneInterface::PortGet, "Returns the ports of the slot in order of creation.

:returns: a copy of the list taken now (PacketvanePortList).")
PV_DOC(API::PacketvaneInterface::PortCreate, "Creates a test port on the slot. Blocks until the server has created it.

:returns: the new port (PacketvanePort), owned by the slot.")
PV_DOC(API::PacketvaneInterface::PortDestroy, "Destroys a port of the slot on the server and in the library. A port of another slot is
ignored.

:param port: the port.
:type port: PacketvanePort")
PV_DOC(API::PacketvaneInterface::PacketDumpCreate, "Creates a packet dump on the slot. Blocks until the server has created it.

:returns: the new dump (PacketDump), owned by the slot.
:raises UnsupportedFeature: when the server has no packet dumps.")
PV_DOC(API::PacketvaneInterface::PacketDumpDestroy, "Destroys a packet dump of the slot on the server and in the library; a running download is
stopped first. A dump of another slot is ignored.

:param dump: the dump.
:type dump: PacketDump")
PV_DOC(API::PacketvaneInterface::InterfaceMonitorCreate, "Creates an interface monitor on the slot. Blocks until the server has created it.

:returns: the new monitor (InterfaceMonitor), owned by the slot.
:raises UnsupportedFeature: when the server has no interface monitors.")
PV_DOC(API::PacketvaneInterface::InterfaceMonitorDestroy, "Destroys an interface monitor of the slot in the library; the server keeps its monitor. A monitor
of another slot is ignored.

:param monitor: the monitor.
:type monitor: InterfaceMonitor")
PV_DOC(API::PacketvaneInterface::SwitchIdGet, "Returns the identifier of the switch the slot sits on; asked on every call.

:returns: the identifier (int).")

/* Users. */
PV_DOC(API::User::NameGet, "Returns the user's name as the server reported it.

:returns: the name (str).")
PV_DOC(API::User::InterfaceGet, "Returns the slot the user works on.

:returns: the slot (PacketvaneInterface).")

/* Capabilities. */
PV_DOC(API::CapabilityValue::StringGet, "Returns the text of a text value.

:returns: the text (str).
:raises TechnicalError: for a value of another kind.")
PV_DOC(API::CapabilityValue::IntegerGet, "Returns the number of an integer value; 1 or 0 for a boolean one.

:returns: the number (int).
:raises TechnicalError: for a text value.")
PV_DOC(API::CapabilityValue::BooleanGet, "Returns the truth value of a boolean value.

:returns: the value (bool).
:raises TechnicalError: for a value of another kind.")
PV_DOC(API::CapabilityValue::TypeGet, "Returns the kind of the value.

:returns: ``CapabilityValue_Type_BOOLEAN``, ``CapabilityValue_Type_INTEGER`` or
    ``CapabilityValue_Type_STRING`` (int).")
PV_DOC(API::Capability::NameGet, "Returns the name of the capability.

:returns: the name (str).")
PV_DOC(API::Capability::CapabilityDescriptionGet, "Returns what the capability means.

:returns: the description (str).")
PV_DOC(API::Capability::VersionAddedGet, "Returns the server version that introduced the capability.

:returns: the version text (str).")
PV_DOC(API::Capability::ValueGet, "Returns the value of the capability.

:returns: the value (CapabilityValue).

Example::

    value = capability.ValueGet()
    if value.TypeGet() == CapabilityValue_Type_BOOLEAN:
        print(value.BooleanGet())")

namespace std {
class ostream;
}

namespace API {

class PhysicalInterface;
class PacketvaneInterface;
class PacketvaneServerServiceInfo;
class PacketDump;
class InterfaceMonitor;

%nodefaultctor PacketvaneServer;
%nodefaultdtor PacketvaneServer;
class PacketvaneServer : public API::AbstractObject
{
public:
    std::vector< API::PhysicalInterface * > PhysicalInterfacesGet();
    std::vector< API::PhysicalInterface * > PhysicalInterfacesGetByType(API::PhysicalInterfaceType type);
    API::PacketvaneInterface *InterfaceGetByName(std::string const &name);
    std::vector< std::string > InterfaceNamesGet();
    API::PacketDump *PacketDumpCreate(std::string const &name);
    API::PacketDump *PacketDumpCreate(API::PacketvaneInterface &slot);
    void PacketDumpDestroy(API::PacketDump &dump);
    API::InterfaceMonitor *InterfaceMonitorCreate(std::string const &name);
    API::InterfaceMonitor *InterfaceMonitorCreate(API::PacketvaneInterface &slot);
    void InterfaceMonitorDestroy(API::InterfaceMonitor &monitor);
    API::PacketvanePort *PortCreate(std::string const &name);
    API::PacketvanePort *PortCreate(API::PacketvaneInterface &slot);
    API::PacketvanePort *PortCreate(API::PhysicalInterface &physical, int index);
    void PortDestroy(API::PacketvanePort &port);
    std::vector< API::PacketvanePort * > PortGet();
    std::vector< API::User * > UsersGet();
    void Update();
    int64_t TimestampGet() const;
    void PortsStart(std::vector< API::PacketvanePort * > const &ports);
    void PortsStop(std::vector< API::PacketvanePort * > const &ports);
    void PortsStartAll();
    void PortsStopAll();
    API::PacketvaneServerServiceInfo *ServiceInfoGet();
    void ResultsRefreshAll();
};

%nodefaultctor ServiceInfo;
%nodefaultdtor ServiceInfo;
class ServiceInfo : public API::AbstractObject
{
public:
    std::string TypeGet() const;
    std::string SeriesGet() const;
    std::string VersionGet() const;
    std::string MachineIDGet() const;
    std::string ServiceIDGet() const;
};

%nodefaultctor PacketvaneServerServiceInfo;
%nodefaultdtor PacketvaneServerServiceInfo;
class PacketvaneServerServiceInfo : public API::ServiceInfo
{
public:
    std::vector< std::string > ManagementIPAddressGet() const;
    std::string ConnectionHostGet() const;
    std::string ConnectionIPAddressGet() const;
    int ConnectionPortNumberGet() const;
};

%nodefaultctor PhysicalInterface;
%nodefaultdtor PhysicalInterface;
class PhysicalInterface : public API::AbstractObject
{
public:
    int32_t IdGet() const;
    std::string NameGet() const;
    API::PhysicalInterfaceType TypeGet() const;
    std::string MacAddressGet() const;
    std::vector< API::PacketvaneInterface * > PacketvaneInterfaceGet();
    std::size_t PacketvaneInterfaceCountGet() const;
    API::LinkStatus LinkStatusGet() const;
    API::LinkType LinkTypeGet() const;
    std::string VendorNameGet() const;
    std::string ProductNameGet() const;
};

%nodefaultctor PacketvaneInterface;
%nodefaultdtor PacketvaneInterface;
class PacketvaneInterface : public API::AbstractObject
{
public:
    API::PhysicalInterface *GetPhysicalInterface();
    std::string NameGet() const;
    int64_t SpeedGet() const;
    int PortIdGet() const;
    std::size_t PortCountGet() const;
    std::vector< API::PacketvanePort * > PortGet();
    API::PacketvanePort *PortCreate();
    void PortDestroy(API::PacketvanePort &port);
    API::PacketDump *PacketDumpCreate();
    void PacketDumpDestroy(API::PacketDump &dump);
    API::InterfaceMonitor *InterfaceMonitorCreate();
    void InterfaceMonitorDestroy(API::InterfaceMonitor &monitor);
    int64_t SwitchIdGet() const;
};

%nodefaultctor User;
%nodefaultdtor User;
class User : public API::AbstractObject
{
public:
    std::string const &NameGet() const;
    API::PacketvaneInterface *InterfaceGet() const;
};

/* The kind of a value is passed as a number; its constants are among the module's constants. */
%ignore CapabilityValue::Type::BOOLEAN;
%ignore CapabilityValue::Type::INTEGER;
%ignore CapabilityValue::Type::STRING;

%nodefaultctor CapabilityValue;
%nodefaultdtor CapabilityValue;
class CapabilityValue : public API::AbstractObject
{
public:
    enum class Type { BOOLEAN = 0, INTEGER = 1, STRING = 2 };

    std::string StringGet() const;
    int64_t IntegerGet() const;
    bool BooleanGet() const;
    API::CapabilityValue::Type TypeGet() const;
};

/* Writes the name of a value kind onto a stream. No function of the module hands out a stream.
 * A function like any other: arguments that do not convert raise their errors (no
 * NotImplemented for the interpreter to try other operands). */
%rename(__lshift__) operator<<;
%feature("python:maybecall", "0") operator<<;
%feature("python:maybecall", "0") __lshift__;
std::ostream &operator<<(std::ostream &out, API::CapabilityValue::Type type);

/* Destroys the capability without the guard; one that a port still holds is left alone. */
%noexception Capability::~Capability;
%nodefaultctor Capability;
class Capability : public API::AbstractObject
{
public:
    virtual ~Capability();
    std::string NameGet() const;
    std::string CapabilityDescriptionGet() const;
    std::string VersionAddedGet() const;
    API::CapabilityValue &ValueGet() const;
};

}
