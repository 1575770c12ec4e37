#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "DataRate.h"
#include "ResultRecords.h"
#include "Proxy.h"

namespace API {

class HTTPMultiResultHistory;

namespace Detail {
class HTTPMultiCounters;
}

/// One sample of the aggregated counters of a multi-session HTTP client or server in its history
/// (a cumulative or an interval sample; the sample does not know which). Made and owned by the
/// history; the history's Refresh() and description do not reach the samples. Every getter reads
/// the sample's counters and sends nothing; a counter the server did not send throws
/// PrivateExceptions::CounterUnavailable with its printed name. Where a getter takes a `fallback`,
/// the caller's value answers when there is no data: for the times when the byte (HTTP) or segment
/// (TCP) count of that direction is 0, for the round-trip times when the counter itself is 0.
/// Used from the interpreter's threads, one call at a time.
class HTTPMultiResultData : public AbstractObject, public proxy::Proxiable<HTTPMultiResultData>
{
public:
    using Counters = Korvanta::Communication::HTTP::MultiClient::CounterSample;
    class Impl;

    /// A sample of the history with a copy of these counters. Does not block; may throw
    /// std::bad_alloc.
    HTTPMultiResultData(HTTPMultiResultHistory& history, const Counters& counters);
    /// Does not throw.
    ~HTTPMultiResultData() override;

    /// Registers the sample's eleven attributes. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;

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
    /// The sample's interval and time (ns).
    int64_t IntervalDurationGet() const;
    int64_t TimestampGet() const;
    /// The printed names of every counter, in the order the server sent them (a name sent twice is
    /// listed twice). May throw std::bad_alloc.
    std::vector<std::string> DebugCountersNamesGet() const;
    /// The counter of that printed name (case-sensitive; the later of two equal names).
    int64_t DebugCountersGetByName(const std::string& name) const;

private:
    const Detail::HTTPMultiCounters& counters() const;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
