#pragma once

#include <string>

#include "AbstractObject.h"

namespace API {

class PacketvanePort;

/// Base of a port's layer-2.5 configurations (VLAN tags, PPPoE clients), any number of which stack on the
/// port's layer 2: a child of the port that keeps the port, so that the
/// object and everything below it reach the port's server connection. Holds no server state and
/// sends nothing itself. Used from one thread at a time.
class Layer25Configuration : public AbstractObject
{
public:
    /// Becomes the last child of the port under the class name `name`. Sends nothing; throws
    /// only std::bad_alloc.
    Layer25Configuration(PacketvanePort& port, const std::string& name);
    ~Layer25Configuration() override;

    /// Forward to AbstractObject. Do not block or throw.
    bool Initialize() override;
    bool Finalize() override;

    /// The port the object belongs to. Do not block or throw.
    PacketvanePort& PortGet();
    const PacketvanePort& PortGet() const;

private:
    PacketvanePort& mPort;
};

} // namespace API
