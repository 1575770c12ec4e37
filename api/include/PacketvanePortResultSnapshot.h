#pragma once

#include <cstdint>
#include <memory>

#include "AbstractRefreshableResult.h"
#include "PortRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"

namespace API {

class PacketvanePort;
class PacketvanePortResultRxData;

/// The cumulative receive counters of a port ("Port.GetCounters"): the unicast, broadcast and
/// all-frames counter sets at the last refresh, and the server time of that refresh. Created by
/// the port on its first ResultGet() and owned by it. A bulk refresh of many snapshots of one
/// server sends one "Port.GetCounters/Batch" when the server lists it. Used from the
/// interpreter's threads, one call at a time.
class PacketvanePortResultSnapshot
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<PacketvanePortResultSnapshot, Korvanta::Communication::Port::GetCounters>,
      public proxy::Proxiable<PacketvanePortResultSnapshot>
{
public:
    /// The snapshot of the port, refreshed once. Blocks on the server; throws the remote and
    /// connection errors of the refresh (see RefreshImpl()), and nothing is left behind then.
    explicit PacketvanePortResultSnapshot(PacketvanePort& port);
    ~PacketvanePortResultSnapshot() override;

    /// Registers "Timestamp" and "Refresh.Timestamp". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; the counter sets go with the destructor. Does not block; does not throw.
    bool Finalize() override;

    /// Sends "Port.GetCounters" and takes its reply (see AcceptResult()). Blocks on the server;
    /// throws its remote and connection errors, the counters staying as they were.
    void RefreshImpl() override;

    /// The counter sets (the snapshot keeps ownership; Clear() replaces them). Do not block; do
    /// not throw.
    PacketvanePortResultRxData* RxUnicastGet();
    PacketvanePortResultRxData* RxBroadcastGet();
    PacketvanePortResultRxData* RxAllGet();

    /// The unicast set's timestamp and interval duration (ns). Do not block; throw
    /// PrivateExceptions::CounterUnavailable when the unicast counters lack them.
    int64_t TimestampGet() const;
    int64_t IntervalDurationGet() const;
    /// The server time of the last reply taken (ns since the epoch; 0 after Clear()). Does not
    /// block; does not throw.
    int64_t RefreshTimestampGet() const;

    /// Sets the refresh timestamp to 0 and replaces the counter sets by new, empty ones (the old
    /// ones are deleted). Sends nothing. Does not block; may throw std::bad_alloc.
    void Clear();

    /// Appends the port's identifier to a bulk refresh. Does not block; may throw std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply: its timestamp, the unicast and broadcast counters, then the merged
    /// all-frames counters. When neither set holds an interval duration, the merge asks the
    /// port's result history for its sampling interval (creating the history if needed), which
    /// blocks on the server and throws its errors after the other values were taken.
    void AcceptResult(const Korvanta::Communication::Port::Result& result);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
