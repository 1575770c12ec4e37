#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class InterfaceMonitor;
class PacketDump;
class PacketvanePort;
class PhysicalInterface;

/// One port-hosting slot of a physical interface: the place where test ports are created. A trunk
/// has one slot per switch interface, named "<physical name>-<index>" (index from 1); any other
/// physical interface has one slot named like itself (index 0). Owns the ports, packet dumps and
/// interface monitors created on it.
/// Used from the interpreter's threads, one call at a time.
class PacketvaneInterface : public AbstractObject,
                            public Korvanta::RPC::ClientObject<PacketvaneInterface>,
                            public proxy::Proxiable<PacketvaneInterface>
{
public:
    /// A slot of the physical interface with the server's identifier of the slot. Sends nothing.
    /// Does not block; may throw std::bad_alloc.
    PacketvaneInterface(PhysicalInterface& physical, const Korvanta::RPC::RemoteId& id, int index);
    /// Drops whatever Finalize() did not. Blocks while ports are finalised; does not throw.
    ~PacketvaneInterface() override;

    /// Registers the attribute "Name". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the ports, then the packet dumps, then the interface monitors, each last created first;
    /// the private state goes with the destructor. Does not wait for the server beyond stopping running packet dumps
    /// (see PacketDump::Stop()); does not throw.
    bool Finalize() override;

    /// The slot name, such as "trunk-1-4" or "nontrunk-1". Does not block; may throw std::bad_alloc.
    std::string NameGet() const;
    /// The owning physical interface. Does not block; does not throw.
    PhysicalInterface* GetPhysicalInterface();
    /// The index on the physical interface (0 for the one slot of a non-trunk). Does not block;
    /// does not throw.
    int PortIdGet() const;

    /// The most the slot can transmit, in bits per second ("Interface.GetSpeed", asked on every
    /// call); 1000000000 without asking when the server lacks the command. Blocks on the server;
    /// throws its remote and connection errors.
    int64_t SpeedGet() const;
    /// The identifier of the switch the slot sits on ("Interface.GetSwitchId", asked on every call,
    /// as a signed 32-bit value); 1 without asking when the server lacks the command. Blocks on the
    /// server; throws its remote and connection errors.
    int64_t SwitchIdGet() const;

    /// The number of ports on the slot. Does not block; may throw std::bad_alloc.
    std::size_t PortCountGet() const;
    /// The ports in order of creation (the slot keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    std::vector<PacketvanePort*> PortGet();
    /// A new port on this slot ("Port.Create"). Blocks on the server. Throws the remote and
    /// connection errors of the creation; the slot is then unchanged.
    PacketvanePort* PortCreate();
    /// Finalises (destroying it on the server without waiting) and deletes the port if the slot
    /// holds it; otherwise does nothing. Does not throw.
    void PortDestroy(PacketvanePort& port);

    /// A new packet dump on this slot ("PacketDump.Create"). Blocks on the server. Throws as the
    /// PacketDump constructor does; the slot is then unchanged.
    PacketDump* PacketDumpCreate();
    /// Finalises (stopping its download and destroying it on the server without waiting) and
    /// deletes the dump if the slot holds it; otherwise does nothing. Blocks while a download
    /// stops; does not throw.
    void PacketDumpDestroy(PacketDump& dump);
    /// A new interface monitor on this slot ("InterfaceMonitor.Create"). Blocks on the server.
    /// Throws as the InterfaceMonitor constructor does; the slot is then unchanged.
    InterfaceMonitor* InterfaceMonitorCreate();
    /// Finalises and deletes the monitor if the slot holds it (nothing is sent); otherwise does
    /// nothing. Does not block; does not throw.
    void InterfaceMonitorDestroy(InterfaceMonitor& monitor);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
