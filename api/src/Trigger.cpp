/*
 * Adds nothing to Rx: construction, set-up and teardown are passed straight on.
 */
#include "Trigger.h"

namespace API {

Trigger::Trigger(AbstractObject& parent, const std::string& name) : Rx(parent, name)
{
}

bool Trigger::Initialize()
{
    return Rx::Initialize();
}

bool Trigger::Finalize()
{
    return Rx::Finalize();
}

} // namespace API
