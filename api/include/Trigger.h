#pragma once

#include <string>

#include "Rx.h"

namespace API {

/// A receive object that counts the frames passing its filter (a basic trigger, a frame-size
/// distribution). It adds nothing to Rx; the concrete class holds the server object. Used from
/// the interpreter's threads, one call at a time.
class Trigger : public Rx
{
public:
    /// As Rx::Initialize(): the concrete class's FilterSet(""). Blocks and throws as that does.
    bool Initialize() override = 0;
    /// Sends nothing of its own. Does not throw.
    bool Finalize() override = 0;

protected:
    /// A trigger under the parent, with the concrete class's object name. Does not block; may
    /// throw std::bad_alloc.
    Trigger(AbstractObject& parent, const std::string& name);
};

} // namespace API
