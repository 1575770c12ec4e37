#pragma once

#include <string>

#include "AbstractObject.h"

namespace API {

class PacketvanePort;

/// Base of a port's layer 2 (its one link-layer configuration): a child of the port that keeps
/// the port, so that the layer and everything below it reach the port's server connection. Holds
/// no server state and sends nothing itself. Used from one thread at a time.
class Layer2Configuration : public AbstractObject
{
public:
    /// Becomes the last child of the port under the class name `name`. Sends nothing; throws
    /// only std::bad_alloc.
    Layer2Configuration(PacketvanePort* port, const std::string& name);
    ~Layer2Configuration() override;

    /// Forward to AbstractObject. Do not block or throw.
    bool Initialize() override;
    bool Finalize() override;

    /// Sets the layer-2 address from its text form. What it sends and throws is the layer's.
    virtual void AddressSet(const std::string& address) = 0;
    /// The layer-2 address in text form. What it asks and throws is the layer's.
    virtual std::string AddressGet() const = 0;

    /// The port the layer belongs to (never null). Does not block or throw.
    PacketvanePort* PortGet();

private:
    PacketvanePort* mPort;
};

} // namespace API
