#pragma once

#include <cstdint>
#include <memory>

#include "AbstractRefreshableResult.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "InterfaceMonitorRecords.h"

namespace API {

class InterfaceMonitor;

/// The latest counters of an interface monitor as the server reported them
/// ("InterfaceMonitor.GetCounters"), with the server's time of that report. The counters are those
/// of a history sample (InterfaceMonitorResultData), read the same way: a counter the server did
/// not send reads 0. Made by the monitor on its first ResultGet() and owned by it. A bulk refresh
/// of many snapshots of one server sends one "InterfaceMonitor.GetCounters/Batch" when the server
/// lists it. Used from the interpreter's threads, one call at a time.
class InterfaceMonitorResultSnapshot
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<InterfaceMonitorResultSnapshot, Korvanta::Communication::InterfaceMonitor::GetCounters>,
      public proxy::Proxiable<InterfaceMonitorResultSnapshot>
{
    friend class RefreshableResultImpl<InterfaceMonitorResultSnapshot,
                                       Korvanta::Communication::InterfaceMonitor::GetCounters>;

public:
    /// The monitor's snapshot, fetched once. Blocks on the server; throws the remote and
    /// connection errors of the request, and nothing is left behind then.
    explicit InterfaceMonitorResultSnapshot(InterfaceMonitor& monitor);
    ~InterfaceMonitorResultSnapshot() override;

    /// Registers the fourteen counter attributes and "Refresh.Timestamp". Does not block; may
    /// throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;
    /// Fetches the counters again; they and the refresh timestamp are replaced only once the reply
    /// decoded. Blocks on the server; throws its remote and connection errors.
    void RefreshImpl() override;

    /// Empties the counters and sets the refresh timestamp to 0. Sends nothing; does not throw.
    void Clear() noexcept;

    /// The counters of the last refresh, as InterfaceMonitorResultData reads them. Do not block;
    /// do not throw.
    int64_t TimestampGet() const;
    int64_t IntervalDurationGet() const;
    int64_t RxPacketCountGet() const;
    int64_t RxByteCountGet() const;
    int64_t RxFramesizeMaximumGet() const;
    int64_t RxFramesizeMinimumGet() const;
    int64_t RxTimestampFirstGet() const;
    int64_t RxTimestampLastGet() const;
    int64_t TxPacketCountGet() const;
    int64_t TxByteCountGet() const;
    int64_t TxFramesizeMaximumGet() const;
    int64_t TxFramesizeMinimumGet() const;
    int64_t TxTimestampFirstGet() const;
    int64_t TxTimestampLastGet() const;
    /// The server's time of the last refresh (ns), 0 after Clear(). Does not block or throw.
    int64_t RefreshTimestampGet() const;

private:
    using Counters = Korvanta::Communication::InterfaceMonitor::CounterSample;

    /// Appends the monitor's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply: its timestamp and its counters. Does not block; may throw std::bad_alloc.
    void AcceptResult(const Korvanta::Communication::InterfaceMonitor::InterfaceMonitorResult& reply);
    const Counters& counters() const;

    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
