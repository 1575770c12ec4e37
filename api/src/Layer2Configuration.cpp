/*
 * Base for layer 2 configurations: it makes the port the parent of a named object and keeps the
 * pointer, which PortGet() returns just as it was given.
 */
#include "Layer2Configuration.h"

#include "PacketvanePort.h"

namespace API {

Layer2Configuration::Layer2Configuration(PacketvanePort* port, const std::string& name)
    : AbstractObject(port, name), mPort(port)
{
}

Layer2Configuration::~Layer2Configuration() = default;

bool Layer2Configuration::Initialize()
{
    return AbstractObject::Initialize();
}

bool Layer2Configuration::Finalize()
{
    return AbstractObject::Finalize();
}

PacketvanePort* Layer2Configuration::PortGet()
{
    return mPort;
}

} // namespace API
