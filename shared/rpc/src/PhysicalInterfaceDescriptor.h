#ifndef KORVANTA_COMMUNICATION_SERVER_PHYSICALINTERFACEDESCRIPTOR_H
#define KORVANTA_COMMUNICATION_SERVER_PHYSICALINTERFACEDESCRIPTOR_H

#include <string>
#include <vector>

#include "RecursiveAttribute.h"
#include "RemoteId.h"

namespace Korvanta {
namespace Communication {
namespace Server {

class PhysicalInterfaceDescriptor;

/// LIST of the eight fields in declaration order. Never blocks. Throws
/// std::bad_cast when an identifier is empty or the interface identifiers mix kinds.
RPC::RecursiveAttribute Pack(const PhysicalInterfaceDescriptor& descriptor);
/// Reads the eight fields strictly, in order: a list shorter than eight raises
/// std::out_of_range when the first missing field is reached (earlier fields
/// are already set). Never blocks. Also throws std::bad_cast for a text field
/// of another kind, std::runtime_error for a tree without node.
void Unpack(const RPC::RecursiveAttribute& tree, PhysicalInterfaceDescriptor& descriptor);

/// One physical interface of a traffic server as the server lists it. Getters
/// and setters never block; setters throw std::bad_alloc only.
class PhysicalInterfaceDescriptor {
public:
    PhysicalInterfaceDescriptor() = default;

    const RPC::RemoteId& getServerId() const { return serverId_; }
    void setServerId(const RPC::RemoteId& value) { serverId_ = value; }

    const RPC::RemoteId& getPhysicalInterfaceId() const { return physicalInterfaceId_; }
    void setPhysicalInterfaceId(const RPC::RemoteId& value) { physicalInterfaceId_ = value; }

    /// The port-hosting interfaces on this physical interface.
    const std::vector<RPC::RemoteId>& getInterfaceIds() const { return interfaceIds_; }
    void setInterfaceIds(const std::vector<RPC::RemoteId>& value) { interfaceIds_ = value; }

    const std::string& getInterfaceType() const { return interfaceType_; }
    void setInterfaceType(const std::string& value) { interfaceType_ = value; }

    const std::string& getLinkStatus() const { return linkStatus_; }
    void setLinkStatus(const std::string& value) { linkStatus_ = value; }

    const std::string& getMACAddress() const { return macAddress_; }
    void setMACAddress(const std::string& value) { macAddress_ = value; }

    const std::string& getVendorName() const { return vendorName_; }
    void setVendorName(const std::string& value) { vendorName_ = value; }

    const std::string& getProductName() const { return productName_; }
    void setProductName(const std::string& value) { productName_ = value; }

private:
    friend RPC::RecursiveAttribute Pack(const PhysicalInterfaceDescriptor& descriptor);
    friend void Unpack(const RPC::RecursiveAttribute& tree, PhysicalInterfaceDescriptor& descriptor);

    RPC::RemoteId serverId_;
    RPC::RemoteId physicalInterfaceId_;
    std::vector<RPC::RemoteId> interfaceIds_;
    std::string interfaceType_;
    std::string linkStatus_;
    std::string macAddress_;
    std::string vendorName_;
    std::string productName_;
};

} // namespace Server
} // namespace Communication
} // namespace Korvanta

#endif
