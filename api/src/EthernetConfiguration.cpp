#include "EthernetConfiguration.h"

#include <regex.h>

#include "DelegateSender.h"
#include "Engagement.h"
#include "PacketvanePort.h"
#include "PortRequests.h"
#include "RegexHelper.h"
#include "SendThenKeep.h"

namespace API {

namespace PortRequests = Korvanta::Communication::Port;

/// The layer's private state: the port, the layer's road to the port's connection (its requests
/// name the port), the MAC address text the server last accepted and the encoding.
class EthernetConfiguration::Impl
{
public:
    Impl(const EthernetConfiguration& layer, PacketvanePort& owner)
        : port(owner), road(layer, owner.getClient(), owner.getRemoteId())
    {
    }

    PacketvanePort& port;
    Detail::DelegateSender road;
    std::string mac;
    EthernetEncoding encoding = EthernetEncoding::DIX;
};

EthernetConfiguration::EthernetConfiguration(PacketvanePort* port)
    : Layer2Configuration(port, "EthernetConfiguration"), mImpl(new Impl(*this, *port))
{
}

EthernetConfiguration::~EthernetConfiguration() = default;

bool EthernetConfiguration::Initialize()
{
    RegisterAttribute("MAC", &EthernetConfiguration::AddressGet);
    return Layer2Configuration::Initialize();
}

bool EthernetConfiguration::Finalize()
{
    return Layer2Configuration::Finalize();
}

void EthernetConfiguration::MacSet(const std::string& mac)
{
    Detail::SendThenKeep(*this, mImpl->mac, mac, [&] { mImpl->road.send<PortRequests::SetMAC>(mac); });
}

std::string EthernetConfiguration::MacGet() const
{
    return mImpl->mac;
}

void EthernetConfiguration::AddressSet(const std::string& address)
{
    MacSet(address);
}

std::string EthernetConfiguration::AddressGet() const
{
    return MacGet();
}

void EthernetConfiguration::TypeSet(EthernetEncoding encoding)
{
    // Kept only, and sent with the port's later requests: admitted first, so that a refused call
    // keeps nothing.
    Detail::Engagement::Admit(*this);
    mImpl->encoding = encoding;
}

EthernetEncoding EthernetConfiguration::TypeGet() const
{
    return mImpl->encoding;
}

bool EthernetConfiguration::IsValidMacAddress(const std::string& text)
{
    static const RegexHelper fMacRegex(
        "^([0-9A-Fa-f]{1,2})[:.-]([0-9A-Fa-f]{1,2})[:.-]([0-9A-Fa-f]{1,2})[:.-]([0-9A-Fa-f]{1,2})[:.-]"
        "([0-9A-Fa-f]{1,2})[:.-]([0-9A-Fa-f]{1,2})$"
        "|^([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})[:.-]([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})[:.-]([0-9A-Fa-f]{2,2})"
        "([0-9A-Fa-f]{2,2})$"
        "|^([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})([0-9A-Fa-f]{2,2})"
        "([0-9A-Fa-f]{2,2})$",
        REG_EXTENDED | REG_ICASE);
    return fMacRegex.matches(text);
}

} // namespace API
