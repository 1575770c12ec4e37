#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "ClientObject.h"
#include "Latency.h"
#include "Proxy.h"

namespace API {

class PacketvanePort;
class FrameTagTx;
class LatencyDistributionResultHistory;
class LatencyDistributionResultSnapshot;

/// A latency histogram's range in nanoseconds: minimum (included), maximum (excluded).
using LatencyDistributionRange = std::pair<long long, long long>;

/// A latency distribution on a port ("Latency.Tracker.Create"): the server counts the received
/// frames that match the distribution's filter, reads their time-stamp tag and counts their
/// latencies into equal buckets over a range, besides the basic latency counters and the frames
/// below and above the range. The server chooses the bucket width and count from the range. The
/// client holds the range and the filter text; the tag settings live on the server. Made by
/// PacketvanePort::RxLatencyDistributionAdd() and owned by the port; releasing it destroys it on
/// the server without waiting. Used from the interpreter's threads, one call at a time.
class LatencyDistribution : public Latency,
                            public Korvanta::RPC::ClientObject<LatencyDistribution>,
                            public proxy::Proxiable<LatencyDistribution>
{
public:
    /// Creates the tracker on the port's server and reads its range ("Latency.Tracker.Create",
    /// "Latency.Tracker.GetRange"). Blocks on the server; throws its remote and connection
    /// errors, and std::out_of_range for a range reply of fewer than two values (nothing is made
    /// then; a tracker created before a failing range read is destroyed, not waited for).
    explicit LatencyDistribution(PacketvanePort& port);
    ~LatencyDistribution() override;

    /// Registers "Filter", then starts with an empty filter ("Latency.Tracker.SetFilter"). Blocks
    /// on the server; throws its errors (the port then drops the distribution).
    bool Initialize() override;
    /// Drops the result history, then the result snapshot, which send nothing, destroys the
    /// tracker on the server ("Latency.Tracker.Destroy", not waited for, its failure ignored) and
    /// drops the receive tag. Does not throw.
    bool Finalize() override;

    /// Applies the filter text ("Latency.Tracker.SetFilter") and holds it; the results are left
    /// as they are. Blocks on the server; throws its errors (a refused text changes nothing).
    void FilterSet(const std::string& filter) override;
    /// The filter text last accepted (empty at first). Does not block; may throw std::bad_alloc.
    std::string FilterGet() const override;

    /// Sets the server's counters and buckets to zero ("Latency.Tracker.Reset"); the results held
    /// keep their values until refreshed. Blocks on the server; throws its errors.
    void ResultClear();
    /// A new snapshot of the counters on every call ("Latency.Tracker.GetCounters"); the snapshot
    /// returned by the call before is deleted once the new one is made (the distribution keeps
    /// ownership). Blocks on the server; throws ReentrantCall when refused, while a waiting call
    /// uses the snapshot held, say (nothing is sent then), and its errors (the snapshot held
    /// before stays then).
    LatencyDistributionResultSnapshot* ResultGet();
    /// The sampled histograms, fetched on the first call ("Latency.Tracker.GetHistoryCounters")
    /// and the same object afterwards (the distribution keeps ownership). Blocks on the first
    /// call; throws its errors (nothing is kept, the next call tries again).
    LatencyDistributionResultHistory* ResultHistoryGet();

    /// Sets the histogram's range in nanoseconds, unchecked ("Latency.Tracker.SetRange"), and
    /// holds it. Blocks on the server; throws its errors (a refused range changes nothing).
    void RangeSet(int64_t minimum, int64_t maximum);
    /// The range held (ns). Do not block; do not throw.
    LatencyDistributionRange RangeGet() const noexcept;
    int64_t RangeMinimumGet() const noexcept;
    int64_t RangeMaximumGet() const noexcept;
    /// The bucket width (ns) and the bucket count the server chose for the range, asked on every
    /// call ("Latency.Tracker.GetBucketWidth", "Latency.Tracker.GetBucketCount"). Block on the
    /// server; throw its errors.
    int64_t BucketWidthGet() const;
    int BucketCountGet() const;

    /// Sends a transmit tag's format, metrics and position to the tracker, whatever the tag's
    /// kind, one request each and always all three (the receive tag from FrameTagGet() is not
    /// involved). Blocks on both servers; throws their errors, the settings sent before staying.
    virtual void FrameTagSet(FrameTagTx& tag);

    /// The time-stamp tag settings, one request each ("Latency.Tracker.SetTagFormat", ...; the
    /// position travels as the same 32 bits in a signed integer); nothing is held. Block on the
    /// server; throw its errors.
    void SetTagFormat(const packet::TagFormat& format) override;
    void SetTagMetrics(const packet::TagMetrics& metrics) override;
    void SetTagPosition(unsigned int position) override;
    void SetDefaultTagFormat() override;
    void SetDefaultTagMetrics() override;
    void SetDefaultTagPosition() override;
    packet::TagFormat GetTagFormat() const override;
    packet::TagMetrics GetTagMetrics() const override;
    unsigned int GetTagPosition() const override;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
