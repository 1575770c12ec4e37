/*
 * Represents one physical interface of a server, with the packetvane interfaces on it as child
 * objects. The constructor stores a copy of the descriptor, Initialize() reads the type and the
 * identifiers from it to build the children, and Finalize() releases them. The type, link, address
 * and product getters read the stored descriptor at each call, so they follow updateDescriptor(),
 * while the name and the id stay as first set.
 */
#include "PhysicalInterface.h"

#include "ChildObjects.h"
#include "Exception.h"
#include "Logger.h"
#include "PacketvaneInterface.h"
#include "PacketvaneServer.h"
#include "PacketvaneServerImpl.h"
#include "PhysicalInterfaceDescriptor.h"
#include "ReleaseChildrenOf.h"

namespace API {

class PhysicalInterface::Impl
{
public:
    Impl(PacketvaneServer& owner, int32_t number, const Descriptor& copy, const std::string& text)
        : server(owner), id(number), descriptor(copy), name(text)
    {
    }

    // Held by reference, so the server must outlive this object.
    PacketvaneServer& server;
    int32_t id;
    Descriptor descriptor;
    std::string name;
    // Declared last and so destroyed first, while the descriptor and the name still exist.
    ChildObjects<PacketvaneInterface> interfaces;
};

// The id is the number of physical interfaces the server holds at this moment: with two held
// already, the new one gets 2.
PhysicalInterface::PhysicalInterface(PacketvaneServer& server, const Descriptor& descriptor, const std::string& name)
    : AbstractObject(server, "PhysicalInterface"),
      Korvanta::RPC::ClientObject<PhysicalInterface>(server.getClient(), descriptor.getPhysicalInterfaceId()),
      mImpl(new Impl(server, static_cast<int32_t>(server.impl().physicalInterfaces.Size()), descriptor, name))
{
    KORVANTA_LOG(Korvanta::Logging::TRACE) << "Created PhysicalInterface: " << this;
}

PhysicalInterface::~PhysicalInterface() = default;

bool PhysicalInterface::Initialize()
{
    RegisterAttribute("Name", &PhysicalInterface::NameGet);
    // The getter returns an enum, so a lambda turns it into text for the attribute. It captures
    // this and must not be called once the object is gone.
    RegisterAttribute("Type", [this] { return ConvertPhysicalInterfaceTypeToString(TypeGet()); });
    RegisterAttribute("NumberOfInterfaces", &PhysicalInterface::PacketvaneInterfaceCountGet);
    RegisterAttribute("LinkStatus", [this] { return ConvertLinkStatusToString(LinkStatusGet()); });

    // Parsed before any child is built, so a type text that the parser refuses ends the call with
    // no child added.
    const PhysicalInterfaceType type = TypeGet();
    const std::vector<Korvanta::RPC::RemoteId>& ids = mImpl->descriptor.getInterfaceIds();
    if (type == PhysicalInterfaceType::Trunk) {
        // Children of a trunk are numbered from 1, because the increment comes before the value is
        // passed: three identifiers give 1, 2 and 3, and an empty list gives no child. The single
        // child of a non-trunk or USB interface gets 0.
        int index = 0;
        for (const Korvanta::RPC::RemoteId& id : ids)
            mImpl->interfaces.Add(new PacketvaneInterface(*this, id, ++index));
    } else {
        // The first identifier only; none at all is std::out_of_range.
        mImpl->interfaces.Add(new PacketvaneInterface(*this, ids.at(0), 0));
    }
    return AbstractObject::Initialize();
}

bool PhysicalInterface::Finalize()
{
    // The children were built with this object as their parent, so they go before the base class
    // finalises it.
    Detail::ReleaseChildrenOf(mImpl, &Impl::interfaces);
    return AbstractObject::Finalize();
}

std::string PhysicalInterface::NameGet() const
{
    return mImpl->name;
}

int32_t PhysicalInterface::IdGet() const
{
    return mImpl->id;
}

PhysicalInterfaceType PhysicalInterface::TypeGet() const
{
    return ParsePhysicalInterfaceType(mImpl->descriptor.getInterfaceType());
}

LinkStatus PhysicalInterface::LinkStatusGet() const
{
    return ParseLinkStatus(mImpl->descriptor.getLinkStatus());
}

LinkType PhysicalInterface::LinkTypeGet() const
{
    const std::string& text = mImpl->descriptor.getInterfaceType();
    // Compares the descriptor's own text instead of going through TypeGet(). Both trunk kinds
    // count as Ethernet; the match is exact, so "USB" in capitals is refused below.
    if (text == "trunk" || text == "nontrunk")
        return LinkType::Ethernet;
    if (text == "usb")
        return LinkType::USB;
    throw PrivateExceptions::ParseEnumException("Invalid InterfaceType: " + text);
}

std::string PhysicalInterface::MacAddressGet() const
{
    return mImpl->descriptor.getMACAddress();
}

std::string PhysicalInterface::VendorNameGet() const
{
    return mImpl->descriptor.getVendorName();
}

std::string PhysicalInterface::ProductNameGet() const
{
    return mImpl->descriptor.getProductName();
}

std::vector<PacketvaneInterface*> PhysicalInterface::PacketvaneInterfaceGet()
{
    return mImpl->interfaces.Get();
}

std::size_t PhysicalInterface::PacketvaneInterfaceCountGet() const
{
    return mImpl->interfaces.Size();
}

PacketvaneServer* PhysicalInterface::GetPacketvaneServer()
{
    return &mImpl->server;
}

// Replaces the whole descriptor but neither adds nor removes children, even when the new one lists
// other identifiers.
void PhysicalInterface::updateDescriptor(const Descriptor& descriptor)
{
    mImpl->descriptor = descriptor;
}

} // namespace API
