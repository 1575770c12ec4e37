#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AbstractRefreshableResult.h"
#include "NetworkInfoRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"

namespace API {

class NetworkInfoMonitor;
class NetworkInfoMonitorResultData;

/// The samples of a network-information monitor, oldest first: a refresh fetches the device's
/// history ("MobileDevice.NetworkInfoMonitorHistoryGet", or one ".../Batch" for many histories of
/// a hub that lists it) and merges it. A received sample whose timestamp equals that of the newest
/// held sample updates it in place; any other is appended. Samples go only through Clear(), a new
/// sampling interval or the history's end. The monitor's only child; used from one thread at a
/// time.
class NetworkInfoMonitorResultHistory
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<NetworkInfoMonitorResultHistory,
                                    Korvanta::Communication::MobileDevice::NetworkInfoMonitorHistoryGet>,
      public proxy::Proxiable<NetworkInfoMonitorResultHistory>
{
    friend class RefreshableResultImpl<NetworkInfoMonitorResultHistory,
                                       Korvanta::Communication::MobileDevice::NetworkInfoMonitorHistoryGet>;

public:
    class Impl;

    /// An empty history of the monitor. Sends nothing; may throw std::bad_alloc.
    explicit NetworkInfoMonitorResultHistory(NetworkInfoMonitor& monitor);
    ~NetworkInfoMonitorResultHistory() override;

    /// Registers "Sampling.IntervalDuration" (printing it may ask the hub) and
    /// "Refresh.Timestamp". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;
    /// Fetches and merges the device's history. Blocks on the hub; throws its translated errors
    /// (nothing changes), and std::out_of_range "map::at:  key not found" for a record without a
    /// required key (the refresh timestamp and the samples merged before stay).
    void RefreshImpl() override;

    /// The time of the last accepted reply (ns), 0 before any. Does not block or throw.
    int64_t RefreshTimestampGet() const;
    /// The sampling interval (ns): asked ("MobileDevice.NetworkInfoMonitorIntervalDurationGet")
    /// until known, then cached. Blocks while it asks; throws the hub's translated errors.
    int64_t SamplingIntervalDurationGet() const;
    /// Sets the sampling interval ("MobileDevice.NetworkInfoMonitorIntervalDurationSet"); once the
    /// hub took it, caches it and drops every sample. Blocks; throws ReentrantCall when refused
    /// (while a refresh of the history waits, say; nothing is sent) and the hub's translated
    /// errors (nothing changes then).
    void SamplingIntervalDurationSet(int64_t nanoseconds);

    /// Drops every sample, newest first; sends nothing. Does not block; does not throw.
    void Clear() noexcept;
    /// The samples, oldest first (the history keeps them). Does not block; may throw
    /// std::bad_alloc.
    std::vector<NetworkInfoMonitorResultData*> IntervalGet() const;
    /// The number of samples. Does not block or throw.
    std::size_t IntervalLengthGet() const;
    /// The sample at `index`, 0 the oldest. Does not block; throws PrivateExceptions::OutOfRange
    /// when index is not below the number of samples.
    NetworkInfoMonitorResultData* IntervalGetByIndex(std::size_t index) const;
    /// The first sample whose timestamp is exactly `timestamp`. Does not block; throws
    /// PrivateExceptions::OutOfRange when there is none.
    NetworkInfoMonitorResultData* IntervalGetByTime(int64_t timestamp) const;
    /// The latest complete sample: the next-to-last of two or more, the only one of one. Does not
    /// block; throws PrivateExceptions::OutOfRange when there is none.
    NetworkInfoMonitorResultData* IntervalLatestGet() const;

    /// Appends the monitor's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Merges one reply: its timestamp, then its samples in order. Throws as RefreshImpl() does
    /// once the reply came.
    void AcceptResult(const Korvanta::Communication::MobileDevice::NetworkInfoMonitorResultHistory& history);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
