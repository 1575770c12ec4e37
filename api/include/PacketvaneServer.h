#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "PhysicalInterfaceEnums.h"
#include "Proxy.h"
#include "ServerRequestSender.h"

namespace Korvanta {
namespace RPC {
class Client;
class Exception;
} // namespace RPC
} // namespace Korvanta

namespace API {

class InterfaceMonitor;
class PacketDump;
class Packetvane;
class PacketvaneInterface;
class PacketvanePort;
class PacketvaneServerServiceInfo;
class PhysicalInterface;
class Schedule;
class User;

namespace Detail {

/// The connection timeout handed to the RPC client: the nanoseconds in whole seconds, truncated;
/// 0 (the client's default of 10 s) for anything under one second, negative values included;
/// at most the largest int, so that a huge timeout never wraps into a short or negative one.
/// Does not block; does not throw.
int ConnectTimeoutSeconds(int64_t nanoseconds) noexcept;

} // namespace Detail

/// One connected traffic server: owns the connection, mirrors the server's physical interfaces
/// with their port-hosting slots, owns the server's users and service information, and turns the
/// server's errors into API exceptions once initialised. Used from the interpreter's threads,
/// one call at a time.
class PacketvaneServer : public AbstractObject, public ServerRequestSender, public proxy::Proxiable<PacketvaneServer>
{
public:
    class Impl;

    /// Connects to host:port (the low 16 bits of the port) within the timeout (nanoseconds, see
    /// Detail::ConnectTimeoutSeconds), fetches the server's command list and creates the service
    /// information. The connection sequence, Initialize() included, is due by the client's
    /// connection deadline. Blocks while connecting. Throws
    /// Korvanta::RPC::Client::ConnectionTimeout when no connection is made in time (refused ones
    /// included) or the sequence is not done in time, Korvanta::RPC::Client::ConnectionError for
    /// a host that does not resolve, and the errors of the command-list request.
    PacketvaneServer(Packetvane& root, const std::string& host, int port, int64_t timeout);

    /// Drops whatever Finalize() did not, closing the connection last. Blocks while children are
    /// finalised and the connection closes; does not throw.
    ~PacketvaneServer() override;

    /// Discovers the physical interfaces (Update()), registers "Timestamp" and installs the
    /// translation of the server's errors. Ends the connection sequence: blocks on the server
    /// until the connection's deadline at most. Throws the errors of Update(), untranslated, and
    /// Korvanta::RPC::Client::ConnectionTimeout when the deadline passes.
    bool Initialize() override;

    /// Puts the client's default error handling back, drops the users, the physical interfaces
    /// (with everything created on them) and the service information; the connection closes with
    /// the destructor, once nothing below waits on it. Blocks while they are finalised; does not
    /// throw.
    bool Finalize() override;

    /// Sends "Server.GetInterfaces": a descriptor with a known MAC address refreshes that physical
    /// interface, a new one of a known type becomes a physical interface named "<type>-<n>"
    /// (n counting that type from 1 on this server), one of an unknown type is logged at ERROR and
    /// skipped. Blocks on the server. Throws the remote and connection errors of the request,
    /// TechnicalError for a malformed reply or interface record, and the errors of a new physical
    /// interface's initialisation.
    void Update();

    /// The server's clock ("Server.GetCurrentTimestamp"), nanoseconds since the epoch; asked on
    /// every call. Blocks on the server; throws its remote and connection errors.
    int64_t TimestampGet() const;

    /// The connection, through which every object below the server sends its requests (the
    /// server's own requests, which name no object, go out as the server's: send<Req>()); valid
    /// while the server lives. Does not block; throws std::logic_error after Finalize().
    Korvanta::RPC::Client& getClient() const override;

    /// The service information (the server keeps ownership). Does not block; throws
    /// std::logic_error after Finalize().
    PacketvaneServerServiceInfo* ServiceInfoGet();

    /// The one slot bearing the name (byte for byte). Does not block. Throws
    /// PrivateExceptions::UnknownPacketvaneInterface with the name when none does, TechnicalError
    /// "Detected interfaces with identical ids" when several do.
    PacketvaneInterface* InterfaceGetByName(const std::string& name);

