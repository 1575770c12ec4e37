#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "ClientObject.h"
#include "Latency.h"
#include "Proxy.h"

namespace API {

class WirelessEndpoint;
class LatencyDistributionResultHistory;
class LatencyDistributionResultSnapshot;

/// A latency distribution on a wireless endpoint ("Latency.Tracker.Create" on the hub, bound to
/// the endpoint): the endpoint counts the time-stamp-tagged frames it receives from one source
/// address and UDP port pair during a duration, with their latencies in equal buckets over a
/// range, read through the same result classes as the port's LatencyDistribution. It has no BPF
/// filter: FilterSet() ignores its text and FilterGet() composes one from the three filter
/// settings. The range is read from the hub at creation and held; the four settings are held
/// once the hub accepted or reported them, and while one is unset (empty address, port -1,
/// duration 0) its getter asks the hub. Ports and durations below 1 are refused with
/// Korvanta::Communication::InvalidConfig (message: the value), which reaches the caller as it
/// is. Made by WirelessEndpoint::RxLatencyDistributionAdd() and owned by the endpoint; every
/// request goes on the hub's connection; releasing it destroys it on the hub without waiting.
/// Used from the interpreter's threads, one call at a time.
class LatencyDistributionMobile : public Latency,
                                  public Korvanta::RPC::ClientObject<LatencyDistributionMobile>,
                                  public proxy::Proxiable<LatencyDistributionMobile>
{
public:
    /// Creates the tracker on the hub for the endpoint, then reads its range
    /// ("Latency.Tracker.Create", "Latency.Tracker.GetRange"). Blocks on the hub; throws its
    /// translated errors, and std::out_of_range for a range reply of fewer than two values
    /// (nothing is made then; a tracker created before a failing range read stays on the hub:
    /// no destroy request is sent for it).
    explicit LatencyDistributionMobile(WirelessEndpoint& endpoint);
    ~LatencyDistributionMobile() override;

    /// Registers "Duration", "Filter.SourceAddress", "Filter.Udp.SourcePort" and
    /// "Filter.Udp.DestinationPort" (each read through its getter), then starts as every
    /// analyser does (the empty filter is ignored). Sends nothing; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the result history, then the result snapshot, which send nothing, destroys the
    /// tracker on the hub ("Latency.Tracker.Destroy", not waited for, its failure ignored) and
    /// drops the receive tag. Does not throw.
    bool Finalize() override;

    /// Does nothing: the endpoint's filter is made of the three filter settings. Does not block;
    /// does not throw.
    void FilterSet(const std::string& filter) override;
    /// " ip src <address> && udp src <source port> && udp dst <destination port>", each part read
    /// through its getter in that order (so a new distribution may ask the hub three times).
    /// Blocks and throws as those getters.
    std::string FilterGet() const override;

    /// "Latency.Tracker.SetFilterSourceAddress" with the text, unchecked; held once accepted.
    /// Blocks on the hub; throws its translated errors (the text held stays).
    void FilterSourceAddressSet(const std::string& address);
    /// The address held; while it is empty, asks the hub
    /// ("Latency.Tracker.GetFilterSourceAddress") and holds the answer (an empty answer is asked
    /// again next time). Blocks on the hub then; throws its translated errors.
    std::string FilterSourceAddressGet() const;
    /// "Latency.Tracker.SetFilterSourceUdpPort" / "Latency.Tracker.SetFilterDestinationUdpPort"
    /// with the port (1 to 2147483647, sent unchanged); held once accepted. A port below 1 throws
    /// Korvanta::Communication::InvalidConfig before anything is sent. Block on the hub; throw
    /// its translated errors (the port held stays).
    void FilterUdpSourcePortSet(int port);
    void FilterUdpDestinationPortSet(int port);
    /// The port held; while it is -1, asks the hub ("Latency.Tracker.GetFilterSourceUdpPort" /
    /// "Latency.Tracker.GetFilterDestinationUdpPort") and holds the answer. Block on the hub
    /// then; throw its translated errors, and Korvanta::Communication::InvalidConfig for an
    /// answer below 1 (nothing held then).
    int FilterUdpSourcePortGet() const;
    int FilterUdpDestinationPortGet() const;
    /// "Latency.Tracker.SetDuration": how long the endpoint listens, in nanoseconds (1 or more);
    /// held once accepted. Blocks and throws as the port setters.
    void DurationSet(long long nanoseconds);
    /// The duration held; while it is 0, asks the hub ("Latency.Tracker.GetDuration"). Blocks
    /// and throws as the port getters.
    long long DurationGet() const;

    /// Sets the counters and buckets to zero ("Latency.Tracker.Reset"); the results held keep
    /// their values until refreshed. Blocks on the hub; throws its translated errors.
    void ResultClear();
    /// A new snapshot of the counters on every call ("Latency.Tracker.GetCounters"); the
    /// snapshot returned by the call before is deleted once the new one is made (the
    /// distribution keeps ownership). Blocks on the hub; throws ReentrantCall when refused, while
    /// a waiting call uses the snapshot held, say (nothing is sent then), and its errors (the
    /// snapshot held before stays then).
    LatencyDistributionResultSnapshot* ResultGet();
    /// The sampled histograms, fetched on the first call
    /// ("Latency.Tracker.GetHistoryCounters") and the same object afterwards (the distribution
    /// keeps ownership). Blocks on the first call; throws its errors (nothing is kept, the next
    /// call tries again).
    LatencyDistributionResultHistory* ResultHistoryGet();

    /// Sets the histogram's range in nanoseconds, unchecked ("Latency.Tracker.SetRange"), and
    /// holds it. Blocks on the hub; throws its translated errors (a refused range changes
    /// nothing).
    void RangeSet(long long minimum, long long maximum);
    /// The range held (ns), as (minimum, maximum). Do not block; do not throw.
    std::pair<long long, long long> RangeGet() const noexcept;
    long long RangeMinimumGet() const noexcept;
    long long RangeMaximumGet() const noexcept;
    /// The bucket width (ns) and the bucket count the hub chose for the range, asked on every
    /// call ("Latency.Tracker.GetBucketWidth", "Latency.Tracker.GetBucketCount"). Block on the
    /// hub; throw its translated errors.
    long long BucketWidthGet() const;
    int BucketCountGet() const;

    /// The time-stamp tag settings, one request each ("Latency.Tracker.SetTagFormat", ...; the
    /// position travels as the same 32 bits in a signed integer); nothing is held. Block on the
    /// hub; throw its translated errors. (A transmit tag given to FrameTagSet() must be a
    /// time-stamp tag, see TaggedRx.)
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
