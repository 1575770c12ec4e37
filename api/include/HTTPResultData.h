#pragma once

#include <cstdint>
#include <memory>

#include "AbstractObject.h"
#include "DataRate.h"
#include "HTTPRecords.h"
#include "Proxy.h"

namespace API {

class HTTPResultHistory;

/// One sample of an HTTP session's counters in its history: cumulative (counted from the session's
/// start up to the sample's time) or interval (the counters of one sampling interval). Made and
/// owned by the history, whose parent is the session information; the history's Refresh() and
/// description do not reach the samples. Every getter reads the sample's counters and sends
/// nothing; a getter whose counter the server did not send throws
/// PrivateExceptions::CounterUnavailable with the counter's name, except the latency getters,
/// which answer the caller's default. Used from the interpreter's threads, one call at a time.
class HTTPResultData : public AbstractObject, public proxy::Proxiable<HTTPResultData>
{
public:
    using Counters = Korvanta::Communication::HTTP::SessionInfo::Counters;
    class Impl;

    /// A sample of the history with these counters. Does not block; may throw std::bad_alloc.
    HTTPResultData(HTTPResultHistory& history, Counters counters, bool cumulative);
    /// Does not throw.
    ~HTTPResultData() override;

    /// Registers the sample's 17 attributes. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;

    /// Replaces the counters (the kind stays). Does not block; does not throw.
    void update(Counters counters);

    /// Bytes sent and received: headers, payload, and both together (added modulo 2^64).
    int64_t TxByteCountHeaderGet() const;
    int64_t TxByteCountPayloadGet() const;
    int64_t TxByteCountTotalGet() const;
    int64_t RxByteCountHeaderGet() const;
    int64_t RxByteCountPayloadGet() const;
    int64_t RxByteCountTotalGet() const;
    /// Times (ns, server clock) of the first and last packets sent and received.
    int64_t TxTimestampFirstGet() const;
    int64_t TxTimestampLastGet() const;
    int64_t RxTimestampFirstGet() const;
    int64_t RxTimestampLastGet() const;
    /// The length of the interval the sample covers (ns).
    int64_t IntervalDurationGet() const;
    /// The time the sample was taken (ns).
    int64_t TimestampGet() const;
    /// The time of the session's first snapshot, and the time the sample was requested (ns).
    int64_t TimeFirstSnapshotCreated() const;
    int64_t TimeSnapshotRequested() const;
    /// The time the bytes of a direction took: between the first and last packet of a cumulative
    /// sample, the interval's length for an interval sample (ns).
    int64_t getTxDuration() const;
    int64_t getRxDuration() const;
    /// The bytes of a direction over that time; 0 bytes over 0 ns when no byte was counted.
    DataRate TxByteCountRateGet() const;
    DataRate RxByteCountRateGet() const;
    /// The rate in the direction of the payload: received on the client side and sent on the
    /// server side for GET, the reverse for PUT. Throws InvalidEnumException<HTTPRequestMethod> for
    /// a session of another method.
    DataRate AverageDataSpeedGet() const;
    /// Latencies and jitter (ns), or `fallback` when the sample has no such counter. Do not throw.
    int64_t LatencyMinimumGet(int64_t fallback) const;
    int64_t LatencyMaximumGet(int64_t fallback) const;
    int64_t LatencyAverageGet(int64_t fallback) const;
    int64_t JitterGet(int64_t fallback) const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
