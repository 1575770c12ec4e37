/*
 * Holds a mobile user's name and UUID as given at construction and publishes the name, but not the
 * UUID, as an attribute.
 */
#include "UserMobile.h"

#include "Trystwell.h"

namespace API {

UserMobile::UserMobile(Trystwell* hub, const std::string& uuid, const std::string& name)
    : AbstractObject(hub, "UserMobile"), mName(name), mUUID(uuid)
{
}

UserMobile::~UserMobile() = default;

bool UserMobile::Initialize()
{
    RegisterAttribute("Name", [this] { return NameGet(); });
    return AbstractObject::Initialize();
}

bool UserMobile::Finalize()
{
    return AbstractObject::Finalize();
}

const std::string& UserMobile::NameGet() const
{
    return mName;
}

// Refers to the member: valid while this object lives.
const std::string& UserMobile::UUIDGet() const
{
    return mUUID;
}

} // namespace API
