#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class InterfaceMonitorResultHistory;
class InterfaceMonitorResultSnapshot;
class PacketvaneInterface;

/// An interface monitor on a traffic server: counts the frames one port-hosting slot receives
/// and transmits, per direction switched on or off and narrowed by a BPF filter of its own, in
/// sampling intervals of which the server keeps a bounded buffer. Made and owned by its slot.
/// Its setters, Start(), Stop() and ResultClear() send without waiting and keep what they sent
/// whatever the server answers; the filters and switches are never read from the server, the two
/// sampling settings are asked once and then cached. Owns at most one snapshot and one history,
/// each made on first request. The server-side monitor is never destroyed by the library. Used
/// from the interpreter's threads, one call at a time.
class InterfaceMonitor : public AbstractObject,
                         public Korvanta::RPC::ClientObject<InterfaceMonitor>,
                         public proxy::Proxiable<InterfaceMonitor>
{
public:
    /// Makes the monitor on the server ("InterfaceMonitor.Create" with the slot's identifier).
    /// Blocks on the server. Throws UnsupportedFeature (info "InterfaceMonitor") without sending
    /// anything when the server does not list the command, and the remote and connection errors of
    /// the request.
    explicit InterfaceMonitor(PacketvaneInterface& slot);
    ~InterfaceMonitor() override;

    /// Registers "Rx.Filter", "Tx.Filter", "Rx.Enabled", "Tx.Enabled", "Sampling.Interval" and
    /// "Sampling.BufferLength" (the last two ask the server when nothing is cached). Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the history and the snapshot; sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// Empties the local snapshot and history, then sends "InterfaceMonitor.Start". Does not block;
    /// throws ReentrantCall when refused (nothing changes then).
    void Start();
    /// Sends "InterfaceMonitor.Stop". Does not block; throws ReentrantCall when refused (nothing
    /// is sent then).
    void Stop();

    /// Send the BPF filter of both directions ("InterfaceMonitor.SetFilter"), of received
    /// ("InterfaceMonitor.SetRxFilter") or of transmitted traffic ("InterfaceMonitor.SetTxFilter")
    /// and keep it for that direction. Do not block; throw ReentrantCall when refused (nothing is
    /// sent or kept then), std::bad_alloc.
    void FilterSet(const std::string& bpf);
    void RxFilterSet(const std::string& bpf);
    void TxFilterSet(const std::string& bpf);
    /// The filter last set for the direction ("" before any). Do not block; may throw
    /// std::bad_alloc.
    std::string RxFilterGet() const;
    std::string TxFilterGet() const;

    /// Send whether a direction is counted ("InterfaceMonitor.SetRxEnabled",
    /// "InterfaceMonitor.SetTxEnabled") and keep it. Do not block; throw ReentrantCall when refused
    /// (nothing is sent or kept then).
    void RxEnabledSet(bool enabled);
    void TxEnabledSet(bool enabled);
    /// The switch last set for the direction (true before any). Do not block; do not throw.
    bool RxEnabledGet() const;
    bool TxEnabledGet() const;

    /// Sends the sampling interval (ns; "InterfaceMonitor.SetIntervalDuration") and keeps it; the
    /// monitor's history answers and sets the same kept value. Does not block; throws
    /// ReentrantCall when refused (nothing changes then).
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    /// The kept sampling interval (ns), else asked ("InterfaceMonitor.GetIntervalDuration") and
    /// kept. Blocks while it asks; throws the server's remote and connection errors and
    /// UnsupportedFeature for a server that does not list the request (nothing is kept then).
    int64_t SamplingIntervalDurationGet() const;
    /// The same for the number of samples the server keeps ("InterfaceMonitor.SetIntervalBufferLength",
    /// "InterfaceMonitor.GetIntervalBufferLength").
    void SamplingBufferLengthSet(int64_t length);
    int64_t SamplingBufferLengthGet() const;

    /// The monitor's snapshot (history), made and fetched once on the first call; the monitor
    /// keeps ownership. Block on the server on the first call; throw its remote and connection
    /// errors (nothing is kept then, and the next call tries again).
    InterfaceMonitorResultSnapshot* ResultGet();
    InterfaceMonitorResultHistory* ResultHistoryGet();
    /// Empties the local history and snapshot, then sends "InterfaceMonitor.ClearCounters". Does
    /// not block; throws ReentrantCall when refused (nothing changes then).
    void ResultClear();

    /// The slot the monitor was made on. Does not block; does not throw.
    PacketvaneInterface* GetPacketvaneInterface();

private:
    class Impl;
    Impl& impl() const;

    PacketvaneInterface& mSlot;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
