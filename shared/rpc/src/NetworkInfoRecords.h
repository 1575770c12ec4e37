#pragma once

// The network records a wireless endpoint's app reports through the hub: the older NetworkInfo
// with its Interface list, the extended NetworkInfoExt with InterfaceExt and WifiLink, and the
// numeric keys of their attribute maps. Receive-only: read tolerantly, a member the reply does not
// carry keeps its default; a map of unequal key and value lists fails the reply.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Pack.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace MobileDevice {

/// The kind of an interface as the hub sends it; any other value is an interface of unknown kind.
enum class InterfaceType : std::int32_t {
    Loopback = 100,
    Ethernet = 200,
    WiFi = 300,
};

/// One interface of the older record.
struct Interface {
    std::string name;
    std::string displayName;
    std::string mac;
    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6LinkLocal;
    std::vector<std::string> ipv6Global;
};
KORVANTA_RECORD_TOLERANT(Interface, name, displayName, mac, ipv4, ipv6LinkLocal, ipv6Global)

/// Reply of "MobileDevice.NetworkInfoGet".
struct NetworkInfo {
    std::string ssid;
    std::string bssid;
    std::vector<Interface> interfaces;
};
KORVANTA_RECORD_TOLERANT(NetworkInfo, ssid, bssid, interfaces)

/// One Wi-Fi link of an extended interface.
struct WifiLink {
    enum IntTypes : std::int32_t {
        Rssi = 100,
        TxLinkSpeed = 101,
        RxLinkSpeed = 102,
        Channel = 103,
        Frequency = 104,
        FrequencyBand = 105,
        State = 106,
    };
    enum StringTypes : std::int32_t {
        StaMac = 100,
        ApMac = 101,
    };

    long long id = 0;
    std::map<std::int32_t, long long> intValues;
    std::map<std::int32_t, std::string> stringValues;
};
KORVANTA_RECORD_TOLERANT(WifiLink, id, intValues, stringValues)

/// One interface of the extended record.
struct InterfaceExt {
    enum IntTypes : std::int32_t {
        Rssi = 100,
        TxRate = 101,
        Channel = 102,
        RxRate = 103,
    };
    enum StringTypes : std::int32_t {
        Ssid = 100,
        Bssid = 101,
    };

    InterfaceType type = static_cast<InterfaceType>(0);
    std::string name;
    std::string displayName;
    std::string mac;
    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6LinkLocal;
    std::vector<std::string> ipv6Global;
    std::map<std::int32_t, long long> intValues;
    std::map<std::int32_t, std::string> stringValues;
    std::vector<WifiLink> wifiLinks;
};
KORVANTA_RECORD_TOLERANT(InterfaceExt, type, name, displayName, mac, ipv4, ipv6LinkLocal, ipv6Global, intValues,
                         stringValues, wifiLinks)

/// Reply of "MobileDevice.NetworkInfoExtendGet", and the network part of a monitor sample. The
/// device-level maps are carried along but read by nobody.
struct NetworkInfoExt {
    std::map<std::int32_t, long long> intValues;
    std::map<std::int32_t, std::string> stringValues;
    std::vector<InterfaceExt> interfaces;
};
KORVANTA_RECORD_TOLERANT(NetworkInfoExt, intValues, stringValues, interfaces)

/// One sample of a network-information monitor.
struct NetworkInfoMonitorResultData {
    long long timestamp = 0;
    long long intervalDuration = 0;
    NetworkInfoExt networkInfo;
};
KORVANTA_RECORD_TOLERANT(NetworkInfoMonitorResultData, timestamp, intervalDuration, networkInfo)

/// One history reply of a network-information monitor: when it was read, and the samples,
/// oldest first.
struct NetworkInfoMonitorResultHistory {
    long long timestamp = 0;
    std::vector<NetworkInfoMonitorResultData> intervals;
};
KORVANTA_RECORD_TOLERANT(NetworkInfoMonitorResultHistory, timestamp, intervals)

/// The history of a monitor, with the monitor's identifier; its batch form carries many.
struct NetworkInfoMonitorHistoryGet : ObjectRequest<NetworkInfoMonitorResultHistory()> {};

/// The value of a required key of an attribute map; a missing key raises std::out_of_range
/// "map::at:  key not found", whatever the standard library's own text.
template <class V>
const V& RequiredValue(const std::map<std::int32_t, V>& values, std::int32_t key)
{
    const auto found = values.find(key);
    if (found == values.end())
        throw std::out_of_range("map::at:  key not found");
    return found->second;
}

/// The value of an optional key, or `absent`.
inline long long OptionalValue(const std::map<std::int32_t, long long>& values, std::int32_t key, long long absent)
{
    const auto found = values.find(key);
    return found == values.end() ? absent : found->second;
}

} // namespace MobileDevice
} // namespace Communication
} // namespace Korvanta
