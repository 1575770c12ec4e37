/*
 * Pairs a name with the interface it was made for, publishes the name as an attribute and never
 * deletes the interface.
 */
#include "User.h"

#include "PacketvaneInterface.h"

namespace API {

User::User(PacketvaneInterface* slot, const std::string& name) : AbstractObject(slot, "User"), mName(name), mInterface(slot) {}

User::~User() = default;

bool User::Initialize()
{
    RegisterAttribute("Name", [this] { return NameGet(); });
    return AbstractObject::Initialize();
}

bool User::Finalize()
{
    return AbstractObject::Finalize();
}

// Refers to the member: valid while this object lives.
const std::string& User::NameGet() const
{
    return mName;
}

PacketvaneInterface* User::InterfaceGet() const
{
    return mInterface;
}

} // namespace API
