/*
 * Base for layer 3 configurations: it ties a named object to its port, and offers a check whether
 * a text is an IPv4 or IPv6 address.
 */
#include "Layer3Configuration.h"

#include "IPv4Address.h"
#include "IPv6Address.h"
#include "PacketvanePort.h"

namespace API {

Layer3Configuration::Layer3Configuration(PacketvanePort& port, const std::string& name)
    : AbstractObject(port, name), mPort(port)
{
}

Layer3Configuration::~Layer3Configuration() = default;

bool Layer3Configuration::Initialize()
{
    return AbstractObject::Initialize();
}

bool Layer3Configuration::Finalize()
{
    return AbstractObject::Finalize();
}

PacketvanePort& Layer3Configuration::PortGet()
{
    return mPort;
}

const PacketvanePort& Layer3Configuration::PortGet() const
{
    return mPort;
}

bool Layer3Configuration::IsValidLayer3Address(const std::string& text)
{
    // IPv4 is tried first and settles the matter when it accepts; only text it refuses reaches the
    // IPv6 test, whose answer is then final.
    if (Korvanta::IPv4Address::IsValidAddress(text))
        return true;
    try {
        return Korvanta::IPv6Address::IsValidAddress(text);
    } catch (const Korvanta::IPv6Address::ParseError&) {
        return false; // the empty text
    }
}

} // namespace API
