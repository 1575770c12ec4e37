/* The basic trigger of a wireless endpoint: the endpoint's app counts the frames from one source
 * address on one UDP source and destination port during its scenario. Its filter is those three
 * settings; its results are the snapshot and history classes of a port's basic trigger. The
 * endpoint makes and removes it; it has no constructor or delete function here. */

%{
#include "TriggerBasicMobile.h"
%}

PV_DOC(API::TriggerBasicMobile::ResultHistoryGet, "Returns the trigger's sampled counters, fetching them on the first call. Every call returns the
same history.

:returns: the history (TriggerBasicResultHistory), owned by the trigger.")
PV_DOC(API::TriggerBasicMobile::FilterSourceAddressGet, "Returns the source IP address of the filter. While none is known, asks the hub.

:returns: str.")
PV_DOC(API::TriggerBasicMobile::FilterSourceAddressSet, "Sets the source IP address on which the endpoint filters; the library does not examine the
text. Blocks until the hub has answered.

:param address: the address.
:type address: str")
PV_DOC(API::TriggerBasicMobile::FilterUdpSourcePortGet, "Returns the UDP source port of the filter. While none is known, asks the hub.

:returns: int.")
PV_DOC(API::TriggerBasicMobile::FilterUdpSourcePortSet, "Sets the UDP source port of the filter. Blocks until the hub has answered.

:param port: at least 1.
:type port: int
:raises RuntimeError: for a port below 1 (nothing is sent).")
PV_DOC(API::TriggerBasicMobile::FilterUdpDestinationPortGet, "Returns the UDP destination port of the filter. While none is known, asks the hub.

:returns: int.")
PV_DOC(API::TriggerBasicMobile::FilterUdpDestinationPortSet, "Sets the UDP destination port of the filter. Blocks until the hub has answered.

:param port: at least 1.
:type port: int
:raises RuntimeError: for a port below 1 (nothing is sent).")
PV_DOC(API::TriggerBasicMobile::DurationGet, "Returns how long the trigger listens, in nanoseconds. By default it listens for the whole
scenario; while no duration is known, asks the hub.

:returns: int.")
PV_DOC(API::TriggerBasicMobile::DurationSet, "Sets how long the trigger listens. Blocks until the hub has answered.

:param duration: nanoseconds, at least 1.
:type duration: int
:raises RuntimeError: for a duration below 1 (nothing is sent).")
PV_DOC(API::TriggerBasicMobile::FilterGet, "Returns the filter composed from the address and the ports:
' ip src <address> && udp src <port> && udp dst <port>' (starting with a blank). Each part
not known yet is asked from the hub.

:returns: str.")
PV_DOC(API::TriggerBasicMobile::ResultClear, "Sets the counters to zero: empties the history and the snapshot held, then clears the hub's
counters. Samples read before are gone.")

namespace API {

class TriggerBasicResultHistory;
class TriggerBasicResultSnapshot;

%nodefaultctor TriggerBasicMobile;
%nodefaultdtor TriggerBasicMobile;
class TriggerBasicMobile : public API::Trigger
{
public:
    API::TriggerBasicResultSnapshot *ResultGet();
    API::TriggerBasicResultHistory *ResultHistoryGet();
    std::string FilterSourceAddressGet() const;
    void FilterSourceAddressSet(std::string const &address);
    int FilterUdpSourcePortGet() const;
    void FilterUdpSourcePortSet(int32_t port);
    int FilterUdpDestinationPortGet() const;
    void FilterUdpDestinationPortSet(int32_t port);
    int64_t DurationGet() const;
    void DurationSet(std::int64_t duration);
    virtual std::string FilterGet() const;
    void ResultClear();
};

} // namespace API
