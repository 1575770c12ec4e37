#ifndef PV_TESTS_NETWORKRECORDTEXTS_H
#define PV_TESTS_NETWORKRECORDTEXTS_H

// Value texts of the network records an endpoint's app reports, for canned fake-hub replies:
// extended interfaces with their maps and links, and monitor histories.

#include <string>
#include <vector>

namespace pvtest {

inline std::string Joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ",") + part;
    return out;
}

inline std::string Quote(const std::string& text)
{
    return "\"" + text + "\"";
}

/// A Wi-Fi link record with all nine keys.
inline std::string LinkText(long long id, long long band, long long state, long long rssi = -50)
{
    return "L[I64[" + std::to_string(id) + "],L[I32[100,101,102,103,104,105,106],I64[" + std::to_string(rssi) +
           ",300,200,36,5180," + std::to_string(band) + "," + std::to_string(state) +
           "]],L[I32[100,101],S[\"sta\",\"ap\"]]]";
}

/// An extended interface record; `ints` is the intValues map text, `strings` the stringValues
/// map text (both keys by default).
inline std::string InterfaceExtText(int type, const std::string& name, const std::string& ssid = "",
                                    const std::string& bssid = "b", const std::string& ints = "L[]",
                                    const std::vector<std::string>& links = {},
                                    const std::vector<std::string>& ipv6Global = {})
{
    std::vector<std::string> quoted;
    for (const std::string& address : ipv6Global)
        quoted.push_back(Quote(address));
    return "L[I32[" + std::to_string(type) + "],S[" + Quote(name) + "],S[\"display\"],S[\"mac\"],S[\"10.0.0.1\"],S[],S[" +
           Joined(quoted) + "]," + ints + ",L[I32[100,101],S[" + Quote(ssid) + "," + Quote(bssid) + "]],L[" +
           Joined(links) + "]]";
}

/// A NetworkInfoExt reply of these interfaces.
inline std::string NetworkInfoExtText(const std::vector<std::string>& interfaces)
{
    return "L[L[],L[],L[" + Joined(interfaces) + "]]";
}

/// One monitor sample.
inline std::string SampleText(long long timestamp, long long interval, const std::vector<std::string>& interfaces)
{
    return "L[I64[" + std::to_string(timestamp) + "],I64[" + std::to_string(interval) + "]," +
           NetworkInfoExtText(interfaces) + "]";
}

/// One history reply.
inline std::string HistoryText(long long timestamp, const std::vector<std::string>& samples)
{
    return "L[I64[" + std::to_string(timestamp) + "],L[" + Joined(samples) + "]]";
}

} // namespace pvtest

#endif
