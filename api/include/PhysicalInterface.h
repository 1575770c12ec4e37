#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "PhysicalInterfaceEnums.h"

namespace Korvanta {
namespace Communication {
namespace Server {
class PhysicalInterfaceDescriptor;
} // namespace Server
} // namespace Communication
} // namespace Korvanta

namespace API {

class PacketvaneInterface;
class PacketvaneServer;

/// One physical network interface of a traffic server, built from the server's descriptor of it,
/// and owner of its port-hosting slots. Sends no request of its own. Used from the interpreter's
/// threads, one call at a time.
class PhysicalInterface : public AbstractObject, public Korvanta::RPC::ClientObject<PhysicalInterface>
{
public:
    using Descriptor = Korvanta::Communication::Server::PhysicalInterfaceDescriptor;

    /// A physical interface of the server with a copy of the descriptor and the given name; its id
    /// is the number of physical interfaces the server holds already. Sends nothing. Does not
    /// block; may throw std::bad_alloc.
    PhysicalInterface(PacketvaneServer& server, const Descriptor& descriptor, const std::string& name);
    /// Drops whatever Finalize() did not. Blocks while slots are finalised; does not throw.
    ~PhysicalInterface() override;

    /// Registers "Name", "Type", "NumberOfInterfaces" and "LinkStatus", then creates the slots: on a
    /// trunk one per interface identifier of the descriptor (indexes 1, 2, ...), on any other
    /// interface one with the first identifier (index 0). Does not block. Throws
    /// PrivateExceptions::ParseEnumException "PhysicalInterfaceType: <text>" for an unknown type
    /// text and std::out_of_range for a non-trunk or USB descriptor without interface identifiers;
    /// no slot is created then.
    bool Initialize() override;
    /// Drops the slots, last first; the private state goes with the destructor. Does not wait for
    /// the server; does not throw.
    bool Finalize() override;

    /// The name, such as "trunk-1". Does not block; may throw std::bad_alloc.
    std::string NameGet() const;
    /// The number of physical interfaces the server held before this one (0, 1, ...). Does not
    /// block; does not throw.
    int32_t IdGet() const;
    /// The descriptor's type text, ignoring letter case. Does not block. Throws
    /// PrivateExceptions::ParseEnumException "PhysicalInterfaceType: <text>" for another text.
    PhysicalInterfaceType TypeGet() const;
    /// The descriptor's link status text, ignoring letter case. Does not block. Throws
    /// PrivateExceptions::ParseEnumException "LinkStatus: <text>" for another text.
    LinkStatus LinkStatusGet() const;
    /// Ethernet for the type texts "trunk" and "nontrunk", USB for "usb" (exactly, letter case
    /// included). Does not block. Throws PrivateExceptions::ParseEnumException
    /// "Invalid InterfaceType: <text>" for any other text.
    LinkType LinkTypeGet() const;
    /// The descriptor's MAC address text as delivered. Does not block; may throw std::bad_alloc.
    std::string MacAddressGet() const;
    /// The network card's vendor and product names. Do not block; may throw std::bad_alloc.
    std::string VendorNameGet() const;
    std::string ProductNameGet() const;

    /// The slots in order of creation (the physical interface keeps ownership). Does not block;
    /// may throw std::bad_alloc.
    std::vector<PacketvaneInterface*> PacketvaneInterfaceGet();
    /// The number of slots. Does not block; may throw std::bad_alloc.
    std::size_t PacketvaneInterfaceCountGet() const;
    /// The owning server. Does not block; does not throw.
    PacketvaneServer* GetPacketvaneServer();

    /// Replaces the stored descriptor by a copy of this one; name, id, identifier and slots stay.
    /// Does not block; may throw std::bad_alloc.
    void updateDescriptor(const Descriptor& descriptor);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
