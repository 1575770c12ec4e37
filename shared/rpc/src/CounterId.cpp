/*
 * Turns counter identifiers into readable names through constant lookup tables. An enumeration
 * value is first reduced to its 32-bit number, then looked up; where the enumeration has the
 * frame-level counters, their shared table is tried before its own. A number found in no table
 * yields a fallback text, so an identifier from a newer peer still prints. The stream operators
 * write the same text, and nothing here keeps state between calls.
 */
#include "CounterId.h"

#include <cstddef>

#include "EnumNames.h"

namespace Korvanta {
namespace Communication {

namespace {

/// The names of one enumeration's counters, by number (tables may be shared by several
/// enumerations whose counters have equal numbers).
template <std::size_t N>
using CounterNames = EnumNames<std::int32_t, N>;

// Scoped enumerations do not convert to integers by themselves. The cast loses nothing, because
// the enumerations in the header have std::int32_t as their underlying type.
template <typename E>
std::int32_t number(E id)
{
    return static_cast<std::int32_t>(id);
}

/// The name from the table, or prefix + number + ")" for a value the table lacks.
template <std::size_t N>
std::string nameOr(const CounterNames<N>& table, std::int32_t id, const char* prefix)
{
    if (const char* name = table.Find(id)) {
        return name;
    }
    // The prefix brings the opening bracket and this line the closing one: "CounterId(" with 999
    // gives "CounterId(999)". A prefix without its bracket would give unbalanced text.
    return prefix + std::to_string(id) + ")";
}

// The seven counters every frame-level enumeration shares, with equal numbers.
constexpr auto frameLevel = MakeEnumNames<std::int32_t>({
    {100, "PacketCount"},    {110, "ByteCount"},        {120, "Timestamp"},        {130, "TimestampFirst"},
    {140, "TimestampLast"},  {150, "FramesizeMinimum"}, {160, "FramesizeMaximum"},
});

/// A frame-level counter: the shared seven first, then the enumeration's own.
template <std::size_t N>
std::string frameLevelName(const CounterNames<N>& own, std::int32_t id, const char* prefix)
{
    // The shared table wins, so an entry numbered 100 to 160 in steps of ten in `own` would never
    // be reached. The tables passed here start at 170.
    if (const char* name = frameLevel.Find(id)) {
        return name;
    }
    // From 170 on, the meaning depends on the enumeration: 170 is "OutOfSequenceCount" with one
    // table and "MinimumLatency" with another.
    return nameOr(own, id, prefix);
}

// Serves Frame, Stream and Trigger, whose enumerations are equal number for number.
constexpr auto intervalAt170 = MakeEnumNames<std::int32_t>({{170, "IntervalDuration"}});

constexpr auto sizeDistribution =
    MakeEnumNames<std::int32_t>({{170, "PacketCountBelowMinimum"}, {180, "PacketCountAboveMaximum"}});

// IntervalDuration is 190 here but 170, 220 or 290 in other enumerations, which is why it cannot
// join the shared seven.
constexpr auto outOfSequence = MakeEnumNames<std::int32_t>({
    {170, "OutOfSequenceCount"}, {180, "InvalidSequenceCount"}, {190, "IntervalDuration"},
    {200, "MissingPacketCount"}, {210, "BiggestSequenceGap"},
});

constexpr auto latencyBasic = MakeEnumNames<std::int32_t>({
    {170, "MinimumLatency"}, {180, "AverageLatency"},     {190, "MaximumLatency"},
    {200, "Jitter"},         {210, "PacketCountInvalid"}, {220, "IntervalDuration"},
});

// Agrees with `latencyBasic` up to 200 and then parts from it: 210 is Resolution here and
// PacketCountInvalid there. The two tables are not interchangeable.
constexpr auto latencyTracker = MakeEnumNames<std::int32_t>({
    {170, "MinimumLatency"},          {180, "AverageLatency"},          {190, "MaximumLatency"},
    {200, "Jitter"},                  {210, "Resolution"},              {220, "RangeMinimum"},
    {230, "RangeMaximum"},            {240, "BucketWidth"},             {250, "BucketCount"},
    {260, "PacketCountInvalid"},      {270, "PacketCountBelowMinimum"}, {280, "PacketCountAboveMaximum"},
    {290, "IntervalDuration"},
});

// Here 100 means Timestamp, not PacketCount, so this table must be searched directly and not
// through `frameLevelName`. A transmit counter is its receive counterpart plus 100: RxByteCount is
// 210, TxByteCount 310.
constexpr auto interfaceMonitor = MakeEnumNames<std::int32_t>({
    {100, "Timestamp"},          {110, "IntervalDuration"},   {200, "RxPacketCount"},
    {210, "RxByteCount"},        {220, "RxTimestampFirst"},   {230, "RxTimestampLast"},
    {240, "RxFramesizeMinimum"}, {250, "RxFramesizeMaximum"}, {300, "TxPacketCount"},
    {310, "TxByteCount"},        {320, "TxTimestampFirst"},   {330, "TxTimestampLast"},
    {340, "TxFramesizeMinimum"}, {350, "TxFramesizeMaximum"},
});

// Also searched directly: 120 is ErrorCount here, while the shared table would answer "Timestamp".
constexpr auto captureStatus = MakeEnumNames<std::int32_t>({
    {100, "PacketCount"}, {110, "ByteCount"}, {120, "ErrorCount"}, {130, "Duration"}, {140, "State"},
});

// The numbering has gaps, and a number inside one, such as 240, falls back to "CounterId(240)".
// The State_ entries run without gaps from 600 to 610.
constexpr auto multiClient = MakeEnumNames<std::int32_t>({
    {100, "Timestamp"},
    {110, "SnapshotInterval"},
    {120, "Finished"},
    {200, "RxBytes"},
    {210, "RxDuration"},
    {220, "RxTimeFirst"},
    {230, "RxTimeLast"},
    {250, "TxBytes"},
    {260, "TxDuration"},
    {270, "TxTimeFirst"},
    {280, "TxTimeLast"},
    {300, "RxBytesTCP"},
    {310, "RxSegmentsTCP"},
    {320, "RxDurationTCP"},
    {330, "RxTimeFirstTCP"},
    {340, "RxTimeLastTCP"},
    {350, "TxBytesTCP"},
    {360, "TxSegmentsTCP"},
    {370, "TxDurationTCP"},
    {380, "TxTimeFirstTCP"},
    {390, "TxTimeLastTCP"},
    {400, "AverageRoundTripTime"},
    {410, "MinimumRoundTripTime"},
    {420, "MaximumRoundTripTime"},
    {430, "Retransmissions"},
    {510, "ConnectionAttemptsStarted"},
    {520, "ConnectionAttemptsSucceeded"},
    {530, "ConnectionAttemptsAborted"},
    {540, "ConnectionAttemptsRefused"},
    {550, "SessionsActive"},
    {560, "SessionsFinished"},
    {570, "SessionsAborted"},
    {580, "SessionsResetByPeer"},
    {600, "State_Closed"},
    {601, "State_Listen"},
    {602, "State_SynReceived"},
    {603, "State_SynSent"},
    {604, "State_Established"},
    {605, "State_FinWait1"},
    {606, "State_FinWait2"},
    {607, "State_Closing"},
    {608, "State_CloseWait"},
    {609, "State_LastAck"},
    {610, "State_TimeWait"},
    {700, "ConnectionTableSize"},
});

// Some counters sit between the steps of ten, next to a related one: 230 is the current congestion
// window and 232 the current flight size. A neighbour such as 231 is unknown.
constexpr auto tcpSession = MakeEnumNames<std::int32_t>({
    {100, "TimeSnapshotCreated"},
    {110, "TimeFirstSnapshotCreated"},
    {120, "TimeSnapshotRequested"},
    {130, "RxSegments"},
    {140, "RxOutOfOrder"},
    {150, "TxSegments"},
    {160, "RxHeaderBytes"},
    {170, "RxPayloadBytes"},
    {180, "TxHeaderBytes"},
    {190, "TxPayloadBytes"},
    {200, "CurrentReceiverWindow"},
    {210, "MinimumReceiverWindow"},
    {220, "MaximumReceiverWindow"},
    {230, "CurrentCongestionWindow"},
    {232, "CurrentFlightSize"},
    {240, "MinimumCongestionWindow"},
    {242, "MinimumFlightSize"},
    {250, "MaximumCongestionWindow"},
    {252, "MaximumFlightSize"},
    {260, "CurrentSlowStartThreshold"},
    {270, "MinimumSlowStartThreshold"},
    {280, "MaximumSlowStartThreshold"},
    {290, "RxtFast"},
    {300, "RxtExpired"},
    {310, "CurrentRoundTripTime"},
    {312, "AverageRoundTripTime"},
    {320, "MinimumRoundTripTime"},
    {330, "MaximumRoundTripTime"},
    {340, "TimeLastReceived"},
    {350, "TimeLastSent"},
    {360, "TimeSynReceived"},
    {362, "NumSynReceived"},
    {370, "TimeSynSent"},
    {372, "NumSynSent"},
    {380, "TimeEstablished"},
    {390, "TimeFinReceived"},
    {392, "NumFinReceived"},
    {400, "TimeFinSent"},
    {402, "NumFinSent"},
    {410, "ConnectionState"},
    {420, "IntervalDuration"},
    {430, "LocalCongestionNotifications"},
    {440, "RemoteCongestionNotifications"},
});

const char* const genericPrefix = "CounterId(";

} // namespace

namespace Frame {
std::string ConvertCounterId(CounterId id)
{
    // The fallback is spelled with a dot here and with "::" for Trigger, so code that compares
    // these texts must keep them apart.
    return frameLevelName(intervalAt170, number(id), "Frame.CounterId(");
}
// The text goes out as one string, so a field width set on the stream pads the whole name.
std::ostream& operator<<(std::ostream& out, CounterId id) { return out << ConvertCounterId(id); }
} // namespace Frame

namespace Stream {
std::string ConvertCounterId(const CounterId& id)
{
    // Looks in both tables itself because `nameOr` would add the number, and this fallback is a
    // fixed word: 999 and 1000 both give "UNKNOWN".
    if (const char* name = frameLevel.Find(number(id))) {
        return name;
    }
    if (const char* name = intervalAt170.Find(number(id))) {
        return name;
    }
    return "UNKNOWN";
}
std::ostream& operator<<(std::ostream& out, CounterId id) { return out << ConvertCounterId(id); }
} // namespace Stream

namespace Trigger {
std::string ConvertTriggerCounterId(CounterId id)
{
    return frameLevelName(intervalAt170, number(id), "Trigger::CounterId(");
}
std::ostream& operator<<(std::ostream& out, CounterId id) { return out << ConvertTriggerCounterId(id); }
} // namespace Trigger

namespace SizeDistribution {
std::string ConvertCounterId(CounterId id) { return frameLevelName(sizeDistribution, number(id), genericPrefix); }
std::ostream& operator<<(std::ostream& out, CounterId id) { return out << ConvertCounterId(id); }
} // namespace SizeDistribution

namespace OutOfSequence {
std::string ConvertCounterId(CounterId id) { return frameLevelName(outOfSequence, number(id), genericPrefix); }
std::ostream& operator<<(std::ostream& out, CounterId id) { return out << ConvertCounterId(id); }
} // namespace OutOfSequence

namespace Latency {
namespace Basic {
std::string ConvertCounterId(CounterId id) { return frameLevelName(latencyBasic, number(id), genericPrefix); }
std::ostream& operator<<(std::ostream& out, CounterId id) { return out << ConvertCounterId(id); }
} // namespace Basic

namespace Tracker {
std::string ConvertCounterId(CounterId id) { return frameLevelName(latencyTracker, number(id), genericPrefix); }
std::ostream& operator<<(std::ostream& out, CounterId id) { return out << ConvertCounterId(id); }
} // namespace Tracker
} // namespace Latency

namespace InterfaceMonitor {
// This enumeration has no stream operator, so printing one takes an explicit call.
std::string ConvertCounterId(const CounterId& id) { return nameOr(interfaceMonitor, number(id), genericPrefix); }
} // namespace InterfaceMonitor

namespace Capture {
std::string ConvertStatusInfoId(StatusInfoId id) { return nameOr(captureStatus, number(id), "StatusInfoId("); }
std::ostream& operator<<(std::ostream& out, StatusInfoId id) { return out << ConvertStatusInfoId(id); }
} // namespace Capture

namespace HTTP {
namespace MultiClient {
std::ostream& operator<<(std::ostream& out, CounterId id)
{
    // There is no separate conversion function for this enumeration; the operator builds the name
    // itself.
    return out << nameOr(multiClient, number(id), genericPrefix);
}
} // namespace MultiClient
} // namespace HTTP

namespace TCP {
namespace SessionInfo {
std::ostream& operator<<(std::ostream& out, CounterId id)
{
    // Without the shared table 100 correctly reads "TimeSnapshotCreated"; `frameLevelName` would
    // answer "PacketCount".
    return out << nameOr(tcpSession, number(id), genericPrefix);
}
} // namespace SessionInfo
} // namespace TCP

} // namespace Communication
} // namespace Korvanta
