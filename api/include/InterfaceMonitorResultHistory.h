#pragma once

#include <cstdint>
#include <memory>

#include "AbstractRefreshableResult.h"
#include "InterfaceMonitorRecords.h"
#include "InterfaceMonitorResultData.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "SampledResultHistory.h"

namespace API {

class InterfaceMonitor;

/// The samples an interface monitor's server buffers ("InterfaceMonitor.GetHistoryCounters"),
/// gathered into two local lists, cumulative and interval samples, each oldest first. Every
/// received sample is appended: a sample received twice is held twice, nothing is replaced or
/// trimmed, and both lists' latest sample is their newest one. The readers of the lists,
/// RefreshTimestampGet() and Clear() are those of SampledResultHistory. The two sampling settings
/// are asked once and then cached, and set without waiting for the server; this cache is the
/// history's own, apart from the monitor's. Made by the monitor on its first ResultHistoryGet() and
/// owned by it. A bulk refresh of many histories of one server sends one
/// "InterfaceMonitor.GetHistoryCounters/Batch" when the server lists it. Used from the
/// interpreter's threads, one call at a time.
class InterfaceMonitorResultHistory
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<InterfaceMonitorResultHistory,
                                    Korvanta::Communication::InterfaceMonitor::GetHistoryCounters>,
      public SampledResultHistory<InterfaceMonitorResultData>,
      public proxy::Proxiable<InterfaceMonitorResultHistory>
{
    friend class RefreshableResultImpl<InterfaceMonitorResultHistory,
                                       Korvanta::Communication::InterfaceMonitor::GetHistoryCounters>;

public:
    /// The monitor's history, refreshed once. Blocks on the server; throws the remote and
    /// connection errors of the refresh, and nothing is left behind then.
    explicit InterfaceMonitorResultHistory(InterfaceMonitor& monitor);
    ~InterfaceMonitorResultHistory() override;

    /// Registers "Sampling.Interval", "Sampling.BufferLength" (each asks the server on its first
    /// read) and "Refresh.Timestamp". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the samples. Does not block; does not throw.
    bool Finalize() override;
    /// Sends "InterfaceMonitor.GetHistoryCounters" and appends the reply's samples. Blocks on the
    /// server; throws its remote and connection errors, the lists staying as they were.
    void RefreshImpl() override;

    /// The sampling interval (ns) and the number of samples the server keeps: the monitor's
    /// (InterfaceMonitor::SamplingIntervalDurationGet(), SamplingBufferLengthGet()), whose one
    /// cached value the history shares, else asked ("InterfaceMonitor.GetIntervalDuration",
    /// "InterfaceMonitor.GetIntervalBufferLength") and cached. Block while they ask; throw the
    /// server's remote and connection errors (nothing is cached then).
    int64_t SamplingIntervalDurationGet() const override;
    int64_t SamplingBufferLengthGet() const override;
    /// Send the setting without waiting (whatever the server answers is dropped) and cache it as
    /// the monitor's setters do (the monitor answers it too); the held samples stay. Do not block; throw ReentrantCall when refused (nothing is sent or
    /// cached then).
    void SamplingIntervalDurationSet(int64_t nanoseconds) override;
    void SamplingBufferLengthSet(int64_t length) override;

    /// The newest interval sample. Does not block; throws PrivateExceptions::OutOfRange for an
    /// empty list.
    InterfaceMonitorResultData* IntervalLatestGet() const override;

private:
    /// Appends the monitor's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply: its timestamp, then appends its cumulative samples and its interval
    /// samples, each in reply order. Does not block; may throw std::bad_alloc.
    void AcceptResult(const Korvanta::Communication::InterfaceMonitor::History& history);

    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
