#pragma once

#include <cstdint>
#include <memory>

#include "AbstractRefreshableResult.h"
#include "DataRate.h"
#include "HTTPRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"

namespace API {

class HTTPSessionInfo;

/// The cumulative counters of one HTTP session as the server last reported them
/// ("HTTP.SessionInfo.GetCumulativeSnapshot"; a bulk refresh of many snapshots of one server sends
/// one ".../Batch" when the server lists it). Made (and fetched) by its session information on its
/// first use, and owned by it. The getters read the last reply and send nothing; a counter the
/// server did not send throws PrivateExceptions::CounterUnavailable with its name, except for the
/// latency getters, which answer the caller's default. Used from the interpreter's threads, one
/// call at a time.
class HTTPResultSnapshot
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<HTTPResultSnapshot,
                                    Korvanta::Communication::HTTP::SessionInfo::GetCumulativeSnapshot>,
      public proxy::Proxiable<HTTPResultSnapshot>
{
    friend class RefreshableResultImpl<HTTPResultSnapshot,
                                       Korvanta::Communication::HTTP::SessionInfo::GetCumulativeSnapshot>;

public:
    class Impl;

    /// The snapshot of the session, fetched once. Blocks on the server; throws the remote and
    /// connection errors of the fetch, and nothing is left behind then.
    explicit HTTPResultSnapshot(HTTPSessionInfo& session);
    ~HTTPResultSnapshot() override;

    /// Registers the snapshot's 18 attributes. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;
    /// Fetches the counters anew. Blocks on the server; throws its errors (the last reply stays).
    void RefreshImpl() override;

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
    /// The duration between snapshots (ns).
    int64_t IntervalDurationGet() const;
    /// The time the server took the snapshot (ns).
    int64_t TimestampGet() const;
    /// The time of the session's first snapshot (ns).
    int64_t TimeFirstSnapshotCreated() const;
    /// The server time of the request that last refreshed the snapshot (its counter, ns).
    int64_t RefreshTimestampGet() const;
    /// The time stamp of the last reply itself (not a counter). Does not throw.
    int64_t TimeSnapshotRequested() const;
    /// The bytes of a direction over the time between its first and last packet; 0 bytes over
    /// 0 ns when no byte was counted.
    DataRate TxByteCountRateGet() const;
    DataRate RxByteCountRateGet() const;
    /// The rate in the direction of the payload (see HTTPResultData::AverageDataSpeedGet).
    DataRate AverageDataSpeedGet() const;
    /// Latencies and jitter (ns), or `fallback` when there is no such counter. Do not throw.
    int64_t LatencyMinimumGet(int64_t fallback) const;
    int64_t LatencyMaximumGet(int64_t fallback) const;
    int64_t LatencyAverageGet(int64_t fallback) const;
    int64_t JitterGet(int64_t fallback) const;

    /// Appends the session information's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply of a bulk refresh. Does not block; may throw std::bad_alloc.
    void AcceptResult(const Korvanta::Communication::HTTP::SessionInfo::Snapshot& reply);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
