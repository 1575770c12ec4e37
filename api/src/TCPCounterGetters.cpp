/*
 * Gives typed access to the counters of a TCP connection. Each getter fetches the map with
 * CountersGet, wraps it in a Detail::TCPCounters reader and returns a single counter or the sum of
 * two. Nothing is cached here, so two getters called in a row each ask CountersGet again. A
 * counter absent from the map makes the getter throw CounterUnavailable instead of returning 0.
 */
#include "TCPCounterGetters.h"

#include "TCPCounters.h"

namespace API {

using TCPSessionCounterId = Korvanta::Communication::TCP::SessionInfo::CounterId;

namespace {

// The reader keeps a reference to the map, not a copy. The getters use it within the expression
// that calls CountersGet, so even a map returned by value would live long enough; storing the
// reader for later would need the map to outlive it.
Detail::TCPCounters Reader(const TCPCounterGetters::Counters& counters)
{
    return Detail::TCPCounters(counters);
}

} // namespace

// The 64-bit counter is narrowed to 32 bits and cast without a range check, so a number that
// matches no enumerator is returned as it is.
TCPConnectionState TCPCounterGetters::ConnectionStateGet() const
{
    return static_cast<TCPConnectionState>(
        static_cast<int32_t>(Reader(CountersGet()).Get(TCPSessionCounterId::ConnectionState)));
}

int64_t TCPCounterGetters::TxSegmentCountTotalGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TxSegments);
}

int64_t TCPCounterGetters::RxSegmentCountTotalGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::RxSegments);
}

int64_t TCPCounterGetters::RxSegmentCountOutOfOrderGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::RxOutOfOrder);
}

int64_t TCPCounterGetters::TxByteCountHeaderGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TxHeaderBytes);
}

int64_t TCPCounterGetters::TxByteCountPayloadGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TxPayloadBytes);
}

// Headers plus payload: 400 header bytes and 10000 payload bytes give 10400. The header counter is
// looked up first, so it is the one reported when both are missing.
int64_t TCPCounterGetters::TxByteCountTotalGet() const
{
    return Reader(CountersGet()).Sum(TCPSessionCounterId::TxHeaderBytes, TCPSessionCounterId::TxPayloadBytes);
}

int64_t TCPCounterGetters::RxByteCountHeaderGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::RxHeaderBytes);
}

int64_t TCPCounterGetters::RxByteCountPayloadGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::RxPayloadBytes);
}

// Built like the transmit total, from the two receive counters, with the header again looked up
// first.
int64_t TCPCounterGetters::RxByteCountTotalGet() const
{
    return Reader(CountersGet()).Sum(TCPSessionCounterId::RxHeaderBytes, TCPSessionCounterId::RxPayloadBytes);
}

// The window, flight size and threshold getters return the plain number; the shared attributes
// show the same counters as DataSize texts.
int64_t TCPCounterGetters::ReceiverWindowCurrentGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::CurrentReceiverWindow);
}

int64_t TCPCounterGetters::ReceiverWindowMinimumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MinimumReceiverWindow);
}

int64_t TCPCounterGetters::ReceiverWindowMaximumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MaximumReceiverWindow);
}

int64_t TCPCounterGetters::CongestionWindowCurrentGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::CurrentCongestionWindow);
}

int64_t TCPCounterGetters::CongestionWindowMinimumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MinimumCongestionWindow);
}

int64_t TCPCounterGetters::CongestionWindowMaximumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MaximumCongestionWindow);
}

int64_t TCPCounterGetters::RxLocalCongestionNotificationCountGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::LocalCongestionNotifications);
}

int64_t TCPCounterGetters::RxRemoteCongestionNotificationCountGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::RemoteCongestionNotifications);
}

int64_t TCPCounterGetters::FlightSizeCurrentGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::CurrentFlightSize);
}

int64_t TCPCounterGetters::FlightSizeMinimumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MinimumFlightSize);
}

int64_t TCPCounterGetters::FlightSizeMaximumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MaximumFlightSize);
}

int64_t TCPCounterGetters::SlowStartThresholdCurrentGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::CurrentSlowStartThreshold);
}

int64_t TCPCounterGetters::SlowStartThresholdMinimumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MinimumSlowStartThreshold);
}

int64_t TCPCounterGetters::SlowStartThresholdMaximumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MaximumSlowStartThreshold);
}

// The round trip getters return the raw counter, which the attributes pass to Duration for their
// texts.
int64_t TCPCounterGetters::RoundTripTimeMinimumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MinimumRoundTripTime);
}

int64_t TCPCounterGetters::RoundTripTimeMaximumGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::MaximumRoundTripTime);
}

int64_t TCPCounterGetters::RoundTripTimeCurrentGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::CurrentRoundTripTime);
}

int64_t TCPCounterGetters::RoundTripTimeAverageGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::AverageRoundTripTime);
}

// The sum of fast and expired retransmissions: 3 fast and 2 expired give 5. Both counters must be
// present, even if one of them is 0.
int64_t TCPCounterGetters::RetransmissionCountTotalGet() const
{
    return Reader(CountersGet()).Sum(TCPSessionCounterId::RxtFast, TCPSessionCounterId::RxtExpired);
}

int64_t TCPCounterGetters::RetransmissionCountFastGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::RxtFast);
}

// The slow retransmissions are those counted under RxtExpired, the second part of the total.
int64_t TCPCounterGetters::RetransmissionCountSlowGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::RxtExpired);
}

// The connection's time getters return the counter as stored, while the attribute texts are
// relative to the first snapshot. With a counter of 1500 and a first snapshot at 1000, this
// returns 1500 and "Time.SynSent" shows a Duration of 500.
int64_t TCPCounterGetters::TimestampSynSentGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeSynSent);
}

int64_t TCPCounterGetters::TimestampSynReceivedGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeSynReceived);
}

int64_t TCPCounterGetters::TimestampEstablishedGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeEstablished);
}

// Does not look at the FIN count. The attribute text says "(not available)" while NumFinSent is 0,
// so a caller wanting the same distinction must ask NumberOfFinSentGet.
int64_t TCPCounterGetters::TimestampFinSentGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeFinSent);
}

// The same holds here, with NumberOfFinReceivedGet telling whether a FIN was counted.
int64_t TCPCounterGetters::TimestampFinReceivedGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeFinReceived);
}

int64_t TCPCounterGetters::NumberOfSynSentGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::NumSynSent);
}

int64_t TCPCounterGetters::NumberOfSynReceivedGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::NumSynReceived);
}

int64_t TCPCounterGetters::NumberOfFinSentGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::NumFinSent);
}

int64_t TCPCounterGetters::NumberOfFinReceivedGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::NumFinReceived);
}

int64_t TCPCounterGetters::TxTimestampLastGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeLastSent);
}

int64_t TCPCounterGetters::RxTimestampLastGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeLastReceived);
}

int64_t TCPCounterGetters::IntervalDurationGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::IntervalDuration);
}

// The time the snapshot was created, not the time it was requested, which TimeSnapshotRequested
// returns.
int64_t TCPCounterGetters::TimestampGet() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeSnapshotCreated);
}

int64_t TCPCounterGetters::TimeSnapshotRequested() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeSnapshotRequested);
}

// The zero point that TCPCounters subtracts for relative time texts and rates.
int64_t TCPCounterGetters::TimeFirstSnapshotCreated() const
{
    return Reader(CountersGet()).Get(TCPSessionCounterId::TimeFirstSnapshotCreated);
}

} // namespace API
