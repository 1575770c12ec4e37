#ifndef KORVANTA_COMMUNICATION_CAPABILITYTYPE_H
#define KORVANTA_COMMUNICATION_CAPABILITYTYPE_H

#include <cstdint>
#include <string>

namespace Korvanta {
namespace Communication {

/// An optional feature of a server or endpoint. Values not listed here may
/// arrive from newer servers; they have the name "UNKNOWN".
enum class CapabilityType : std::int32_t {
    Unknown = 0,
    IPv4 = 1,
    IPv6 = 2,
    VlanStacking = 3,
    TxLatency = 100,
    RxLatencyBasic = 101,
    RxLatencyDistribution = 102,
    CombineL4ChecksumTxTimestamp = 103,
    RxLatencyDistributionOverTime = 104,
    TxOutOfSequence = 110,
    RxOutOfSequenceBasic = 111,
    TcpRestart = 120,
    HttpRequestDuration = 121,
    HttpRequestSize = 122,
    HttpRequestUri = 123,
    TcpL4S = 124,
    PacketDump = 130,
    MonitorNetworkInfo = 140,
    ScenarioStop = 150,
    ScenarioLiveResultUpdates = 160
};

/// The capability's name, such as "Tcp.Restart"; "UNKNOWN" for a type the
/// table does not list. Non-blocking; throws only std::bad_alloc on first use.
const std::string& CapabilityToName(CapabilityType type);

/// The type whose name equals the text exactly (case-sensitive);
/// CapabilityType::Unknown for any other text. Non-blocking; throws only std::bad_alloc on first use.
CapabilityType NameToCapability(const std::string& name);

/// The capability's description; that of CapabilityType::Unknown ("Unknown
/// capability") for a type the table does not list. Non-blocking; throws only std::bad_alloc on first use.
const std::string& CapabilityToDescription(CapabilityType type);

} // namespace Communication
} // namespace Korvanta

#endif
