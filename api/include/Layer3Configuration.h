#pragma once

#include <string>

#include "AbstractObject.h"

namespace API {

class PacketvanePort;

/// Base of a port's layer 3 (its one IP configuration): a child of the port that keeps the port, so that the
/// object and everything below it reach the port's server connection. Holds no server state and
/// sends nothing itself. Used from one thread at a time.
class Layer3Configuration : public AbstractObject
{
public:
    /// Becomes the last child of the port under the class name `name`. Sends nothing; throws
    /// only std::bad_alloc.
    Layer3Configuration(PacketvanePort& port, const std::string& name);
    ~Layer3Configuration() override;

    /// Forward to AbstractObject. Do not block or throw.
    bool Initialize() override;
    bool Finalize() override;

    /// The port the object belongs to. Do not block or throw.
    PacketvanePort& PortGet();
    const PacketvanePort& PortGet() const;

    /// Whether the text is an IPv4 address (four decimal numbers 0..255 joined by dots) or,
    /// failing that, an IPv6 address; a prefix length after a slash makes it false. Does not
    /// block or throw.
    static bool IsValidLayer3Address(const std::string& text);

private:
    PacketvanePort& mPort;
};

} // namespace API
