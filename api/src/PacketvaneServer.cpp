#include "PacketvaneServer.h"

#include <climits>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "AbstractRefreshableResult.h"
#include "Engagement.h"
#include "Exception.h"
#include "InterfaceMonitor.h"
#include "Logger.h"
#include "PacketDump.h"
#include "Packetvane.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvaneServerImpl.h"
#include "Schedule.h"
#include "ServerRequests.h"

namespace API {

namespace ServerRequests = Korvanta::Communication::Server;

namespace detail {

/// The type whose text is exactly `text` (letter case matters), none for any other text.
std::optional<PhysicalInterfaceType> ConvertToInterfaceTypeEnum(const std::string& text)
{
    for (PhysicalInterfaceType type :
         {PhysicalInterfaceType::Trunk, PhysicalInterfaceType::NonTrunk, PhysicalInterfaceType::NonTrunkUSB})
        if (ConvertPhysicalInterfaceTypeToString(type) == text)
            return type;
    return std::nullopt;
}

/// The name prefix of a type: its text.
std::string interfaceTypeToString(PhysicalInterfaceType type)
{
    return ConvertPhysicalInterfaceTypeToString(type);
}

} // namespace detail

namespace Detail {

int ConnectTimeoutSeconds(int64_t nanoseconds) noexcept
{
    const int64_t seconds = nanoseconds / 1000000000;
    if (seconds <= 0)
        return 0;
    return seconds > INT_MAX ? INT_MAX : static_cast<int>(seconds);
}

} // namespace Detail

namespace {

/// The identifiers of the ports, each port admitted as a call on it first: a refusal starts or
/// stops none of them. A port of another server is refused before any is admitted: its
/// identifier may name another port here.
std::vector<Korvanta::RPC::RemoteId> AdmittedIdsOf(const PacketvaneServer& server,
                                                   const std::vector<PacketvanePort*>& ports, const char* verb)
{
    for (PacketvanePort* port : ports) {
        if (port->ServerGet() != &server)
            throw PrivateExceptions::NotImplemented(std::string("Unable to ") + verb +
                                                    " ports across multiple Packetvane servers: the port " +
                                                    Detail::PortPlaceText(*port));
    }
    std::vector<Korvanta::RPC::RemoteId> ids;
    ids.reserve(ports.size());
    for (PacketvanePort* port : ports) {
        Detail::Engagement::Admit(*port);
        ids.push_back(port->getRemoteId());
    }
    return ids;
}

} // namespace

PacketvaneServer::PacketvaneServer(Packetvane& root, const std::string& host, int port, int64_t timeout)
    : AbstractObject(root, "PacketvaneServer"), mImpl(new Impl(*this, host, port, timeout))
{
    KORVANTA_LOG(Korvanta::Logging::TRACE) << "Created PacketvaneServer " << this;
}

PacketvaneServer::~PacketvaneServer()
{
    KORVANTA_LOG(Korvanta::Logging::TRACE) << "Destroyed PacketvaneServer " << this;
    mImpl.reset();
}

PacketvaneServer::Impl& PacketvaneServer::impl() const
{
    if (!mImpl)
        throw std::logic_error("PacketvaneServer used after Finalize()");
    return *mImpl;
}

bool PacketvaneServer::Initialize()
{
    if (!AbstractObject::Initialize())
        return false;
    // Initialisation ends the connection sequence that the constructor began: it must be done by
    // the connection's deadline, or the server counts as unreachable (the late replies are then
    // dropped with the connection).
    const Korvanta::RPC::Client& client = impl().client;
    const Korvanta::RPC::Client::ScopedDeadline connecting(client, client.connectionDeadline());
    Update();
    RegisterAttribute("Timestamp", &PacketvaneServer::TimestampGet);
    impl().Initialize();
    return true;
}

bool PacketvaneServer::Finalize()
{
    if (mImpl)
        mImpl->Finalize();
    return AbstractObject::Finalize();
}

void PacketvaneServer::Update()
{
    Impl& state = impl();
    const std::vector<Korvanta::Communication::Server::PhysicalInterfaceDescriptor> descriptors =
        send<ServerRequests::GetInterfaces>();
    // The interfaces by MAC address text, the first of each address in discovery order, so that a
    // reply of n descriptors is merged in O(n) instead of comparing each with every interface.
    std::unordered_map<std::string, PhysicalInterface*> known;
    for (PhysicalInterface* physical : state.physicalInterfaces.Get())
        known.emplace(physical->MacAddressGet(), physical);
    for (const auto& descriptor : descriptors) {
        const auto found = known.find(descriptor.getMACAddress());
        if (found != known.end()) {
            found->second->updateDescriptor(descriptor);
            continue;
        }
        const std::optional<PhysicalInterfaceType> type = detail::ConvertToInterfaceTypeEnum(descriptor.getInterfaceType());
        if (!type) {
            KORVANTA_LOG(Korvanta::Logging::ERROR)
                << "Failed to generate name for interface of type " << descriptor.getInterfaceType() << ". "
                << "Interface address: " << descriptor.getMACAddress();
            KORVANTA_LOG(Korvanta::Logging::ERROR) << "Please update your client to use this interface.";
            continue;
        }
        int32_t& counter = *type == PhysicalInterfaceType::Trunk      ? state.trunkCount
                           : *type == PhysicalInterfaceType::NonTrunk ? state.nonTrunkCount
                                                                      : state.usbCount;
        ++counter;
        const std::string name = detail::interfaceTypeToString(*type) + "-" + std::to_string(counter);
        // Later descriptors of this reply find the new interface too.
        known.emplace(descriptor.getMACAddress(),
                      state.physicalInterfaces.Add(new PhysicalInterface(*this, descriptor, name)));
    }
    // The index of slots by name is made at once over the first reply's slots; the slots of later
    // replies enter it by themselves.
    if (!state.slotsByName) {
        auto index = std::make_unique<Impl::SlotsByName>();
        const std::vector<PacketvaneInterface*> slots = GetChildrenByType<PacketvaneInterface>();
        index->reserve(slots.size());
        for (PacketvaneInterface* slot : slots)
            index->emplace(slot->NameGet(), slot);
        state.slotsByName = std::move(index);
    }
}

int64_t PacketvaneServer::TimestampGet() const
{
    return send<ServerRequests::GetCurrentTimestamp>();
}

Korvanta::RPC::Client& PacketvaneServer::getClient() const
{
    return impl().client;
}

PacketvaneServerServiceInfo* PacketvaneServer::ServiceInfoGet()
{
    return impl().serviceInfo.Get();
}

PacketvaneInterface* PacketvaneServer::InterfaceGetByName(const std::string& name)
{
    // A finalised server holds no slot; a live one made its index at discovery.
    if (!mImpl || !mImpl->slotsByName)
        throw PrivateExceptions::UnknownPacketvaneInterface(name);
    const auto found = mImpl->slotsByName->equal_range(name);
    if (found.first == found.second)
        throw PrivateExceptions::UnknownPacketvaneInterface(name);
    if (std::next(found.first) != found.second)
        throw TechnicalError("Detected interfaces with identical ids");
    return found.first->second;
}

PacketvanePort* PacketvaneServer::PortCreate(const std::string& name)
{
    return InterfaceGetByName(name)->PortCreate();
}

PacketvanePort* PacketvaneServer::PortCreate(PacketvaneInterface& slot)
{
    return slot.PortCreate();
}

PacketvanePort* PacketvaneServer::PortCreate(PhysicalInterface& physical, int index)
{
    std::string name = physical.NameGet();
    if (physical.TypeGet() == PhysicalInterfaceType::Trunk)
        name += "-" + std::to_string(index);
    // The slot is looked up where the physical interface is: another server may have a slot of
    // that name too.
    return physical.GetPacketvaneServer()->PortCreate(name);
}

void PacketvaneServer::PortDestroy(PacketvanePort& port)
{
    port.GetPacketvaneInterface()->PortDestroy(port);
}

PacketDump* PacketvaneServer::PacketDumpCreate(const std::string& name)
{
    return InterfaceGetByName(name)->PacketDumpCreate();
}

PacketDump* PacketvaneServer::PacketDumpCreate(PacketvaneInterface& slot)
{
    return slot.PacketDumpCreate();
}

void PacketvaneServer::PacketDumpDestroy(PacketDump& dump)
{
    dump.GetPacketvaneInterface()->PacketDumpDestroy(dump);
}

InterfaceMonitor* PacketvaneServer::InterfaceMonitorCreate(const std::string& name)
{
    return InterfaceGetByName(name)->InterfaceMonitorCreate();
}

InterfaceMonitor* PacketvaneServer::InterfaceMonitorCreate(PacketvaneInterface& slot)
{
    return slot.InterfaceMonitorCreate();
}

void PacketvaneServer::InterfaceMonitorDestroy(InterfaceMonitor& monitor)
{
    monitor.GetPacketvaneInterface()->InterfaceMonitorDestroy(monitor);
}

std::vector<PacketvanePort*> PacketvaneServer::PortGet()
{
    return GetChildrenByType<PacketvanePort>();
}

void PacketvaneServer::PortsStart(const std::vector<PacketvanePort*>& ports)
{
    send<ServerRequests::StartPorts>(AdmittedIdsOf(*this, ports, "start"));
}

void PacketvaneServer::PortsStop(const std::vector<PacketvanePort*>& ports)
{
    send<ServerRequests::StopPorts>(AdmittedIdsOf(*this, ports, "stop"));
}

void PacketvaneServer::PortsStartAll()
{
    PortsStart(PortGet());
}

void PacketvaneServer::PortsStopAll()
{
    PortsStop(PortGet());
}

void PacketvaneServer::SchedulesStart(const std::vector<Schedule*>& schedules)
{
    // The schedules, and the objects above them, are used until the last one's answer.
    const Detail::Engagement::Several used(schedules);
    for (Schedule* schedule : schedules)
        schedule->Start();
}

void PacketvaneServer::SchedulesStop(const std::vector<Schedule*>& schedules)
{
    const Detail::Engagement::Several used(schedules); // see SchedulesStart
    for (Schedule* schedule : schedules)
        schedule->Stop();
}

void PacketvaneServer::ResultsRefreshAll()
{
    static_cast<Packetvane*>(ParentGet())->ResultsRefresh(GetChildrenByType<AbstractRefreshableResult>());
}

std::vector<PhysicalInterface*> PacketvaneServer::PhysicalInterfacesGet()
{
    return impl().physicalInterfaces.Get();
}

std::vector<PhysicalInterface*> PacketvaneServer::PhysicalInterfacesGetByType(PhysicalInterfaceType type)
{
    std::vector<PhysicalInterface*> matching;
    for (PhysicalInterface* physical : PhysicalInterfacesGet())
        if (physical->TypeGet() == type)
            matching.push_back(physical);
    return matching;
}

std::vector<std::string> PacketvaneServer::InterfaceNamesGet()
{
    std::vector<std::string> names;
    for (PhysicalInterface* physical : PhysicalInterfacesGet())
        for (PacketvaneInterface* slot : physical->PacketvaneInterfaceGet())
            names.push_back(slot->NameGet());
    return names;
}

std::vector<User*> PacketvaneServer::UsersGet()
{
    // The server is admitted before its list is cleared, and used until the list is filled again.
    const Detail::Engagement asking(*this);
    Impl& state = impl();
    state.users.Clear();
    const ServerRequests::GetUsers::result_type reported = send<ServerRequests::GetUsers>();
    // The slots by identifier, the first of each identifier in the order of the walk, so that
    // each entry finds its slot without a walk over all of them.
    std::map<Korvanta::RPC::RemoteId, PacketvaneInterface*> slots;
    for (PacketvaneInterface* slot : GetChildrenByType<PacketvaneInterface>())
        slots.emplace(slot->getRemoteId(), slot);
    for (const auto& entry : reported) {
        try {
            const auto found = slots.find(entry.first);
            if (found == slots.end())
                continue;
            for (const std::string& name : entry.second)
                state.users.Add(new User(found->second, name));
        } catch (const std::exception& error) {
            KORVANTA_LOG(Korvanta::Logging::ERROR) << "Failed to get users for " << entry.first.toString()
                                                   << ". Reason: " << error.what();
        }
    }
    return state.users.Get();
}

void PacketvaneServer::HandleError(const Korvanta::RPC::Exception& error)
{
    impl().translate_and_rethrow_rpc_exception(error);
}

} // namespace API
