#pragma once

#include <cstdint>

#include "TCPEnums.h"
#include "TCPRecords.h"

namespace API {

/// The counter getters that a TCP snapshot and a TCP history sample share, read from the counter
/// map the class hands out. None sends a request or blocks; a getter whose counter is missing
/// throws PrivateExceptions::CounterUnavailable with the counter's name (a sum looks its two
/// counters up in order and names the first missing one).
class TCPCounterGetters
{
public:
    using Counters = Korvanta::Communication::TCP::SessionInfo::Counters;

    virtual ~TCPCounterGetters() = default;

    /// The connection state counter as a TCPConnectionState, without a range check.
    TCPConnectionState ConnectionStateGet() const;
    int64_t TxSegmentCountTotalGet() const;
    int64_t RxSegmentCountTotalGet() const;
    int64_t RxSegmentCountOutOfOrderGet() const;
    /// TCP header, payload and both together (header looked up first), in bytes.
    int64_t TxByteCountHeaderGet() const;
    int64_t TxByteCountPayloadGet() const;
    int64_t TxByteCountTotalGet() const;
    int64_t RxByteCountHeaderGet() const;
    int64_t RxByteCountPayloadGet() const;
    int64_t RxByteCountTotalGet() const;
    /// Windows, flight sizes and thresholds, in bytes.
    int64_t ReceiverWindowCurrentGet() const;
    int64_t ReceiverWindowMinimumGet() const;
    int64_t ReceiverWindowMaximumGet() const;
    int64_t CongestionWindowCurrentGet() const;
    int64_t CongestionWindowMinimumGet() const;
    int64_t CongestionWindowMaximumGet() const;
    int64_t RxLocalCongestionNotificationCountGet() const;
    int64_t RxRemoteCongestionNotificationCountGet() const;
    int64_t FlightSizeCurrentGet() const;
    int64_t FlightSizeMinimumGet() const;
    int64_t FlightSizeMaximumGet() const;
    int64_t SlowStartThresholdCurrentGet() const;
    int64_t SlowStartThresholdMinimumGet() const;
    int64_t SlowStartThresholdMaximumGet() const;
    /// Round-trip times (ns).
    int64_t RoundTripTimeMinimumGet() const;
    int64_t RoundTripTimeMaximumGet() const;
    int64_t RoundTripTimeCurrentGet() const;
    int64_t RoundTripTimeAverageGet() const;
    /// Fast plus timeout retransmissions (fast looked up first), and each alone.
    int64_t RetransmissionCountTotalGet() const;
    int64_t RetransmissionCountFastGet() const;
    int64_t RetransmissionCountSlowGet() const;
    /// Times (ns, server clock) and counts of the SYN and FIN segments.
    int64_t TimestampSynSentGet() const;
    int64_t TimestampSynReceivedGet() const;
    int64_t TimestampEstablishedGet() const;
    int64_t TimestampFinSentGet() const;
    int64_t TimestampFinReceivedGet() const;
    int64_t NumberOfSynSentGet() const;
    int64_t NumberOfSynReceivedGet() const;
    int64_t NumberOfFinSentGet() const;
    int64_t NumberOfFinReceivedGet() const;
    /// Times of the last segment sent and received (ns).
    int64_t TxTimestampLastGet() const;
    int64_t RxTimestampLastGet() const;
    /// The time between consecutive samples (ns).
    int64_t IntervalDurationGet() const;
    /// The time the sample was taken (ns).
    int64_t TimestampGet() const;
    /// The time the sample was requested and the time of the connection's first sample (ns).
    int64_t TimeSnapshotRequested() const;
    int64_t TimeFirstSnapshotCreated() const;

protected:
    TCPCounterGetters() = default;
    TCPCounterGetters(const TCPCounterGetters&) = default;
    TCPCounterGetters& operator=(const TCPCounterGetters&) = default;

    /// The counters the getters read. Does not block; does not throw.
    virtual const Counters& CountersGet() const noexcept = 0;
};

} // namespace API
