#include "PacketvaneInterface.h"

#include <memory>
#include <string>

#include "ChildObjects.h"
#include "InterfaceMonitor.h"
#include "InterfaceRequests.h"
#include "PacketDump.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "PacketvaneServerImpl.h"
#include "PhysicalInterface.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace InterfaceRequests = Korvanta::Communication::Interface;

namespace {

const int64_t kDefaultSpeed = 1000000000;
const int64_t kDefaultSwitchId = 1;

std::string SlotName(const PhysicalInterface& physical, int index)
{
    std::string name = physical.NameGet();
    if (index > 0)
        name += "-" + std::to_string(index);
    return name;
}

} // namespace

/// The slot's private state: its ports, packet dumps and interface monitors, each in a list of its
/// own.
class PacketvaneInterface::Impl
{
public:
    using SlotsByName = PacketvaneServer::Impl::SlotsByName;

    Impl(PhysicalInterface& owner, int slotIndex) : physical(owner), index(slotIndex), name(SlotName(owner, slotIndex)) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// Takes the slot out of the server's index of slots by name, if the server has made one.
    ~Impl()
    {
        if (slotsByName == nullptr || *slotsByName == nullptr)
            return;
        const auto range = (*slotsByName)->equal_range(name);
        for (auto entry = range.first; entry != range.second; ++entry) {
            if (entry->second == self) {
                (*slotsByName)->erase(entry);
                break;
            }
        }
    }

    /// Puts the slot into the server's index of slots by name, if the server has made one; the
    /// slot leaves it again with this state. May throw std::bad_alloc.
    void enter(std::unique_ptr<SlotsByName>& slots, PacketvaneInterface& slot)
    {
        if (slots != nullptr)
            slots->emplace(name, &slot);
        slotsByName = &slots;
        self = &slot;
    }

    PhysicalInterface& physical;
    int index;
    std::string name;
    /// The server's index of slots by name (which it may not have made yet).
    std::unique_ptr<SlotsByName>* slotsByName = nullptr;
    PacketvaneInterface* self = nullptr;
    ChildObjects<PacketvanePort> ports;
    ChildObjects<PacketDump> dumps;
    ChildObjects<InterfaceMonitor> monitors;
};

PacketvaneInterface::PacketvaneInterface(PhysicalInterface& physical, const Korvanta::RPC::RemoteId& id, int index)
    : AbstractObject(physical, "PacketvaneInterface"),
      Korvanta::RPC::ClientObject<PacketvaneInterface>(physical.getClient(), id),
      mImpl(new Impl(physical, index))
{
    mImpl->enter(physical.GetPacketvaneServer()->impl().slotsByName, *this);
}

PacketvaneInterface::~PacketvaneInterface() = default;

bool PacketvaneInterface::Initialize()
{
    RegisterAttribute("Name", &PacketvaneInterface::NameGet);
    return AbstractObject::Initialize();
}

bool PacketvaneInterface::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::ports, &Impl::dumps, &Impl::monitors);
    return AbstractObject::Finalize();
}

std::string PacketvaneInterface::NameGet() const
{
    return mImpl->name;
}

PhysicalInterface* PacketvaneInterface::GetPhysicalInterface()
{
    return &mImpl->physical;
}

int PacketvaneInterface::PortIdGet() const
{
    return mImpl->index;
}

int64_t PacketvaneInterface::SpeedGet() const
{
    if (!getClient().hasCommand<InterfaceRequests::GetSpeed>())
        return kDefaultSpeed;
    return send<InterfaceRequests::GetSpeed>();
}

int64_t PacketvaneInterface::SwitchIdGet() const
{
    if (!getClient().hasCommand<InterfaceRequests::GetSwitchId>())
        return kDefaultSwitchId;
    const long long reported = send<InterfaceRequests::GetSwitchId>();
    // Switch identifiers are 32-bit values: only the low 32 bits count, read as signed.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(reported)));
}

std::size_t PacketvaneInterface::PortCountGet() const
{
    return mImpl->ports.Size();
}

std::vector<PacketvanePort*> PacketvaneInterface::PortGet()
{
    return mImpl->ports.Get();
}

PacketvanePort* PacketvaneInterface::PortCreate()
{
    return mImpl->ports.Add(new PacketvanePort(*this));
}

void PacketvaneInterface::PortDestroy(PacketvanePort& port)
{
    mImpl->ports.Remove(port);
}

PacketDump* PacketvaneInterface::PacketDumpCreate()
{
    return mImpl->dumps.Add(new PacketDump(*this));
}

void PacketvaneInterface::PacketDumpDestroy(PacketDump& dump)
{
    mImpl->dumps.Remove(dump);
}

InterfaceMonitor* PacketvaneInterface::InterfaceMonitorCreate()
{
    return mImpl->monitors.Add(new InterfaceMonitor(*this));
}

void PacketvaneInterface::InterfaceMonitorDestroy(InterfaceMonitor& monitor)
{
    mImpl->monitors.Remove(monitor);
}

} // namespace API
