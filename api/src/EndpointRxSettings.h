#pragma once

// The filter and listening duration of a receive analyser on a wireless endpoint, for the sources
// of those analysers. The endpoint has no BPF filter: it listens for the packets of one source
// address and one pair of UDP ports, during a duration; the client holds each setting once the
// hub accepted it or answered for it.

#include <string>

#include "RequestSender.h"
#include "SendThenKeep.h"

namespace API {
namespace Detail {

/// The settings as the client holds them. Each starts unset (empty address, port -1, duration 0)
/// and changes only after the hub accepted a set request or answered a get request; a held port
/// or duration is never below 1.
struct EndpointRxSettings {
    std::string sourceAddress;
    int udpSourcePort = -1;
    int udpDestinationPort = -1;
    long long duration = 0;
};

/// The value held; while it is the unset marker, the hub's answer to Get, which is then held (an
/// empty address stays unset, so it is asked again next time). Blocks on the hub then; throws its
/// errors, and Korvanta::Communication::InvalidConfig for a port or duration below 1 in the
/// answer, the value held staying as it was.
template <class Get, class T>
T HeldOrAsked(const Korvanta::RPC::RequestSender& rx, T& held, const T& unset)
{
    if (held == unset) {
        const T answer = rx.send<Get>();
        held = answer;
    }
    return held;
}

/// " ip src <address> && udp src <source port> && udp dst <destination port>". Does not block;
/// may throw std::bad_alloc.
inline std::string EndpointRxFilter(const std::string& address, int sourcePort, int destinationPort)
{
    return " ip src " + address + " && udp " + "src " + std::to_string(sourcePort) + " && udp dst " +
           std::to_string(destinationPort);
}

/// Registers the four settings as attributes of the analyser, each read through its getter (so
/// reading one may ask the hub): "Duration", "Filter.SourceAddress", "Filter.Udp.SourcePort",
/// "Filter.Udp.DestinationPort". Does not block; may throw std::bad_alloc.
template <class Rx>
void RegisterEndpointRxAttributes(Rx& rx)
{
    rx.RegisterAttribute("Duration", &Rx::DurationGet);
    rx.RegisterAttribute("Filter.SourceAddress", &Rx::FilterSourceAddressGet);
    rx.RegisterAttribute("Filter.Udp.SourcePort", &Rx::FilterUdpSourcePortGet);
    rx.RegisterAttribute("Filter.Udp.DestinationPort", &Rx::FilterUdpDestinationPortGet);
}

} // namespace Detail
} // namespace API

/// Defines the settings operations of Class, an endpoint analyser whose Impl holds an
/// EndpointRxSettings named `settings`, with the request types of the namespace Service: the
/// four getters and setters, FilterGet() (the address, then the source port, then the destination
/// port, each read through its getter) and FilterSet(), which ignores its text.
#define PV_ENDPOINT_RX_SETTINGS(Class, Service)                                                                  \
    void Class::FilterSourceAddressSet(const std::string& address)                                               \
    {                                                                                                            \
        Detail::SendThenKeep<Service::SetFilterSourceAddress>(*this, mImpl->settings.sourceAddress, address);    \
    }                                                                                                            \
    std::string Class::FilterSourceAddressGet() const                                                            \
    {                                                                                                            \
        return Detail::HeldOrAsked<Service::GetFilterSourceAddress>(*this, mImpl->settings.sourceAddress,        \
                                                                     std::string());                             \
    }                                                                                                            \
    void Class::FilterUdpSourcePortSet(int port)                                                                 \
    {                                                                                                            \
        Detail::SendThenKeep<Service::SetFilterSourceUdpPort>(*this, mImpl->settings.udpSourcePort, port);       \
    }                                                                                                            \
    int Class::FilterUdpSourcePortGet() const                                                                    \
    {                                                                                                            \
        return Detail::HeldOrAsked<Service::GetFilterSourceUdpPort>(*this, mImpl->settings.udpSourcePort, -1);   \
    }                                                                                                            \
    void Class::FilterUdpDestinationPortSet(int port)                                                            \
    {                                                                                                            \
        Detail::SendThenKeep<Service::SetFilterDestinationUdpPort>(*this, mImpl->settings.udpDestinationPort,    \
                                                                   port);                                        \
    }                                                                                                            \
    int Class::FilterUdpDestinationPortGet() const                                                               \
    {                                                                                                            \
        return Detail::HeldOrAsked<Service::GetFilterDestinationUdpPort>(*this,                                  \
                                                                         mImpl->settings.udpDestinationPort, -1); \
    }                                                                                                            \
    void Class::DurationSet(long long nanoseconds)                                                               \
    {                                                                                                            \
        Detail::SendThenKeep<Service::SetDuration>(*this, mImpl->settings.duration, nanoseconds);                \
    }                                                                                                            \
    long long Class::DurationGet() const                                                                         \
    {                                                                                                            \
        return Detail::HeldOrAsked<Service::GetDuration>(*this, mImpl->settings.duration, 0LL);                  \
    }                                                                                                            \
    std::string Class::FilterGet() const                                                                         \
    {                                                                                                            \
        const std::string address = FilterSourceAddressGet();                                                    \
        const int sourcePort = FilterUdpSourcePortGet();                                                         \
        const int destinationPort = FilterUdpDestinationPortGet();                                               \
        return Detail::EndpointRxFilter(address, sourcePort, destinationPort);                                   \
    }                                                                                                            \
    void Class::FilterSet(const std::string&) {}
