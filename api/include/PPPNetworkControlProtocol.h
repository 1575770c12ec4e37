#pragma once

#include <string>

#include "AbstractObject.h"

namespace API {

/// Base of a network-control protocol of a PPP session (IPCP, IPv6CP): a child of the session, which owns it. Holds
/// nothing of its own.
class PPPNetworkControlProtocol : public AbstractObject
{
public:
    /// Becomes the last child of the session under the class name `name`. Sends nothing; throws
    /// only std::bad_alloc.
    PPPNetworkControlProtocol(AbstractObject& session, const std::string& name);
    ~PPPNetworkControlProtocol() override;

    bool Initialize() override = 0;
    bool Finalize() override = 0;
};

} // namespace API
