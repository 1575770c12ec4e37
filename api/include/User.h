#pragma once

#include <string>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

class PacketvaneInterface;

/// One client connection that, as the server reported it, has ports on a slot. A snapshot: the
/// server's user query makes it and the next query throws it away. Its tree parent is the slot,
/// while the server owns it. Sends nothing.
class User : public AbstractObject, public proxy::Proxiable<User>
{
public:
    /// The user `name` on the slot. Does not block; may throw std::bad_alloc.
    User(PacketvaneInterface* slot, const std::string& name);
    /// Clears the script-side handles that still point at the user. Does not throw.
    ~User() override;

    /// Registers the attribute "Name". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Nothing of its own. Does not block; does not throw.
    bool Finalize() override;

    /// The name as the server reported it. Does not block; does not throw.
    const std::string& NameGet() const;
    /// The slot the name belongs to (not owned). Does not block; does not throw.
    PacketvaneInterface* InterfaceGet() const;

private:
    std::string mName;
    PacketvaneInterface* mInterface;
};

} // namespace API
