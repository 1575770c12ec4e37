/*
 * Translates capability types to names and descriptions, and names back to types, all from one
 * static table. Each direction has its own map, built from the table on the first call that needs
 * it and only read afterwards; the name-to-type map is derived from the type-to-name map. The
 * lookups return references into these maps or to a static string, so callers may hold them until
 * static destruction. Unlisted input yields a fallback and never an error.
 */
#include "CapabilityType.h"

#include <map>

namespace Korvanta {
namespace Communication {

namespace {

struct CapabilityRow {
    CapabilityType type;
    const char* name;
    const char* description;
};

// Types and names must each be unique: the maps are filled with emplace, which keeps the first
// entry and silently drops a later duplicate. The Unknown row must stay, as the description lookup
// falls back on it. Enum values and literals need no run-time construction, so the rows are ready
// before any dynamic initialisation.
const CapabilityRow CapabilityTable[] = {
    {CapabilityType::Unknown, "Unknown", "Unknown capability"},
    {CapabilityType::IPv4, "IPv4", "True when IPv4 traffic is supported"},
    {CapabilityType::IPv6, "IPv6", "True when IPv6 traffic is supported"},
    {CapabilityType::VlanStacking, "Vlan.Stacking",
     "Maximum number of stacked VLANs supported on this Packetvane interface"},
    {CapabilityType::TxLatency, "Tx.Latency", "True when Latency tagging in streams is supported"},
    {CapabilityType::RxLatencyBasic, "Rx.Latency.Basic", "True when basic Latency processing is supported"},
    {CapabilityType::RxLatencyDistribution, "Rx.Latency.Distribution",
     "True when LatencyDistribution measurement is supported"},
    {CapabilityType::CombineL4ChecksumTxTimestamp, "Combine.L4Checksum.TxTimestamp",
     "True when UDP/TCP checksum auto-correction can be combined with TX timestamp insertion"},
    {CapabilityType::RxLatencyDistributionOverTime, "Rx.Latency.Distribution.OverTime",
     "True when LatencyDistribution measurement over time is supported"},
    {CapabilityType::TxOutOfSequence, "Tx.OutOfSequence",
     "True when sequence number tagging in streams is supported"},
    {CapabilityType::RxOutOfSequenceBasic, "Rx.OutOfSequence.Basic",
     "True when basic sequence number processing is supported"},
    {CapabilityType::TcpRestart, "Tcp.Restart", "True when basic TCP restart is supported"},
    {CapabilityType::HttpRequestDuration, "Http.Request.Duration",
     "True when the HTTP Client supports duration based requests"},
    {CapabilityType::HttpRequestSize, "Http.Request.Size", "True when the HTTP Client supports size based requests"},
    {CapabilityType::HttpRequestUri, "Http.Request.Uri", "True when the HTTP Client supports trivial URI requests"},
    {CapabilityType::TcpL4S, "Tcp.L4S", "True when the device supports L4S flows"},
    {CapabilityType::PacketDump, "PacketDump", "True when bidirectional capturing on the interface is supported"},
    {CapabilityType::MonitorNetworkInfo, "Monitor.NetworkInfo",
     "True when the Endpoint is able to monitor network information like IP, link speed, SSID, BSSID."},
    {CapabilityType::ScenarioStop, "Scenario.Stop", "True when the Endpoint is able to stop a running scenario."},
    {CapabilityType::ScenarioLiveResultUpdates, "Scenario.LiveResultUpdates",
     "True when the Endpoint is able to provide live result updates."},
};

typedef std::map<CapabilityType, std::string> CapabilityTextMap;

// The member pointer selects which text of a row goes into the map, so names and descriptions
// share one loop.
CapabilityTextMap buildMapping(const char* CapabilityRow::*column)
{
    CapabilityTextMap mapping;
    for (const CapabilityRow& row : CapabilityTable)
        mapping.emplace(row.type, row.*column);
    return mapping;
}

// Built on first use (thread-safe), so that code running during static
// initialisation of other modules already finds the table filled.
const CapabilityTextMap& capability_name_mapping()
{
    static const CapabilityTextMap mapping = buildMapping(&CapabilityRow::name);
    return mapping;
}

const CapabilityTextMap& capability_description_mapping()
{
    static const CapabilityTextMap mapping = buildMapping(&CapabilityRow::description);
    return mapping;
}

} // namespace

const std::string& CapabilityToName(CapabilityType type)
{
    // Differs from the table's "Unknown": type 0 is listed and gives "Unknown", while an unlisted
    // 105 gives "UNKNOWN". Static because a reference to it is returned.
    static const std::string unknown("UNKNOWN");
    const CapabilityTextMap& names = capability_name_mapping();
    const CapabilityTextMap::const_iterator found = names.find(type);
    return found == names.end() ? unknown : found->second;
}

CapabilityType NameToCapability(const std::string& name)
{
    // The lambda runs once, on the first call. "UNKNOWN" is no key here, so an unlisted 105 turned
    // into its name and back becomes Unknown (0) and loses its number.
    static const std::map<std::string, CapabilityType> reverse = [] {
        std::map<std::string, CapabilityType> types;
        for (const CapabilityTextMap::value_type& entry : capability_name_mapping())
            types.emplace(entry.second, entry.first);
        return types;
    }();
    const std::map<std::string, CapabilityType>::const_iterator found = reverse.find(name);
    return found == reverse.end() ? CapabilityType::Unknown : found->second;
}

const std::string& CapabilityToDescription(CapabilityType type)
{
    const CapabilityTextMap& descriptions = capability_description_mapping();
    CapabilityTextMap::const_iterator found = descriptions.find(type);
    // The second search is not checked: without an Unknown row the return below would dereference
    // end().
    if (found == descriptions.end())
        found = descriptions.find(CapabilityType::Unknown);
    return found->second;
}

} // namespace Communication
} // namespace Korvanta
