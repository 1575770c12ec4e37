#pragma once

#include <memory>
#include <string>

#include "ClientObject.h"
#include "Proxy.h"
#include "Trigger.h"

namespace API {

class PacketvanePort;
class TriggerSizeDistributionResultSnapshot;

/// A frame-size distribution on a port: the server counts the received frames that match the
/// filter, in total and per frame size, and those below and above its size range. It holds the
/// filter the server accepted last (empty at first) and owns its result snapshot, made on first
/// use; it has no history. Made and owned by its port
/// (PacketvanePort::RxTriggerSizeDistributionAdd()). Used from the interpreter's threads, one
/// call at a time.
class TriggerSizeDistribution : public Trigger,
                                public Korvanta::RPC::ClientObject<TriggerSizeDistribution>,
                                public proxy::Proxiable<TriggerSizeDistribution>
{
public:
    /// Creates the distribution on the server ("SizeDistribution.Create" with the port's
    /// identifier). Blocks on the server; throws its remote and connection errors (nothing is
    /// left behind then).
    explicit TriggerSizeDistribution(PacketvanePort& port);
    /// Releases what Finalize() did not, without telling the server. Does not throw.
    ~TriggerSizeDistribution() override;

    /// Applies the empty filter (see FilterSet()). Blocks on the server; throws its errors (the
    /// port then drops the distribution).
    bool Initialize() override;
    /// Releases the snapshot, then sends "SizeDistribution.Destroy" without waiting. Does not
    /// throw.
    bool Finalize() override;

    /// Sends the filter ("SizeDistribution.SetFilter") and holds it once the server accepted it;
    /// the snapshot keeps its values until its next refresh. Blocks on the server; throws its
    /// remote and connection errors (the filter held stays then).
    void FilterSet(const std::string& filter) override;
    /// The filter held. Does not block; may throw std::bad_alloc.
    std::string FilterGet() const override;

    /// The counters, made (and fetched) on the first call and returned unchanged by later calls,
    /// which send nothing (the distribution keeps ownership). Blocks on the server on the first
    /// call; throws the errors of the snapshot's construction, and the next call tries again.
    TriggerSizeDistributionResultSnapshot* ResultGet();
    /// Sends "SizeDistribution.ClearCounters", then empties the snapshot if there is one: once the
    /// request went out, also when the call is cut short in its wait (Ctrl-C or a handler's
    /// exception). Blocks on the server; throws its remote and connection errors (the snapshot
    /// stays then).
    void ResultClear();

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
