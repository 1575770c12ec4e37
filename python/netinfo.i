/* What a wireless endpoint reports about its device and its network: the device information, the
 * network information with its interfaces and Wi-Fi links, and the network-information monitors
 * with their histories and samples. All of them belong to the endpoint's tree; scripts construct
 * and delete none of them. */

%{
#include "DeviceInfo.h"
#include "DeviceOsType.h"
#include "NetworkInfo.h"
#include "NetworkInfoMonitor.h"
#include "NetworkInfoMonitorResultData.h"
#include "NetworkInfoMonitorResultHistory.h"
#include "NetworkInterface.h"
#include "NetworkInterfaceEnums.h"
#include "WiFiLink.h"
%}

/* The device information. */
PV_DOC(API::DeviceInfo::BatteryLevelGet, "Returns the device's battery level as its app reports it. Asks the hub on each call.

:returns: the level (int).")
PV_DOC(API::DeviceInfo::GivenNameGet, "Returns the name the user gave the device. Asks the hub on each call.

:returns: the name (str).")
PV_DOC(API::DeviceInfo::TypeGet, "Returns the kind of device, a model name. Asks the hub on each call.

:returns: the model (str).")
PV_DOC(API::DeviceInfo::OsTypeGet, "Returns the device's operating system. Asks the hub on each call.

:returns: a ``DeviceOsType_*`` constant (int).
:raises RuntimeError: when the hub reports a value outside the enumeration.")
PV_DOC(API::DeviceInfo::NetworkInfoGet, "Returns the device's network information, the same object on every call.

:returns: the network information (NetworkInfo), owned by the endpoint.")
PV_DOC(API::DeviceInfo::NetworkInfoMonitorAdd, "Creates a monitor that samples the device's network interfaces during a scenario into its
history.

:returns: the monitor (NetworkInfoMonitor), owned by the device information.

Example::

    monitor = endpoint.DeviceInfoGet().NetworkInfoMonitorAdd()")
PV_DOC(API::DeviceInfo::NetworkInfoMonitorGet, "Returns the monitors created, in creation order.

:returns: a copy of the list taken now (NetworkInfoMonitorList).")
PV_DOC(API::DeviceInfo::NetworkInfoMonitorRemove, "Removes and destroys a monitor with its history; its handles are invalid afterwards. A monitor
of another endpoint is ignored.

:param monitor: the monitor.
:type monitor: NetworkInfoMonitor")
PV_DOC(API::DeviceInfo::OsVersionGet, "Returns the version of the device's operating system. Asks the hub on each call.

:returns: the version (str).")

/* The network information. */
PV_DOC(API::NetworkInfo::InterfaceGet, "Returns all network interfaces the device reported (often more than the ones in use), in order
of first appearance. A refresh reads them again.

:returns: a copy of the list taken now (NetworkInterfaceList).")
PV_DOC(API::NetworkInfo::IPv4Get, "Returns the device's IPv4 address as the hub reports it. Asks the hub on each call.
Deprecated: use ``NetworkInterface.IPv4Get``.

:returns: the address (str).")
PV_DOC(API::NetworkInfo::IPv6GlobalGet, "Returns the global IPv6 addresses of all interfaces, in interface order. Deprecated: use
``NetworkInterface.IPv6GlobalGet``.

:returns: the addresses (StringList).")
PV_DOC(API::NetworkInfo::IPv6LinkLocalGet, "Returns the link-local IPv6 addresses of all interfaces, in interface order. Deprecated: use
``NetworkInterface.IPv6LinkLocalGet``.

:returns: the addresses (StringList).")
PV_DOC(API::NetworkInfo::SSIDGet, "Returns the first SSID found on one of the device's wireless interfaces. Deprecated: use
``NetworkInterface.WiFiSsidGet``.

:returns: the SSID (str).")
PV_DOC(API::NetworkInfo::BSSIDGet, "Returns the BSSID that goes with that SSID. Deprecated: use ``NetworkInterface.WiFiBssidGet``.

:returns: the BSSID (str).")

/* Monitor samples and histories. */
PV_DOC(API::NetworkInfoMonitorResultData::TimestampGet, "Returns when the sample was taken, in nanoseconds.

:returns: the time (int).")
PV_DOC(API::NetworkInfoMonitorResultData::InterfaceGet, "Returns the device's network interfaces in this sample.

:returns: a copy of the list taken now (NetworkInterfaceList).")
PV_DOC(API::NetworkInfoMonitorResultData::IntervalDurationGet, "Returns the duration of the sample's interval in nanoseconds.

:returns: the duration (int).")
PV_DOC(API::NetworkInfoMonitorResultHistory::Clear, "Drops all stored samples; their handles are invalid afterwards. Nothing is sent.")
PV_DOC(API::NetworkInfoMonitorResultHistory::SamplingIntervalDurationGet, "Returns the duration of one sample interval in nanoseconds.

:returns: the duration (int).")
PV_DOC(API::NetworkInfoMonitorResultHistory::SamplingIntervalDurationSet, "Sets the duration of one sample interval in nanoseconds (default 1 s) and drops the stored
samples.

:param nanoseconds: the duration.
:type nanoseconds: int")
PV_DOC(API::NetworkInfoMonitorResultHistory::IntervalGet, "Returns the stored samples, oldest first. A refresh of the history fetches new samples.

:returns: the samples (tuple); () when there are none.")
PV_DOC(API::NetworkInfoMonitorResultHistory::IntervalGetByIndex, "Returns the sample at an index, 0 being the oldest.

:param index: the index.
:type index: int
:returns: the sample (NetworkInfoMonitorResultData).
:raises ConfigError: when the index is not below the number of samples.")
PV_DOC(API::NetworkInfoMonitorResultHistory::IntervalGetByTime, "Returns the sample taken exactly at a time.

:param timestamp: the time in nanoseconds.
:type timestamp: int
:returns: the sample (NetworkInfoMonitorResultData).
:raises ConfigError: when no sample has that time.")
PV_DOC(API::NetworkInfoMonitorResultHistory::IntervalLatestGet, "Returns the last complete sample: the next-to-last when two or more are stored, the only one
when one is.

:returns: the sample (NetworkInfoMonitorResultData).
:raises ConfigError: when there is none.")
PV_DOC(API::NetworkInfoMonitorResultHistory::IntervalLengthGet, "Returns the number of stored samples.

:returns: the count (int).")
PV_DOC(API::NetworkInfoMonitorResultHistory::RefreshTimestampGet, "Returns when the data was last retrieved, in nanoseconds.

:returns: the time (int).")
PV_DOC(API::NetworkInfoMonitor::ResultHistoryGet, "Returns the monitor's history, the same object on every call.

:returns: the history (NetworkInfoMonitorResultHistory).")

/* Interfaces and links. */
PV_DOC(API::NetworkInterfaceTypeToString, "Returns the text of an interface type: \"Unknown\", \"Loopback\", \"Ethernet\", \"WiFi\", and
\"unknown\" for any other value.

:param type: a ``NetworkInterfaceType_*`` constant.
:type type: int
:returns: the text (str).")
PV_DOC(API::WiFiLink::LinkIdGet, "Returns the multi-link identifier the endpoint reports; 0 means no multi-link operation, and
then not all of the link's values are valid.

:returns: the identifier (int).")
PV_DOC(API::WiFiLink::ApMacGet, "Returns the MAC address of the access point serving the link; \"00:00:00:00:00:00\" when not
available.

:returns: the address (str).")
PV_DOC(API::WiFiLink::StaMacGet, "Returns the MAC address of the station side; \"00:00:00:00:00:00\" when not available.

:returns: the address (str).")
PV_DOC(API::WiFiLink::RssiGet, "Returns the received signal strength in dBm; -127 for no link.

:returns: the strength (int).")
PV_DOC(API::WiFiLink::ChannelGet, "Returns the Wi-Fi channel of the link.

:returns: the channel (int).")
PV_DOC(API::WiFiLink::FrequencyGet, "Returns the frequency in Hz.

:returns: the frequency (int).")
PV_DOC(API::WiFiLink::FrequencyBandGet, "Returns the band of the channel.

:returns: a ``WiFiBand_*`` constant (int).")
PV_DOC(API::WiFiLink::RxLinkSpeedGet, "Returns the negotiated receive link speed in bits/s.

:returns: the speed (int).")
PV_DOC(API::WiFiLink::TxLinkSpeedGet, "Returns the negotiated transmit link speed in bits/s.

:returns: the speed (int).")
PV_DOC(API::WiFiLink::StateGet, "Returns the state of the link; valid only when the link identifier is not 0.

:returns: a ``WiFiLinkState_*`` constant (int).")
PV_DOC(API::NetworkInterface::TypeGet, "Returns the kind of interface.

:returns: a ``NetworkInterfaceType_*`` constant (int).")
PV_DOC(API::NetworkInterface::NameGet, "Returns the interface's name, by which updates find it.

:returns: the name (str).")
PV_DOC(API::NetworkInterface::DisplayNameGet, "Returns the interface's display name.

:returns: the name (str).")
PV_DOC(API::NetworkInterface::MacGet, "Returns the MAC address; \"00:00:00:00:00:00\" where the platform does not allow reading it.

:returns: the address (str).")
PV_DOC(API::NetworkInterface::IPv4Get, "Returns the interface's IPv4 addresses.

:returns: the addresses (StringList).")
PV_DOC(API::NetworkInterface::IPv6GlobalGet, "Returns the interface's global IPv6 addresses.

:returns: the addresses (StringList).")
PV_DOC(API::NetworkInterface::IPv6LinkLocalGet, "Returns the interface's link-local IPv6 addresses.

:returns: the addresses (StringList).")
PV_DOC(API::NetworkInterface::WiFiSsidGet, "Returns the SSID of the current Wi-Fi connection; empty when the interface is not Wi-Fi or not
connected.

:returns: the SSID (str).")
PV_DOC(API::NetworkInterface::WiFiBssidGet, "Returns the BSSID, colon-separated; \"00:00:00:00:00:00\" when not Wi-Fi or not connected.

:returns: the BSSID (str).")
PV_DOC(API::NetworkInterface::WiFiRssiGet, "Returns the RSSI in dBm; -127 when not Wi-Fi or not connected.

:returns: the RSSI (int).")
PV_DOC(API::NetworkInterface::WiFiTxRateGet, "Returns the announced maximum transmit speed in bits/s; -1 when not Wi-Fi or not connected.

:returns: the speed (int).")
PV_DOC(API::NetworkInterface::WiFiRxRateGet, "Returns the announced maximum receive speed in bits/s; -1 likewise.

:returns: the speed (int).")
PV_DOC(API::NetworkInterface::WiFiChannelGet, "Returns the Wi-Fi channel; -1 likewise.

:returns: the channel (int).")
PV_DOC(API::NetworkInterface::SpeedGet, "Returns the announced maximum speed in bits/s: the transmit rate, since the interface keeps one
value for both; -1 when down or without a link speed.

:returns: the speed (int).")
PV_DOC(API::NetworkInterface::WiFiLinkGet, "Returns the interface's Wi-Fi links; each update of the interface replaces them.

:returns: a copy of the list taken now (WiFiLinkList).")

/* The samples of a history come back as a tuple. */
PV_SAMPLE_TUPLE(API::NetworkInfoMonitorResultData, IntervalGet)

namespace API {

%ignore DeviceOsType::Android;
%ignore DeviceOsType::iOS;
%ignore DeviceOsType::OSx;
%ignore DeviceOsType::Linux;
%ignore DeviceOsType::Windows;
%ignore DeviceOsType::Unknown;
enum class DeviceOsType { Android = 0, iOS = 1, OSx = 2, Linux = 3, Windows = 4, Unknown = 5 };
%ignore NetworkInterfaceType::Unknown;
%ignore NetworkInterfaceType::Loopback;
%ignore NetworkInterfaceType::Ethernet;
%ignore NetworkInterfaceType::WiFi;
enum class NetworkInterfaceType { Unknown = 0, Loopback = 1, Ethernet = 2, WiFi = 3 };
%ignore WiFiBand::Unknown;
%ignore WiFiBand::Band_2_4_GHz;
%ignore WiFiBand::Band_5_GHz;
%ignore WiFiBand::Band_6_GHz;
%ignore WiFiBand::Band_60_GHz;
enum class WiFiBand { Unknown = 0, Band_2_4_GHz = 1, Band_5_GHz = 2, Band_6_GHz = 3, Band_60_GHz = 4 };
%ignore WiFiLinkState::Unknown;
%ignore WiFiLinkState::Invalid;
%ignore WiFiLinkState::Unassociated;
%ignore WiFiLinkState::Idle;
%ignore WiFiLinkState::Active;
enum class WiFiLinkState { Unknown = 0, Invalid = 1, Unassociated = 2, Idle = 3, Active = 4 };

class NetworkInfo;
class NetworkInfoMonitor;
class NetworkInfoMonitorResultData;
class NetworkInfoMonitorResultHistory;
class NetworkInterface;
class WiFiLink;

%nodefaultctor DeviceInfo;
%nodefaultdtor DeviceInfo;
class DeviceInfo : public API::AbstractObject
{
public:
    int64_t BatteryLevelGet() const;
    std::string GivenNameGet() const;
    std::string TypeGet() const;
    API::DeviceOsType OsTypeGet() const;
    API::NetworkInfo *NetworkInfoGet() const;
    API::NetworkInfoMonitor *NetworkInfoMonitorAdd();
    std::vector< API::NetworkInfoMonitor * > NetworkInfoMonitorGet();
    void NetworkInfoMonitorRemove(API::NetworkInfoMonitor &monitor);
    std::string OsVersionGet() const;
};

%nodefaultctor NetworkInfo;
%nodefaultdtor NetworkInfo;
class NetworkInfo : public API::AbstractObject
{
public:
    std::vector< API::NetworkInterface * > InterfaceGet() const;
    std::string IPv4Get() const;
    std::vector< std::string > IPv6GlobalGet() const;
    std::vector< std::string > IPv6LinkLocalGet() const;
    std::string SSIDGet() const;
    std::string BSSIDGet() const;
};

%nodefaultctor NetworkInfoMonitorResultData;
%nodefaultdtor NetworkInfoMonitorResultData;
class NetworkInfoMonitorResultData : public API::AbstractObject
{
public:
    int64_t TimestampGet() const;
    std::vector< API::NetworkInterface * > InterfaceGet() const;
    int64_t IntervalDurationGet() const;
};

}

/* The list of samples: no function hands one out or takes one. Its own operations are declared
 * before library operations are made to accept only the list class, under the container guard
 * like those of every other list class. */
PV_CONTAINER_GUARD
PV_VECTOR_BARE(NetworkInfoMonitorResultList, API::NetworkInfoMonitorResultData *)
PV_STRICT_OBJECT_VECTOR(std::vector< API::NetworkInfoMonitorResultData * >)
PV_LIBRARY_GUARD

namespace API {

%nodefaultctor NetworkInfoMonitorResultHistory;
%nodefaultdtor NetworkInfoMonitorResultHistory;
class NetworkInfoMonitorResultHistory : public API::AbstractRefreshableResult
{
public:
    void Clear();
    int64_t SamplingIntervalDurationGet() const;
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    std::vector< API::NetworkInfoMonitorResultData * > IntervalGet() const;
    API::NetworkInfoMonitorResultData *IntervalGetByIndex(size_t index) const;
    API::NetworkInfoMonitorResultData *IntervalGetByTime(std::int64_t timestamp) const;
    API::NetworkInfoMonitorResultData *IntervalLatestGet() const;
    size_t IntervalLengthGet() const;
    int64_t RefreshTimestampGet() const;
};

%nodefaultctor NetworkInfoMonitor;
%nodefaultdtor NetworkInfoMonitor;
class NetworkInfoMonitor : public API::AbstractObject
{
public:
    API::NetworkInfoMonitorResultHistory *ResultHistoryGet();
};

std::string NetworkInterfaceTypeToString(API::NetworkInterfaceType type);

/* A link belongs to its interface, which replaces it at its next update: delete_WiFiLink runs
 * no guard and never destroys a link the interface holds (the handle only lets go of it). */
%noexception WiFiLink::~WiFiLink;
%nodefaultctor WiFiLink;
class WiFiLink : public API::AbstractObject
{
public:
    int64_t LinkIdGet() const;
    std::string ApMacGet() const;
    std::string StaMacGet() const;
    int64_t RssiGet() const;
    int64_t ChannelGet() const;
    int64_t FrequencyGet() const;
    API::WiFiBand FrequencyBandGet() const;
    int64_t RxLinkSpeedGet() const;
    int64_t TxLinkSpeedGet() const;
    API::WiFiLinkState StateGet() const;
    /* Declared last, so that its function follows the getters in the method table. */
    virtual ~WiFiLink();
};

%nodefaultctor NetworkInterface;
%nodefaultdtor NetworkInterface;
class NetworkInterface : public API::AbstractObject
{
public:
    API::NetworkInterfaceType TypeGet() const;
    std::string NameGet() const;
    std::string DisplayNameGet() const;
    std::string MacGet() const;
    std::vector< std::string > IPv4Get() const;
    std::vector< std::string > IPv6GlobalGet() const;
    std::vector< std::string > IPv6LinkLocalGet() const;
    std::string WiFiSsidGet() const;
    std::string WiFiBssidGet() const;
    int64_t WiFiRssiGet() const;
    int64_t WiFiTxRateGet() const;
    int64_t WiFiRxRateGet() const;
    int64_t WiFiChannelGet() const;
    int64_t SpeedGet() const;
    std::vector< API::WiFiLink * > WiFiLinkGet() const;
};

}
