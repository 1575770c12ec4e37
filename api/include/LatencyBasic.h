#pragma once

#include <memory>
#include <string>

#include "ClientObject.h"
#include "Latency.h"
#include "Proxy.h"

namespace API {

class PacketvanePort;
class LatencyBasicResultHistory;
class LatencyBasicResultSnapshot;

/// A basic latency analyser on a port ("Latency.Basic.Create"): the server counts the received
/// frames that match the analyser's filter and reads their time-stamp tag, keeping the packet,
/// byte and frame-size counters, the minimum, average and maximum latency, the jitter and the
/// frames whose tag it cannot use. The client holds only the filter text; the tag settings live
/// on the server (through FrameTagGet(), see TaggedRx). Made by PacketvanePort::
/// RxLatencyBasicAdd() and owned by the port; releasing it destroys it on the server without
/// waiting. Used from the interpreter's threads, one call at a time.
class LatencyBasic : public Latency,
                     public Korvanta::RPC::ClientObject<LatencyBasic>,
                     public proxy::Proxiable<LatencyBasic>
{
public:
    /// Creates the analyser on the port's server. Blocks on the server; throws its remote and
    /// connection errors (nothing is made then).
    explicit LatencyBasic(PacketvanePort& port);
    ~LatencyBasic() override;

    /// Registers "Filter", then starts with an empty filter and zero counters
    /// ("Latency.Basic.SetFilter", "Latency.Basic.ClearCounters"). Blocks on the server; throws
    /// its errors (the port then drops the analyser).
    bool Initialize() override;
    /// Drops the results and the receive tag and destroys the analyser on the server
    /// ("Latency.Basic.Destroy", not waited for, its failure ignored). Does not throw.
    bool Finalize() override;

    /// Applies the filter text ("Latency.Basic.SetFilter"), holds it, then clears the results as
    /// ResultClear() does. Blocks on the server. Throws ReentrantCall when the call or the clear
    /// is refused (before anything is sent or changed), and the server's errors: a refused text
    /// changes nothing; a failing clear leaves the new filter held and the local results emptied.
    void FilterSet(const std::string& filter) override;
    /// The filter text last accepted (empty at first). Does not block; may throw std::bad_alloc.
    std::string FilterGet() const override;

    /// Empties the history and the snapshot held (their objects stay), then sets the server's
    /// counters to zero ("Latency.Basic.ClearCounters"). Blocks on the server; throws its errors
    /// (the local results are emptied already).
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
    /// server; throw its errors. SetTagFormat throws std::logic_error "Invalid tag format" for a
    /// kind other than 0 and 1, sending nothing.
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
