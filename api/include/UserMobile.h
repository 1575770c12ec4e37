#pragma once

#include <string>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

class Trystwell;

/// One user of one wireless endpoint, as a hub reported it: the endpoint's identifier and the
/// user's name. A snapshot: the hub's user query makes it and the next query throws it away.
/// Sends nothing.
class UserMobile : public AbstractObject, public proxy::Proxiable<UserMobile>
{
public:
    /// The user `name` of the endpoint `uuid`, a child of the hub. Does not block; may throw
    /// std::bad_alloc.
    UserMobile(Trystwell* hub, const std::string& uuid, const std::string& name);
    /// Clears the script-side handles that still point at the user. Does not throw.
    ~UserMobile() override;

    /// Registers the attribute "Name". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Nothing of its own. Does not block; does not throw.
    bool Finalize() override;

    /// The user name and the endpoint identifier as the hub reported them. Do not block or throw.
    const std::string& NameGet() const;
    const std::string& UUIDGet() const;

private:
    std::string mName;
    std::string mUUID;
};

} // namespace API
