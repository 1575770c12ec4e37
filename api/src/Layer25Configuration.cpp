/*
 * Base for layer 2.5 configurations: it ties a named object to its port as parent and hands that
 * port back.
 */
#include "Layer25Configuration.h"
#include "PacketvanePort.h"

namespace API {

// The port is both parent and kept reference, so it must outlive this object.
Layer25Configuration::Layer25Configuration(PacketvanePort& port, const std::string& name)
    : AbstractObject(port, name), mPort(port)
{
}

Layer25Configuration::~Layer25Configuration() = default;

bool Layer25Configuration::Initialize()
{
    return AbstractObject::Initialize();
}

bool Layer25Configuration::Finalize()
{
    return AbstractObject::Finalize();
}

PacketvanePort& Layer25Configuration::PortGet()
{
    return mPort;
}

const PacketvanePort& Layer25Configuration::PortGet() const
{
    return mPort;
}

} // namespace API