    /// A new port on the slot of that name. Blocks on the server. Throws as InterfaceGetByName and
    /// as PacketvaneInterface::PortCreate.
    PacketvanePort* PortCreate(const std::string& name);
    /// A new port on the slot. Blocks on the server; throws as PacketvaneInterface::PortCreate.
    PacketvanePort* PortCreate(PacketvaneInterface& slot);
    /// A new port on slot "<name>-<index>" of a trunk, or on the one slot of another physical
    /// interface (the index is then not used), looked up on the physical interface's own server.
    /// Blocks on that server; throws as PortCreate(name).
    PacketvanePort* PortCreate(PhysicalInterface& physical, int index);

    /// Destroys the port through its own slot (nothing if the slot does not hold it). Does not wait
    /// for the server; does not throw.
    void PortDestroy(PacketvanePort& port);

    /// A new packet dump on the slot of that name, or on the slot. Blocks on the server. Throws as
    /// InterfaceGetByName and as PacketvaneInterface::PacketDumpCreate.
    PacketDump* PacketDumpCreate(const std::string& name);
    PacketDump* PacketDumpCreate(PacketvaneInterface& slot);
    /// Destroys the dump through its own slot (nothing if the slot does not hold it). Blocks while
    /// its download stops; does not throw.
    void PacketDumpDestroy(PacketDump& dump);
    /// A new interface monitor on the slot of that name, or on the slot. Blocks on the server.
    /// Throws as InterfaceGetByName and as PacketvaneInterface::InterfaceMonitorCreate.
    InterfaceMonitor* InterfaceMonitorCreate(const std::string& name);
    InterfaceMonitor* InterfaceMonitorCreate(PacketvaneInterface& slot);
    /// Destroys the monitor through its own slot (nothing if the slot does not hold it). Does not
    /// block; does not throw.
    void InterfaceMonitorDestroy(InterfaceMonitor& monitor);

    /// Every port below the server: physical interfaces in order, their slots in order, each
    /// slot's ports in order of creation. Does not block; may throw std::bad_alloc.
    std::vector<PacketvanePort*> PortGet();

    /// One "Server.StartPorts" ("Server.StopPorts") with the ports' identifiers in the given order,
    /// also for an empty list. Blocks on the server; throws its remote and connection errors, and
    /// TechnicalError naming the port, sending nothing, when a port is another server's.
    void PortsStart(const std::vector<PacketvanePort*>& ports);
    void PortsStop(const std::vector<PacketvanePort*>& ports);
    /// The same with every port below the server. Blocks; throws as PortsStart.
    void PortsStartAll();
    void PortsStopAll();

    /// Start() (Stop()) of each schedule in list order, stopping at the first failure. Blocks on
    /// the server; throws the first failure.
    void SchedulesStart(const std::vector<Schedule*>& schedules);
    void SchedulesStop(const std::vector<Schedule*>& schedules);

    /// The root's Packetvane::ResultsRefresh with every result object below the server (in
    /// depth-first order, results inside results not included). Blocks on the server; throws as
    /// that does.
    void ResultsRefreshAll();

    /// The physical interfaces in discovery order. Does not block; may throw std::bad_alloc.
    std::vector<PhysicalInterface*> PhysicalInterfacesGet();
    /// Those whose type is `type`, in discovery order. Does not block; throws the type's
    /// ParseEnumException for an interface whose type text the server changed to an unknown one.
    std::vector<PhysicalInterface*> PhysicalInterfacesGetByType(PhysicalInterfaceType type);
    /// The slot names: physical interfaces in order, each one's slots in order. Does not block;
    /// may throw std::bad_alloc.
    std::vector<std::string> InterfaceNamesGet();

    /// Replaces the users by those the server reports now ("Server.GetUsers"): one per name, on the
    /// slot whose identifier the server names (entries for no known slot are ignored; an entry that
    /// fails is logged at ERROR and skipped). Returns them in creation order. Blocks on the server.
    /// Throws the request's remote and connection errors and TechnicalError for a malformed reply;
    /// the earlier users are gone in any case.
    std::vector<User*> UsersGet();

    /// Throws the API exception that the server's error table gives for the error, as if the server
    /// had raised it (TechnicalError for a type the table does not know). Does not block; does not
    /// return normally.
    void HandleError(const Korvanta::RPC::Exception& error);

private:
    /// A new physical interface takes the number of interfaces held so far as its id.
    friend class PhysicalInterface;
    /// A slot enters the server's index of slots by name while it lives.
    friend class PacketvaneInterface;

    Impl& impl() const;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
