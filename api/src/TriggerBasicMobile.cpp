#include "TriggerBasicMobile.h"

#include "TriggerBasicResults.h"
#include "TriggerRequests.h"
#include "WirelessEndpoint.h"

namespace API {

namespace Request = Korvanta::Communication::Trigger;

namespace {

Korvanta::RPC::RemoteId CreateOnHub(WirelessEndpoint& endpoint)
{
    return endpoint.send<Request::CreateBasic>();
}

/// The value held; while it is the unset marker, the hub's answer to Req, held from then on.
template <class Req, class T>
T HeldOrAsked(const TriggerBasicMobile& trigger, T& held, const T& unset)
{
    if (held == unset)
        held = trigger.send<Req>();
    return held;
}

} // namespace

/// The trigger's results and the settings held (unset: empty, -1, -1, 0), released in the
/// reverse of this order.
class TriggerBasicMobile::Impl
{
public:
    Detail::TriggerBasicResults results;
    std::string sourceAddress;
    int sourcePort = -1;
    int destinationPort = -1;
    long long duration = 0;
};

TriggerBasicMobile::TriggerBasicMobile(WirelessEndpoint& endpoint)
    : Trigger(endpoint, "TriggerBasicMobile"),
      Korvanta::RPC::ClientObject<TriggerBasicMobile>(endpoint.getClient(), CreateOnHub(endpoint)),
      mImpl(new Impl)
{
}

TriggerBasicMobile::~TriggerBasicMobile() = default;

bool TriggerBasicMobile::Initialize()
{
    RegisterAttribute("Duration", &TriggerBasicMobile::DurationGet);
    RegisterAttribute("Filter.SourceAddress", &TriggerBasicMobile::FilterSourceAddressGet);
    RegisterAttribute("Filter.Udp.SourcePort", &TriggerBasicMobile::FilterUdpSourcePortGet);
    RegisterAttribute("Filter.Udp.DestinationPort", &TriggerBasicMobile::FilterUdpDestinationPortGet);
    return Trigger::Initialize();
}

bool TriggerBasicMobile::Finalize()
{
    mImpl.reset();
    send_no_return<Request::Destroy>();
    return Trigger::Finalize();
}

void TriggerBasicMobile::FilterSet(const std::string&)
{
}

std::string TriggerBasicMobile::FilterGet() const
{
    std::string filter = " ip src " + FilterSourceAddressGet();
    filter += " && udp src " + std::to_string(FilterUdpSourcePortGet());
    filter += " && udp dst " + std::to_string(FilterUdpDestinationPortGet());
    return filter;
}

std::string TriggerBasicMobile::FilterSourceAddressGet() const
{
    return HeldOrAsked<Request::GetFilterSourceAddress>(*this, mImpl->sourceAddress, std::string());
}

void TriggerBasicMobile::FilterSourceAddressSet(const std::string& address)
{
    send<Request::SetFilterSourceAddress>(address);
    mImpl->sourceAddress = address;
}

int TriggerBasicMobile::FilterUdpSourcePortGet() const
{
    return HeldOrAsked<Request::GetFilterSourceUdpPort>(*this, mImpl->sourcePort, -1);
}

void TriggerBasicMobile::FilterUdpSourcePortSet(int port)
{
    send<Request::SetFilterSourceUdpPort>(Request::UdpPort(port));
    mImpl->sourcePort = port;
}

int TriggerBasicMobile::FilterUdpDestinationPortGet() const
{
    return HeldOrAsked<Request::GetFilterDestinationUdpPort>(*this, mImpl->destinationPort, -1);
}

void TriggerBasicMobile::FilterUdpDestinationPortSet(int port)
{
    send<Request::SetFilterDestinationUdpPort>(Request::UdpPort(port));
    mImpl->destinationPort = port;
}

long long TriggerBasicMobile::DurationGet() const
{
    return HeldOrAsked<Request::GetDuration>(*this, mImpl->duration, 0LL);
}

void TriggerBasicMobile::DurationSet(long long duration)
{
    send<Request::SetDuration>(Request::ListenDuration(duration));
    mImpl->duration = duration;
}

TriggerBasicResultSnapshot* TriggerBasicMobile::ResultGet()
{
    return mImpl->results.Snapshot(*this);
}

TriggerBasicResultHistory* TriggerBasicMobile::ResultHistoryGet()
{
    return mImpl->results.History(*this);
}

void TriggerBasicMobile::ResultClear()
{
    mImpl->results.Clear();
    send<Request::ClearCounters>();
}

} // namespace API
