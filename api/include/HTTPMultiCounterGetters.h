#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DataRate.h"

namespace API {

namespace Detail {
class HTTPMultiCounters;
}

/// The counter getters that a multi-session HTTP snapshot and a history sample share, read from
/// the counters the class hands out. None sends a request or blocks; a counter the server did not
/// send throws PrivateExceptions::CounterUnavailable with its printed name. Where a getter takes a
/// `fallback`, the caller's value answers when there is no data: for the times when the byte
/// (HTTP) or segment (TCP) count of that direction is 0, for the round-trip times when the counter
/// itself is 0.
class HTTPMultiCounterGetters
{
public:
    virtual ~HTTPMultiCounterGetters() = default;

    /// Connection attempts started, established, aborted and refused; HTTP requests finished,
    /// aborted locally and reset by the peer.
    int64_t ConnectionsAttemptedGet() const;
    int64_t ConnectionsEstablishedGet() const;
    int64_t ConnectionsAbortedGet() const;
    int64_t ConnectionsRefusedGet() const;
    int64_t SessionsFinishedGet() const;
    int64_t SessionsAbortedGet() const;
    int64_t SessionsResetByPeerGet() const;
    /// Whether the run is over (its counter is not 0).
    bool FinishedGet() const;
    /// HTTP bytes received and sent, and each over its duration.
    int64_t RxByteCountGet() const;
    int64_t TxByteCountGet() const;
    DataRate RxSpeedGet() const;
    DataRate TxSpeedGet() const;
    /// Times (ns) of the first and last HTTP data received and sent.
    int64_t RxTimestampFirstGet(int64_t fallback) const;
    int64_t RxTimestampLastGet(int64_t fallback) const;
    int64_t TxTimestampFirstGet(int64_t fallback) const;
    int64_t TxTimestampLastGet(int64_t fallback) const;
    /// TCP bytes (headers and retransmissions included) received and sent, each over its TCP
    /// duration, and the TCP segments.
    int64_t TcpRxByteCountGet() const;
    int64_t TcpTxByteCountGet() const;
    DataRate TcpRxSpeedGet() const;
    DataRate TcpTxSpeedGet() const;
    int64_t TcpRxSegmentCountGet() const;
    int64_t TcpTxSegmentCountGet() const;
    /// Times (ns) of the first and last TCP segment received and sent.
    int64_t TcpRxTimestampFirstGet(int64_t fallback) const;
    int64_t TcpRxTimestampLastGet(int64_t fallback) const;
    int64_t TcpTxTimestampFirstGet(int64_t fallback) const;
    int64_t TcpTxTimestampLastGet(int64_t fallback) const;
    /// TCP round-trip times (ns).
    int64_t RoundTripTimeAverageGet(int64_t fallback) const;
    int64_t RoundTripTimeMinimumGet(int64_t fallback) const;
    int64_t RoundTripTimeMaximumGet(int64_t fallback) const;
    int64_t RetransmissionsGet() const;
    /// The interval and the server time (ns) of the counters.
    int64_t IntervalDurationGet() const;
    int64_t TimestampGet() const;
    /// The printed names of every counter, in the order the server sent them (a name sent twice is
    /// listed twice). May throw std::bad_alloc.
    std::vector<std::string> DebugCountersNamesGet() const;
    /// The counter of that printed name (case-sensitive; the later of two equal names).
    int64_t DebugCountersGetByName(const std::string& name) const;

protected:
    HTTPMultiCounterGetters() = default;
    HTTPMultiCounterGetters(const HTTPMultiCounterGetters&) = default;
    HTTPMultiCounterGetters& operator=(const HTTPMultiCounterGetters&) = default;

    /// The counters the getters read. Does not block; does not throw.
    virtual const Detail::HTTPMultiCounters& CountersGet() const noexcept = 0;
};

} // namespace API
