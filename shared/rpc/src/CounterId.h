#ifndef KORVANTA_COMMUNICATION_COUNTERID_H
#define KORVANTA_COMMUNICATION_COUNTERID_H

// Counter identifiers of the measured objects: the keys of the counter maps
// that servers send in results and histories. Every enumeration travels as a
// 32-bit integer. Unknown values are never errors: their names fall back to a
// text that carries the number. None of the functions here blocks.

#include <cstdint>
#include <ostream>
#include <string>

namespace Korvanta {
namespace Communication {

namespace Frame {

/// Counters of one transmitted frame.
enum class CounterId : std::int32_t {
    PacketCount = 100,
    ByteCount = 110,
    Timestamp = 120,
    TimestampFirst = 130,
    TimestampLast = 140,
    FramesizeMinimum = 150,
    FramesizeMaximum = 160,
    IntervalDuration = 170,
};

/// The counter's name; "Frame.CounterId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::string ConvertCounterId(CounterId id);
/// Writes ConvertCounterId(id). Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, CounterId id);

} // namespace Frame

namespace Stream {

/// Counters of one transmitted stream.
enum class CounterId : std::int32_t {
    PacketCount = 100,
    ByteCount = 110,
    Timestamp = 120,
    TimestampFirst = 130,
    TimestampLast = 140,
    FramesizeMinimum = 150,
    FramesizeMaximum = 160,
    IntervalDuration = 170,
};

/// The counter's name; "UNKNOWN" for an unknown value. Never throws but std::bad_alloc.
std::string ConvertCounterId(const CounterId& id);
/// Writes ConvertCounterId(id). Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, CounterId id);

} // namespace Stream

namespace Trigger {

/// Counters of a basic receive trigger.
enum class CounterId : std::int32_t {
    PacketCount = 100,
    ByteCount = 110,
    Timestamp = 120,
    TimestampFirst = 130,
    TimestampLast = 140,
    FramesizeMinimum = 150,
    FramesizeMaximum = 160,
    IntervalDuration = 170,
};

/// The counter's name; "Trigger::CounterId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::string ConvertTriggerCounterId(CounterId id);
/// Writes ConvertTriggerCounterId(id). Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, CounterId id);

} // namespace Trigger

namespace SizeDistribution {

/// Counters of a frame-size distribution.
enum class CounterId : std::int32_t {
    PacketCount = 100,
    ByteCount = 110,
    Timestamp = 120,
    TimestampFirst = 130,
    TimestampLast = 140,
    FramesizeMinimum = 150,
    FramesizeMaximum = 160,
    PacketCountBelowMinimum = 170,
    PacketCountAboveMaximum = 180,
};

/// The counter's name; "CounterId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::string ConvertCounterId(CounterId id);
/// Writes ConvertCounterId(id). Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, CounterId id);

} // namespace SizeDistribution

namespace OutOfSequence {

/// Counters of an out-of-sequence detector.
enum class CounterId : std::int32_t {
    PacketCount = 100,
    ByteCount = 110,
    Timestamp = 120,
    TimestampFirst = 130,
    TimestampLast = 140,
    FramesizeMinimum = 150,
    FramesizeMaximum = 160,
    OutOfSequenceCount = 170,
    InvalidSequenceCount = 180,
    IntervalDuration = 190,
    MissingPacketCount = 200,
    BiggestSequenceGap = 210,
};

/// The counter's name; "CounterId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::string ConvertCounterId(CounterId id);
/// Writes ConvertCounterId(id). Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, CounterId id);

} // namespace OutOfSequence

namespace Latency {
namespace Basic {

/// Counters of a basic latency analyser.
enum class CounterId : std::int32_t {
    PacketCount = 100,
    ByteCount = 110,
    Timestamp = 120,
    TimestampFirst = 130,
    TimestampLast = 140,
    FramesizeMinimum = 150,
    FramesizeMaximum = 160,
    MinimumLatency = 170,
    AverageLatency = 180,
    MaximumLatency = 190,
    Jitter = 200,
    PacketCountInvalid = 210,
    IntervalDuration = 220,
};

/// The counter's name; "CounterId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::string ConvertCounterId(CounterId id);
/// Writes ConvertCounterId(id). Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, CounterId id);

} // namespace Basic

namespace Tracker {

/// Counters of a latency tracker (latency histogram).
enum class CounterId : std::int32_t {
    PacketCount = 100,
    ByteCount = 110,
    Timestamp = 120,
    TimestampFirst = 130,
    TimestampLast = 140,
    FramesizeMinimum = 150,
    FramesizeMaximum = 160,
    MinimumLatency = 170,
    AverageLatency = 180,
    MaximumLatency = 190,
    Jitter = 200,
    Resolution = 210,
    RangeMinimum = 220,
    RangeMaximum = 230,
    BucketWidth = 240,
    BucketCount = 250,
    PacketCountInvalid = 260,
    PacketCountBelowMinimum = 270,
    PacketCountAboveMaximum = 280,
    IntervalDuration = 290,
};

/// The counter's name; "CounterId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::string ConvertCounterId(CounterId id);
/// Writes ConvertCounterId(id). Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, CounterId id);

} // namespace Tracker
} // namespace Latency

namespace InterfaceMonitor {

/// Counters of an interface monitor.
enum class CounterId : std::int32_t {
    Timestamp = 100,
    IntervalDuration = 110,
    RxPacketCount = 200,
    RxByteCount = 210,
    RxTimestampFirst = 220,
    RxTimestampLast = 230,
    RxFramesizeMinimum = 240,
    RxFramesizeMaximum = 250,
    TxPacketCount = 300,
    TxByteCount = 310,
    TxTimestampFirst = 320,
    TxTimestampLast = 330,
    TxFramesizeMinimum = 340,
    TxFramesizeMaximum = 350,
};

/// The counter's name; "CounterId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::string ConvertCounterId(const CounterId& id);

} // namespace InterfaceMonitor

namespace Capture {

/// Status entries of a capture.
enum class StatusInfoId : std::int32_t {
    PacketCount = 100,
    ByteCount = 110,
    ErrorCount = 120,
    Duration = 130,
    State = 140,
};

/// The entry's name; "StatusInfoId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::string ConvertStatusInfoId(StatusInfoId id);
/// Writes ConvertStatusInfoId(id). Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, StatusInfoId id);

} // namespace Capture

namespace HTTP {
namespace MultiClient {

/// Counters of the multi-session HTTP client and server.
enum class CounterId : std::int32_t {
    Timestamp = 100,
    SnapshotInterval = 110,
    Finished = 120,
    RxBytes = 200,
    RxDuration = 210,
    RxTimeFirst = 220,
    RxTimeLast = 230,
    TxBytes = 250,
    TxDuration = 260,
    TxTimeFirst = 270,
    TxTimeLast = 280,
    RxBytesTCP = 300,
    RxSegmentsTCP = 310,
    RxDurationTCP = 320,
    RxTimeFirstTCP = 330,
    RxTimeLastTCP = 340,
    TxBytesTCP = 350,
    TxSegmentsTCP = 360,
    TxDurationTCP = 370,
    TxTimeFirstTCP = 380,
    TxTimeLastTCP = 390,
    AverageRoundTripTime = 400,
    MinimumRoundTripTime = 410,
    MaximumRoundTripTime = 420,
    Retransmissions = 430,
    ConnectionAttemptsStarted = 510,
    ConnectionAttemptsSucceeded = 520,
    ConnectionAttemptsAborted = 530,
    ConnectionAttemptsRefused = 540,
    SessionsActive = 550,
    SessionsFinished = 560,
    SessionsAborted = 570,
    SessionsResetByPeer = 580,
    State_Closed = 600,
    State_Listen = 601,
    State_SynReceived = 602,
    State_SynSent = 603,
    State_Established = 604,
    State_FinWait1 = 605,
    State_FinWait2 = 606,
    State_Closing = 607,
    State_CloseWait = 608,
    State_LastAck = 609,
    State_TimeWait = 610,
    ConnectionTableSize = 700,
};

/// Writes the counter's name, or "CounterId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, CounterId id);

} // namespace MultiClient
} // namespace HTTP

namespace TCP {
namespace SessionInfo {

/// Counters of one TCP session.
enum class CounterId : std::int32_t {
    TimeSnapshotCreated = 100,
    TimeFirstSnapshotCreated = 110,
    TimeSnapshotRequested = 120,
    RxSegments = 130,
    RxOutOfOrder = 140,
    TxSegments = 150,
    RxHeaderBytes = 160,
    RxPayloadBytes = 170,
    TxHeaderBytes = 180,
    TxPayloadBytes = 190,
    CurrentReceiverWindow = 200,
    MinimumReceiverWindow = 210,
    MaximumReceiverWindow = 220,
    CurrentCongestionWindow = 230,
    CurrentFlightSize = 232,
    MinimumCongestionWindow = 240,
    MinimumFlightSize = 242,
    MaximumCongestionWindow = 250,
    MaximumFlightSize = 252,
    CurrentSlowStartThreshold = 260,
    MinimumSlowStartThreshold = 270,
    MaximumSlowStartThreshold = 280,
    RxtFast = 290,
    RxtExpired = 300,
    CurrentRoundTripTime = 310,
    AverageRoundTripTime = 312,
    MinimumRoundTripTime = 320,
    MaximumRoundTripTime = 330,
    TimeLastReceived = 340,
    TimeLastSent = 350,
    TimeSynReceived = 360,
    NumSynReceived = 362,
    TimeSynSent = 370,
    NumSynSent = 372,
    TimeEstablished = 380,
    TimeFinReceived = 390,
    NumFinReceived = 392,
    TimeFinSent = 400,
    NumFinSent = 402,
    ConnectionState = 410,
    IntervalDuration = 420,
    LocalCongestionNotifications = 430,
    RemoteCongestionNotifications = 440,
};

/// Writes the counter's name, or "CounterId(<n>)" for an unknown value. Never throws but std::bad_alloc.
std::ostream& operator<<(std::ostream& out, CounterId id);

} // namespace SessionInfo
} // namespace TCP

} // namespace Communication
} // namespace Korvanta

#endif
