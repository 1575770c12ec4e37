#include "TCPCounterGetters.h"

#include "TCPCounters.h"

namespace API {

using CounterId = Korvanta::Communication::TCP::SessionInfo::CounterId;

namespace {

Detail::TCPCounters Reader(const TCPCounterGetters::Counters& counters)
{
    return Detail::TCPCounters(counters);
}

} // namespace

TCPConnectionState TCPCounterGetters::ConnectionStateGet() const
{
    return static_cast<TCPConnectionState>(static_cast<int32_t>(Reader(CountersGet()).Get(CounterId::ConnectionState)));
}

int64_t TCPCounterGetters::TxSegmentCountTotalGet() const
{
    return Reader(CountersGet()).Get(CounterId::TxSegments);
}

int64_t TCPCounterGetters::RxSegmentCountTotalGet() const
{
    return Reader(CountersGet()).Get(CounterId::RxSegments);
}

int64_t TCPCounterGetters::RxSegmentCountOutOfOrderGet() const
{
    return Reader(CountersGet()).Get(CounterId::RxOutOfOrder);
}

int64_t TCPCounterGetters::TxByteCountHeaderGet() const
{
    return Reader(CountersGet()).Get(CounterId::TxHeaderBytes);
}

int64_t TCPCounterGetters::TxByteCountPayloadGet() const
{
    return Reader(CountersGet()).Get(CounterId::TxPayloadBytes);
}

int64_t TCPCounterGetters::TxByteCountTotalGet() const
{
    return Reader(CountersGet()).Sum(CounterId::TxHeaderBytes, CounterId::TxPayloadBytes);
}

int64_t TCPCounterGetters::RxByteCountHeaderGet() const
{
    return Reader(CountersGet()).Get(CounterId::RxHeaderBytes);
}

int64_t TCPCounterGetters::RxByteCountPayloadGet() const
{
    return Reader(CountersGet()).Get(CounterId::RxPayloadBytes);
}

int64_t TCPCounterGetters::RxByteCountTotalGet() const
{
    return Reader(CountersGet()).Sum(CounterId::RxHeaderBytes, CounterId::RxPayloadBytes);
}

int64_t TCPCounterGetters::ReceiverWindowCurrentGet() const
{
    return Reader(CountersGet()).Get(CounterId::CurrentReceiverWindow);
}

int64_t TCPCounterGetters::ReceiverWindowMinimumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MinimumReceiverWindow);
}

int64_t TCPCounterGetters::ReceiverWindowMaximumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MaximumReceiverWindow);
}

int64_t TCPCounterGetters::CongestionWindowCurrentGet() const
{
    return Reader(CountersGet()).Get(CounterId::CurrentCongestionWindow);
}

int64_t TCPCounterGetters::CongestionWindowMinimumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MinimumCongestionWindow);
}

int64_t TCPCounterGetters::CongestionWindowMaximumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MaximumCongestionWindow);
}

int64_t TCPCounterGetters::RxLocalCongestionNotificationCountGet() const
{
    return Reader(CountersGet()).Get(CounterId::LocalCongestionNotifications);
}

int64_t TCPCounterGetters::RxRemoteCongestionNotificationCountGet() const
{
    return Reader(CountersGet()).Get(CounterId::RemoteCongestionNotifications);
}

int64_t TCPCounterGetters::FlightSizeCurrentGet() const
{
    return Reader(CountersGet()).Get(CounterId::CurrentFlightSize);
}

int64_t TCPCounterGetters::FlightSizeMinimumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MinimumFlightSize);
}

int64_t TCPCounterGetters::FlightSizeMaximumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MaximumFlightSize);
}

int64_t TCPCounterGetters::SlowStartThresholdCurrentGet() const
{
    return Reader(CountersGet()).Get(CounterId::CurrentSlowStartThreshold);
}

int64_t TCPCounterGetters::SlowStartThresholdMinimumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MinimumSlowStartThreshold);
}

int64_t TCPCounterGetters::SlowStartThresholdMaximumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MaximumSlowStartThreshold);
}

int64_t TCPCounterGetters::RoundTripTimeMinimumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MinimumRoundTripTime);
}

int64_t TCPCounterGetters::RoundTripTimeMaximumGet() const
{
    return Reader(CountersGet()).Get(CounterId::MaximumRoundTripTime);
}

int64_t TCPCounterGetters::RoundTripTimeCurrentGet() const
{
    return Reader(CountersGet()).Get(CounterId::CurrentRoundTripTime);
}

int64_t TCPCounterGetters::RoundTripTimeAverageGet() const
{
    return Reader(CountersGet()).Get(CounterId::AverageRoundTripTime);
}

int64_t TCPCounterGetters::RetransmissionCountTotalGet() const
{
    return Reader(CountersGet()).Sum(CounterId::RxtFast, CounterId::RxtExpired);
}

int64_t TCPCounterGetters::RetransmissionCountFastGet() const
{
    return Reader(CountersGet()).Get(CounterId::RxtFast);
}

int64_t TCPCounterGetters::RetransmissionCountSlowGet() const
{
    return Reader(CountersGet()).Get(CounterId::RxtExpired);
}

int64_t TCPCounterGetters::TimestampSynSentGet() const
{
    return Reader(CountersGet()).Get(CounterId::TimeSynSent);
}

int64_t TCPCounterGetters::TimestampSynReceivedGet() const
{
    return Reader(CountersGet()).Get(CounterId::TimeSynReceived);
}

int64_t TCPCounterGetters::TimestampEstablishedGet() const
{
    return Reader(CountersGet()).Get(CounterId::TimeEstablished);
}

int64_t TCPCounterGetters::TimestampFinSentGet() const
{
    return Reader(CountersGet()).Get(CounterId::TimeFinSent);
}

int64_t TCPCounterGetters::TimestampFinReceivedGet() const
{
    return Reader(CountersGet()).Get(CounterId::TimeFinReceived);
}

int64_t TCPCounterGetters::NumberOfSynSentGet() const
{
    return Reader(CountersGet()).Get(CounterId::NumSynSent);
}

int64_t TCPCounterGetters::NumberOfSynReceivedGet() const
{
    return Reader(CountersGet()).Get(CounterId::NumSynReceived);
}

int64_t TCPCounterGetters::NumberOfFinSentGet() const
{
    return Reader(CountersGet()).Get(CounterId::NumFinSent);
}

int64_t TCPCounterGetters::NumberOfFinReceivedGet() const
{
    return Reader(CountersGet()).Get(CounterId::NumFinReceived);
}

int64_t TCPCounterGetters::TxTimestampLastGet() const
{
    return Reader(CountersGet()).Get(CounterId::TimeLastSent);
}

int64_t TCPCounterGetters::RxTimestampLastGet() const
{
    return Reader(CountersGet()).Get(CounterId::TimeLastReceived);
}

int64_t TCPCounterGetters::IntervalDurationGet() const
{
    return Reader(CountersGet()).Get(CounterId::IntervalDuration);
}

int64_t TCPCounterGetters::TimestampGet() const
{
    return Reader(CountersGet()).Get(CounterId::TimeSnapshotCreated);
}

int64_t TCPCounterGetters::TimeSnapshotRequested() const
{
    return Reader(CountersGet()).Get(CounterId::TimeSnapshotRequested);
}

int64_t TCPCounterGetters::TimeFirstSnapshotCreated() const
{
    return Reader(CountersGet()).Get(CounterId::TimeFirstSnapshotCreated);
}

} // namespace API
