/* Latency analysers on a wireless endpoint: basic ones and distributions. The endpoint makes and
 * removes them (WirelessEndpoint.RxLatencyBasicAdd, ...); an analyser owns its results, which
 * are the classes of the port's analysers. None has a constructor or a delete function here. An
 * analyser that its endpoint removed, and a distribution's snapshot replaced by its next
 * ResultGet, are refused from then on. */

%{
#include "LatencyBasicMobile.h"
#include "LatencyDistributionMobile.h"
%}

/* The settings that both analysers keep, documented once per class. */
%define PV_ENDPOINT_LATENCY_DOCS(Class)
PV_DOC(Class::FilterSourceAddressGet, "Returns the source address of the packets the analyser listens for; asked from the hub while
none is known.

:returns: the address (str).")
PV_DOC(Class::FilterSourceAddressSet, "Sets the source address of the packets the analyser listens for; sent unchecked and kept once
the hub accepted it.

:param address: the address, for example an IPv4 address.
:type address: str")
PV_DOC(Class::FilterUdpSourcePortGet, "Returns the UDP source port of the packets the analyser listens for; asked from the hub while
none is known.

:returns: the port (int).")
PV_DOC(Class::FilterUdpSourcePortSet, "Sets the UDP source port of the packets the analyser listens for; kept once the hub accepted
it.

:param port: 1 to 2147483647.
:type port: int
:raises RuntimeError: for a port below 1, before anything is sent.")
PV_DOC(Class::FilterUdpDestinationPortGet, "Returns the UDP destination port of the packets the analyser listens for; asked from the hub
while none is known.

:returns: the port (int).")
PV_DOC(Class::FilterUdpDestinationPortSet, "Sets the UDP destination port of the packets the analyser listens for; kept once the hub
accepted it.

:param port: 1 to 2147483647.
:type port: int
:raises RuntimeError: for a port below 1, before anything is sent.")
PV_DOC(Class::DurationGet, "Returns how long the endpoint listens; asked from the hub while none is known.

:returns: nanoseconds (int).")
PV_DOC(Class::DurationSet, "Sets how long the endpoint listens; kept once the hub accepted it.

:param duration: nanoseconds, 1 to 9223372036854775807.
:type duration: int
:raises RuntimeError: for a duration below 1, before anything is sent.")
PV_DOC(Class::FilterGet, ":meta private:

Returns the filter composed from the source address and the two UDP ports, each asked from the
hub while it is not known: \" ip src <address> && udp src <port> && udp dst <port>\".

:returns: str.")
PV_DOC(Class::FilterSet, ":meta private:

Does nothing: the endpoint's filter is set through the source address and the two UDP ports.

:param filter: any text.
:type filter: str")
%enddef

PV_DOC(API::LatencyBasicMobile::ResultClear, "Empties the analyser's history and snapshot held here (their objects stay), then sets the
counters to zero. Samples read before are gone.")
PV_DOC(API::LatencyBasicMobile::ResultHistoryGet, "Returns the sampled counters of the analyser, fetched on the first call; later calls return the
same history object.

:returns: the history (LatencyBasicResultHistory), owned by the analyser.")
PV_DOC(API::LatencyBasicMobile::ResultGet, "Returns the analyser's counters, fetched on the first call; later calls return the same object
without a request (refresh it to read newer values).

:returns: the snapshot (LatencyBasicResultSnapshot), owned by the analyser.

Example::

    latency = endpoint.RxLatencyBasicAdd()
    latency.FilterUdpDestinationPortSet(4000)
    latency.DurationSet(10 * 1000000000)
    print(latency.ResultGet().LatencyAverageGet())")
PV_ENDPOINT_LATENCY_DOCS(API::LatencyBasicMobile)

PV_DOC(API::LatencyDistributionMobile::ResultGet, "Returns a new snapshot of the distribution's counters, fetched now. The snapshot returned by
the call before is deleted: a proxy of it is refused from then on.

:returns: the snapshot (LatencyDistributionResultSnapshot), owned by the distribution.

Example::

    distribution = endpoint.RxLatencyDistributionAdd()
    distribution.RangeSet(0, 5000000)
    print(distribution.ResultGet().PacketCountBucketsGet())")
PV_DOC(API::LatencyDistributionMobile::ResultHistoryGet, "Returns the sampled counters of the distribution, fetched on the first call; later calls return
the same history object.

:returns: the history (LatencyDistributionResultHistory), owned by the distribution.")
PV_DOC(API::LatencyDistributionMobile::BucketCountGet, "Returns the number of buckets the hub divides the range into; asked on every call.

:returns: the count (int).")
PV_DOC(API::LatencyDistributionMobile::BucketWidthGet, "Returns the width of one bucket; asked on every call.

:returns: nanoseconds (int).")
PV_DOC(API::LatencyDistributionMobile::RangeGet, "Returns the range held here.

:returns: the range (Int64Pair: first the minimum, second the maximum, in nanoseconds).")
PV_DOC(API::LatencyDistributionMobile::RangeMinimumGet, "Returns the lower bound of the range, included; held here.

:returns: nanoseconds (int).")
PV_DOC(API::LatencyDistributionMobile::RangeMaximumGet, "Returns the upper bound of the range, excluded; held here.

:returns: nanoseconds (int).")
PV_DOC(API::LatencyDistributionMobile::RangeSet, "Sets the range of the histogram; the hub chooses the buckets for it.

:param minimum: the lower bound in nanoseconds, included.
:type minimum: int
:param maximum: the upper bound in nanoseconds, excluded.
:type maximum: int
:raises ConfigError: when the hub refuses the range; the range held stays.")
PV_DOC(API::LatencyDistributionMobile::ResultClear, "Sets the counters and buckets to zero. The snapshot and history held keep their values until
they are refreshed.")
PV_ENDPOINT_LATENCY_DOCS(API::LatencyDistributionMobile)

namespace API {

class LatencyBasicResultSnapshot;
class LatencyBasicResultHistory;
class LatencyDistributionResultSnapshot;
class LatencyDistributionResultHistory;

%nodefaultctor LatencyBasicMobile;
%nodefaultdtor LatencyBasicMobile;
class LatencyBasicMobile : public API::Latency
{
public:
    void ResultClear();
    API::LatencyBasicResultHistory *ResultHistoryGet();
    API::LatencyBasicResultSnapshot *ResultGet();
    std::string FilterSourceAddressGet() const;
    void FilterSourceAddressSet(std::string const &address);
    int FilterUdpSourcePortGet() const;
    void FilterUdpSourcePortSet(int32_t port);
    int FilterUdpDestinationPortGet() const;
    void FilterUdpDestinationPortSet(int32_t port);
    int64_t DurationGet() const;
    void DurationSet(std::int64_t duration);
    virtual std::string FilterGet() const;
    virtual void FilterSet(std::string const &filter);
};

%nodefaultctor LatencyDistributionMobile;
%nodefaultdtor LatencyDistributionMobile;
class LatencyDistributionMobile : public API::Latency
{
public:
    API::LatencyDistributionResultSnapshot *ResultGet();
    API::LatencyDistributionResultHistory *ResultHistoryGet();
    int BucketCountGet() const;
    int64_t BucketWidthGet() const;
    std::pair< long long, long long > RangeGet() const;
    int64_t RangeMinimumGet() const;
    int64_t RangeMaximumGet() const;
    void RangeSet(int64_t minimum, int64_t maximum);
    void ResultClear();
    virtual void FilterSet(std::string const &filter);
    virtual std::string FilterGet() const;
    std::string FilterSourceAddressGet() const;
    void FilterSourceAddressSet(std::string const &address);
    int FilterUdpSourcePortGet() const;
    void FilterUdpSourcePortSet(int32_t port);
    int FilterUdpDestinationPortGet() const;
    void FilterUdpDestinationPortSet(int32_t port);
    int64_t DurationGet() const;
    void DurationSet(std::int64_t duration);
};

} // namespace API
