#include "HTTPMultiCounterGetters.h"

#include "HTTPMultiCounters.h"

namespace API {

using CounterId = Detail::HTTPMultiCounters::CounterId;

int64_t HTTPMultiCounterGetters::ConnectionsAttemptedGet() const
{
    return CountersGet().Get(CounterId::ConnectionAttemptsStarted);
}

int64_t HTTPMultiCounterGetters::ConnectionsEstablishedGet() const
{
    return CountersGet().Get(CounterId::ConnectionAttemptsSucceeded);
}

int64_t HTTPMultiCounterGetters::ConnectionsAbortedGet() const
{
    return CountersGet().Get(CounterId::ConnectionAttemptsAborted);
}

int64_t HTTPMultiCounterGetters::ConnectionsRefusedGet() const
{
    return CountersGet().Get(CounterId::ConnectionAttemptsRefused);
}

int64_t HTTPMultiCounterGetters::SessionsFinishedGet() const
{
    return CountersGet().Get(CounterId::SessionsFinished);
}

int64_t HTTPMultiCounterGetters::SessionsAbortedGet() const
{
    return CountersGet().Get(CounterId::SessionsAborted);
}

int64_t HTTPMultiCounterGetters::SessionsResetByPeerGet() const
{
    return CountersGet().Get(CounterId::SessionsResetByPeer);
}

bool HTTPMultiCounterGetters::FinishedGet() const
{
    return CountersGet().Get(CounterId::Finished) != 0;
}

int64_t HTTPMultiCounterGetters::RxByteCountGet() const
{
    return CountersGet().Get(CounterId::RxBytes);
}

int64_t HTTPMultiCounterGetters::TxByteCountGet() const
{
    return CountersGet().Get(CounterId::TxBytes);
}

DataRate HTTPMultiCounterGetters::RxSpeedGet() const
{
    return CountersGet().Speed(CounterId::RxBytes, CounterId::RxDuration);
}

DataRate HTTPMultiCounterGetters::TxSpeedGet() const
{
    return CountersGet().Speed(CounterId::TxBytes, CounterId::TxDuration);
}

int64_t HTTPMultiCounterGetters::RxTimestampFirstGet(int64_t fallback) const
{
    return CountersGet().Guarded(CounterId::RxBytes, CounterId::RxTimeFirst, fallback);
}

int64_t HTTPMultiCounterGetters::RxTimestampLastGet(int64_t fallback) const
{
    return CountersGet().Guarded(CounterId::RxBytes, CounterId::RxTimeLast, fallback);
}

int64_t HTTPMultiCounterGetters::TxTimestampFirstGet(int64_t fallback) const
{
    return CountersGet().Guarded(CounterId::TxBytes, CounterId::TxTimeFirst, fallback);
}

int64_t HTTPMultiCounterGetters::TxTimestampLastGet(int64_t fallback) const
{
    return CountersGet().Guarded(CounterId::TxBytes, CounterId::TxTimeLast, fallback);
}

int64_t HTTPMultiCounterGetters::TcpRxByteCountGet() const
{
    return CountersGet().Get(CounterId::RxBytesTCP);
}

int64_t HTTPMultiCounterGetters::TcpTxByteCountGet() const
{
    return CountersGet().Get(CounterId::TxBytesTCP);
}

DataRate HTTPMultiCounterGetters::TcpRxSpeedGet() const
{
    return CountersGet().Speed(CounterId::RxBytesTCP, CounterId::RxDurationTCP);
}

DataRate HTTPMultiCounterGetters::TcpTxSpeedGet() const
{
    return CountersGet().Speed(CounterId::TxBytesTCP, CounterId::TxDurationTCP);
}

int64_t HTTPMultiCounterGetters::TcpRxSegmentCountGet() const
{
    return CountersGet().Get(CounterId::RxSegmentsTCP);
}

int64_t HTTPMultiCounterGetters::TcpTxSegmentCountGet() const
{
    return CountersGet().Get(CounterId::TxSegmentsTCP);
}

int64_t HTTPMultiCounterGetters::TcpRxTimestampFirstGet(int64_t fallback) const
{
    return CountersGet().Guarded(CounterId::RxSegmentsTCP, CounterId::RxTimeFirstTCP, fallback);
}

int64_t HTTPMultiCounterGetters::TcpRxTimestampLastGet(int64_t fallback) const
{
    return CountersGet().Guarded(CounterId::RxSegmentsTCP, CounterId::RxTimeLastTCP, fallback);
}

int64_t HTTPMultiCounterGetters::TcpTxTimestampFirstGet(int64_t fallback) const
{
    return CountersGet().Guarded(CounterId::TxSegmentsTCP, CounterId::TxTimeFirstTCP, fallback);
}

int64_t HTTPMultiCounterGetters::TcpTxTimestampLastGet(int64_t fallback) const
{
    return CountersGet().Guarded(CounterId::TxSegmentsTCP, CounterId::TxTimeLastTCP, fallback);
}

int64_t HTTPMultiCounterGetters::RoundTripTimeAverageGet(int64_t fallback) const
{
    return CountersGet().NonZeroOr(CounterId::AverageRoundTripTime, fallback);
}

int64_t HTTPMultiCounterGetters::RoundTripTimeMinimumGet(int64_t fallback) const
{
    return CountersGet().NonZeroOr(CounterId::MinimumRoundTripTime, fallback);
}

int64_t HTTPMultiCounterGetters::RoundTripTimeMaximumGet(int64_t fallback) const
{
    return CountersGet().NonZeroOr(CounterId::MaximumRoundTripTime, fallback);
}

int64_t HTTPMultiCounterGetters::RetransmissionsGet() const
{
    return CountersGet().Get(CounterId::Retransmissions);
}

int64_t HTTPMultiCounterGetters::IntervalDurationGet() const
{
    return CountersGet().Get(CounterId::SnapshotInterval);
}

int64_t HTTPMultiCounterGetters::TimestampGet() const
{
    return CountersGet().Get(CounterId::Timestamp);
}

std::vector<std::string> HTTPMultiCounterGetters::DebugCountersNamesGet() const
{
    return CountersGet().Names();
}

int64_t HTTPMultiCounterGetters::DebugCountersGetByName(const std::string& name) const
{
    return CountersGet().ByName(name);
}

} // namespace API
