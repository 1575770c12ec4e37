#include "Rx.h"

namespace API {

Rx::Rx(AbstractObject& parent, const std::string& name) : AbstractObject(parent, name)
{
}

bool Rx::Initialize()
{
    // The object is complete here, so this reaches the most-derived class's filter.
    FilterSet(std::string());
    return AbstractObject::Initialize();
}

bool Rx::Finalize()
{
    return AbstractObject::Finalize();
}

} // namespace API
