/*
 * Turns the counters returned by CountersGet() into the public results and keeps no state of its
 * own. A getter only picks the counter identifiers; HTTPMultiCounters applies the rule. Plain
 * values go through Get(), rates through Speed(), first and last traffic times through Guarded()
 * and round-trip times through NonZeroOr(). A counter that is looked up but absent from the map
 * surfaces as PrivateExceptions::CounterUnavailable, so callers can tell it from a real count of
 * 0.
 */
#include "HTTPMultiCounterGetters.h"

#include "HTTPMultiCounters.h"

namespace API {

using HTTPMultiCounterId = Detail::HTTPMultiCounters::CounterId;

// The public names differ from the counter names in this group: attempted reads the attempts
// started, established reads the attempts succeeded.
int64_t HTTPMultiCounterGetters::ConnectionsAttemptedGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::ConnectionAttemptsStarted);
}

int64_t HTTPMultiCounterGetters::ConnectionsEstablishedGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::ConnectionAttemptsSucceeded);
}

int64_t HTTPMultiCounterGetters::ConnectionsAbortedGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::ConnectionAttemptsAborted);
}

int64_t HTTPMultiCounterGetters::ConnectionsRefusedGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::ConnectionAttemptsRefused);
}

int64_t HTTPMultiCounterGetters::SessionsFinishedGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::SessionsFinished);
}

int64_t HTTPMultiCounterGetters::SessionsAbortedGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::SessionsAborted);
}

int64_t HTTPMultiCounterGetters::SessionsResetByPeerGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::SessionsResetByPeer);
}

// The flag travels as an integer counter: 0 is false and any other value is true. A map without it
// throws instead of reporting false.
bool HTTPMultiCounterGetters::FinishedGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::Finished) != 0;
}

int64_t HTTPMultiCounterGetters::RxByteCountGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::RxBytes);
}

int64_t HTTPMultiCounterGetters::TxByteCountGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::TxBytes);
}

// Needs both counters. The bytes are looked up first, so if both are missing the exception names
// RxBytes. A duration of 0 is handed to DataRate unchanged.
DataRate HTTPMultiCounterGetters::RxSpeedGet() const
{
    return CountersGet().Speed(HTTPMultiCounterId::RxBytes, HTTPMultiCounterId::RxDuration);
}

DataRate HTTPMultiCounterGetters::TxSpeedGet() const
{
    return CountersGet().Speed(HTTPMultiCounterId::TxBytes, HTTPMultiCounterId::TxDuration);
}

// The byte counter decides whether the time means anything. With RxBytes 0 and fallback -1 the
// result is -1 and RxTimeFirst may even be missing; with RxBytes 1500 and RxTimeFirst 2000 it is
// 2000.
int64_t HTTPMultiCounterGetters::RxTimestampFirstGet(int64_t fallback) const
{
    return CountersGet().Guarded(HTTPMultiCounterId::RxBytes, HTTPMultiCounterId::RxTimeFirst, fallback);
}

int64_t HTTPMultiCounterGetters::RxTimestampLastGet(int64_t fallback) const
{
    return CountersGet().Guarded(HTTPMultiCounterId::RxBytes, HTTPMultiCounterId::RxTimeLast, fallback);
}

int64_t HTTPMultiCounterGetters::TxTimestampFirstGet(int64_t fallback) const
{
    return CountersGet().Guarded(HTTPMultiCounterId::TxBytes, HTTPMultiCounterId::TxTimeFirst, fallback);
}

int64_t HTTPMultiCounterGetters::TxTimestampLastGet(int64_t fallback) const
{
    return CountersGet().Guarded(HTTPMultiCounterId::TxBytes, HTTPMultiCounterId::TxTimeLast, fallback);
}

int64_t HTTPMultiCounterGetters::TcpRxByteCountGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::RxBytesTCP);
}

int64_t HTTPMultiCounterGetters::TcpTxByteCountGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::TxBytesTCP);
}

DataRate HTTPMultiCounterGetters::TcpRxSpeedGet() const
{
    return CountersGet().Speed(HTTPMultiCounterId::RxBytesTCP, HTTPMultiCounterId::RxDurationTCP);
}

DataRate HTTPMultiCounterGetters::TcpTxSpeedGet() const
{
    return CountersGet().Speed(HTTPMultiCounterId::TxBytesTCP, HTTPMultiCounterId::TxDurationTCP);
}

int64_t HTTPMultiCounterGetters::TcpRxSegmentCountGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::RxSegmentsTCP);
}

int64_t HTTPMultiCounterGetters::TcpTxSegmentCountGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::TxSegmentsTCP);
}

// The TCP times are guarded by the segment count, not by the TCP byte count. With RxSegmentsTCP 1
// and RxBytesTCP 0 the time is still returned.
int64_t HTTPMultiCounterGetters::TcpRxTimestampFirstGet(int64_t fallback) const
{
    return CountersGet().Guarded(HTTPMultiCounterId::RxSegmentsTCP, HTTPMultiCounterId::RxTimeFirstTCP, fallback);
}

int64_t HTTPMultiCounterGetters::TcpRxTimestampLastGet(int64_t fallback) const
{
    return CountersGet().Guarded(HTTPMultiCounterId::RxSegmentsTCP, HTTPMultiCounterId::RxTimeLastTCP, fallback);
}

int64_t HTTPMultiCounterGetters::TcpTxTimestampFirstGet(int64_t fallback) const
{
    return CountersGet().Guarded(HTTPMultiCounterId::TxSegmentsTCP, HTTPMultiCounterId::TxTimeFirstTCP, fallback);
}

int64_t HTTPMultiCounterGetters::TcpTxTimestampLastGet(int64_t fallback) const
{
    return CountersGet().Guarded(HTTPMultiCounterId::TxSegmentsTCP, HTTPMultiCounterId::TxTimeLastTCP, fallback);
}

// A stored 0 counts as no measurement, so 0 gives the fallback and 350 gives 350. The fallback
// does not cover a missing counter, which throws.
int64_t HTTPMultiCounterGetters::RoundTripTimeAverageGet(int64_t fallback) const
{
    return CountersGet().NonZeroOr(HTTPMultiCounterId::AverageRoundTripTime, fallback);
}

int64_t HTTPMultiCounterGetters::RoundTripTimeMinimumGet(int64_t fallback) const
{
    return CountersGet().NonZeroOr(HTTPMultiCounterId::MinimumRoundTripTime, fallback);
}

int64_t HTTPMultiCounterGetters::RoundTripTimeMaximumGet(int64_t fallback) const
{
    return CountersGet().NonZeroOr(HTTPMultiCounterId::MaximumRoundTripTime, fallback);
}

int64_t HTTPMultiCounterGetters::RetransmissionsGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::Retransmissions);
}

int64_t HTTPMultiCounterGetters::IntervalDurationGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::SnapshotInterval);
}

// Takes no fallback, unlike the traffic times: a stored 0 is returned as 0.
int64_t HTTPMultiCounterGetters::TimestampGet() const
{
    return CountersGet().Get(HTTPMultiCounterId::Timestamp);
}

// Returns a copy, so the caller's list stays as it is when the counters are later replaced by
// Store().
std::vector<std::string> HTTPMultiCounterGetters::DebugCountersNamesGet() const
{
    return CountersGet().Names();
}

// Reads the name table, not the map behind the other getters. If a name arrived twice with 10 and
// then 20, the result is 20, while DebugCountersNamesGet() lists that name twice.
int64_t HTTPMultiCounterGetters::DebugCountersGetByName(const std::string& name) const
{
    return CountersGet().ByName(name);
}

} // namespace API
