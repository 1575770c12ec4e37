#pragma once

#include <memory>
#include <string>

#include "ClientObject.h"
#include "Latency.h"
#include "Proxy.h"

namespace API {

class WirelessEndpoint;
class LatencyBasicResultHistory;
class LatencyBasicResultSnapshot;

/// A basic latency analyser on a wireless endpoint ("Latency.Basic.Create" on the hub, bound to
/// the endpoint): the endpoint counts the time-stamp-tagged frames it receives from one source
/// address and UDP port pair during a duration, with the counters of the port's LatencyBasic,
/// read through the same result classes. It has no BPF filter: FilterSet() ignores its text and
/// FilterGet() composes one from the three filter settings. The four settings are held once the
/// hub accepted or reported them; while one is unset (empty address, port -1, duration 0) its
/// getter asks the hub. Ports and durations below 1 are refused with
/// Korvanta::Communication::InvalidConfig (message: the value), which reaches the caller as it
/// is. Made by WirelessEndpoint::RxLatencyBasicAdd() and owned by the endpoint; every request
/// goes on the hub's connection; releasing it destroys it on the hub without waiting. Used from
/// the interpreter's threads, one call at a time.
class LatencyBasicMobile : public Latency,
                           public Korvanta::RPC::ClientObject<LatencyBasicMobile>,
                           public proxy::Proxiable<LatencyBasicMobile>
{
public:
    /// Creates the analyser on the hub for the endpoint. Blocks on the hub; throws its translated
    /// errors (nothing is made then).
    explicit LatencyBasicMobile(WirelessEndpoint& endpoint);
    ~LatencyBasicMobile() override;

    /// Registers "Duration", "Filter.SourceAddress", "Filter.Udp.SourcePort" and
    /// "Filter.Udp.DestinationPort" (each read through its getter), then starts as every
    /// analyser does (the empty filter is ignored). Sends nothing; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the results, destroys the analyser on the hub ("Latency.Basic.Destroy", not waited
    /// for, its failure ignored) and drops the receive tag. Does not throw.
    bool Finalize() override;

    /// Does nothing: the endpoint's filter is made of the three filter settings. Does not block;
    /// does not throw.
    void FilterSet(const std::string& filter) override;
    /// " ip src <address> && udp src <source port> && udp dst <destination port>", each part read
    /// through its getter in that order (so a new analyser may ask the hub three times). Blocks
    /// and throws as those getters.
    std::string FilterGet() const override;

    /// "Latency.Basic.SetFilterSourceAddress" with the text, unchecked; held once accepted.
    /// Blocks on the hub; throws its translated errors (the text held stays).
    void FilterSourceAddressSet(const std::string& address);
    /// The address held; while it is empty, asks the hub ("Latency.Basic.GetFilterSourceAddress")
    /// and holds the answer (an empty answer is asked again next time). Blocks on the hub then;
    /// throws its translated errors.
    std::string FilterSourceAddressGet() const;
    /// "Latency.Basic.SetFilterSourceUdpPort" / "Latency.Basic.SetFilterDestinationUdpPort" with
    /// the port (1 to 2147483647, sent unchanged); held once accepted. A port below 1 throws
    /// Korvanta::Communication::InvalidConfig before anything is sent. Block on the hub; throw
    /// its translated errors (the port held stays).
    void FilterUdpSourcePortSet(int port);
    void FilterUdpDestinationPortSet(int port);
    /// The port held; while it is -1, asks the hub ("Latency.Basic.GetFilterSourceUdpPort" /
    /// "Latency.Basic.GetFilterDestinationUdpPort") and holds the answer. Block on the hub then;
    /// throw its translated errors, and Korvanta::Communication::InvalidConfig for an answer
    /// below 1 (nothing held then).
    int FilterUdpSourcePortGet() const;
    int FilterUdpDestinationPortGet() const;
    /// "Latency.Basic.SetDuration": how long the endpoint listens, in nanoseconds (1 or more);
    /// held once accepted. Blocks and throws as the port setters.
    void DurationSet(long long nanoseconds);
    /// The duration held; while it is 0, asks the hub ("Latency.Basic.GetDuration"). Blocks and
    /// throws as the port getters.
    long long DurationGet() const;

    /// Empties the history and then the snapshot held (their objects stay), then sets the
    /// counters to zero ("Latency.Basic.ClearCounters"). Blocks on the hub; throws its translated
    /// errors (the local results are emptied already).
    void ResultClear();
    /// The counters, fetched on the first call ("Latency.Basic.GetCounters") and the same object
    /// afterwards, refreshed only by Refresh() (the analyser keeps ownership). Blocks on the
    /// first call; throws its errors (nothing is kept, the next call tries again).
    LatencyBasicResultSnapshot* ResultGet();
    /// The sampled counters, fetched on the first call ("Latency.Basic.GetHistoryCounters") and
    /// the same object afterwards; blocks, throws and is owned as ResultGet().
    LatencyBasicResultHistory* ResultHistoryGet();

    /// The time-stamp tag settings, one request each ("Latency.Basic.SetTagFormat", ...; the
    /// position travels as the same 32 bits in a signed integer); nothing is held. Block on the
    /// hub; throw its translated errors.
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
