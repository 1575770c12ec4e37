#pragma once

#include <memory>
#include <string>

#include "ClientObject.h"
#include "Proxy.h"
#include "Trigger.h"

namespace API {

class PacketvanePort;
class TriggerBasicResultHistory;
class TriggerBasicResultSnapshot;

/// A frame counter on a port: the server counts the received frames that match the trigger's
/// filter (packets, bytes, first and last arrival, smallest and largest frame). The trigger holds
/// the filter the server accepted last (empty at first) and owns its result snapshot and history,
/// each made on first use. Made and owned by its port (PacketvanePort::RxTriggerBasicAdd()).
/// Used from the interpreter's threads, one call at a time.
class TriggerBasic : public Trigger,
                     public Korvanta::RPC::ClientObject<TriggerBasic>,
                     public proxy::Proxiable<TriggerBasic>
{
public:
    /// Creates the trigger on the server ("Trigger.CreateBasic" with the port's identifier).
    /// Blocks on the server; throws its remote and connection errors (nothing is left behind
    /// then).
    explicit TriggerBasic(PacketvanePort& port);
    /// Releases what Finalize() did not, without telling the server. Does not throw.
    ~TriggerBasic() override;

    /// Registers "Filter", then applies the empty filter (see FilterSet()). Blocks on the server;
    /// throws its errors (the port then drops the trigger).
    bool Initialize() override;
    /// Releases the snapshot, then the history, then sends "Trigger.Destroy" without waiting.
    /// Does not throw.
    bool Finalize() override;

    /// Sends the filter ("Trigger.SetFilter"), holds it once the server accepted it, then clears
    /// the results as ResultClear() does. Blocks on the server. Throws ReentrantCall when the call
    /// or the clear is refused (before anything is sent or changed), and the server's remote and
    /// connection errors: a refused filter changes nothing; a failing clear leaves the new filter
    /// held.
    void FilterSet(const std::string& filter) override;
    /// The filter held. Does not block; may throw std::bad_alloc.
    std::string FilterGet() const override;

    /// The cumulative counters, made (and fetched) on the first call and returned unchanged by
    /// later calls, which send nothing (the trigger keeps ownership). Blocks on the server on the
    /// first call; throws the errors of the snapshot's construction, and the next call tries
    /// again.
    TriggerBasicResultSnapshot* ResultGet();
    /// The sampled counters, likewise. Blocks and throws as ResultGet().
    TriggerBasicResultHistory* ResultHistoryGet();
    /// Drops the history's samples and empties the snapshot (when they exist; the snapshot's
    /// interval duration may make the history first), then sends "Trigger.ClearCounters". Blocks
    /// on the server; throws the errors of those requests.
    void ResultClear();

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
