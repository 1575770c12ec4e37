#pragma once

#include <string>

#include "AbstractObject.h"

namespace API {

/// Base of an authentication protocol of a PPP session (PAP, CHAP): a child of the session, which owns it. Holds
/// nothing of its own.
class PPPAuthProtocol : public AbstractObject
{
public:
    /// Becomes the last child of the session under the class name `name`. Sends nothing; throws
    /// only std::bad_alloc.
    PPPAuthProtocol(AbstractObject& session, const std::string& name);
    ~PPPAuthProtocol() override;

    bool Initialize() override = 0;
    bool Finalize() override = 0;
};

} // namespace API
