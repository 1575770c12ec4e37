#pragma once

#include <memory>
#include <string>

#include "ClientObject.h"
#include "Proxy.h"
#include "Trigger.h"

namespace API {

class TriggerBasicResultHistory;
class TriggerBasicResultSnapshot;
class WirelessEndpoint;

/// A frame counter on a wireless endpoint: during the endpoint's scenario its app counts the
/// frames that arrive from one source address on one UDP source and destination port, for a
/// chosen duration (the whole scenario unless set). The counters come back as a port trigger's
/// do, through a snapshot and a history, each made on first use and owned by the trigger.
///
/// The trigger lives on the hub and sends on the hub's connection, bound to its own identifier.
/// Its settings are held once the hub accepted or reported them; an unset one (empty address,
/// port -1, duration 0) is asked from the hub on each read until a value is known. A port or
/// duration below 1 is refused on this side, in a setter as in a reply, with
/// Korvanta::Communication::InvalidConfig (message: the value), which is not translated. Made and
/// owned by its endpoint (WirelessEndpoint::RxTriggerBasicAdd()). Used from the interpreter's
/// threads, one call at a time.
class TriggerBasicMobile : public Trigger,
                           public Korvanta::RPC::ClientObject<TriggerBasicMobile>,
                           public proxy::Proxiable<TriggerBasicMobile>
{
public:
    /// Creates the trigger on the hub ("Trigger.CreateBasic" with the endpoint's identifier),
    /// with every setting unset. Blocks on the hub; throws its translated and connection errors
    /// (nothing is left behind then).
    explicit TriggerBasicMobile(WirelessEndpoint& endpoint);
    /// Drops what Finalize() did not; sends nothing. Does not throw.
    ~TriggerBasicMobile() override;

    /// Registers "Duration", "Filter.SourceAddress", "Filter.Udp.SourcePort" and
    /// "Filter.Udp.DestinationPort" (each read through its getter, so a description may ask the
    /// hub). Sends nothing. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the snapshot and the history, then sends "Trigger.Destroy" without waiting. Does
    /// not block; does not throw.
    bool Finalize() override;

    /// Does nothing: the filter is given by the address and the two ports. Does not throw.
    void FilterSet(const std::string& filter) override;
    /// " ip src <address> && udp src <port> && udp dst <port>", each part read through its getter
    /// (address, source port, destination port, in this order). Blocks and throws as they do.
    std::string FilterGet() const override;

    /// The source address held; while none is held, asks the hub
    /// ("Trigger.GetFilterSourceAddress") and holds the answer (an empty answer is asked again
    /// next time). Blocks on the hub then; throws its translated and connection errors.
    std::string FilterSourceAddressGet() const;
    /// Sends the address unchecked ("Trigger.SetFilterSourceAddress") and holds it once the hub
    /// accepted it. Blocks on the hub; throws its translated and connection errors (the address
    /// held stays then).
    void FilterSourceAddressSet(const std::string& address);

    /// The UDP source port held; while none is held, asks the hub
    /// ("Trigger.GetFilterSourceUdpPort") and holds the answer. Blocks on the hub then; throws
    /// its translated and connection errors, and InvalidConfig for an answer below 1 (nothing is
    /// held).
    int FilterUdpSourcePortGet() const;
    /// Sends the port ("Trigger.SetFilterSourceUdpPort"; no upper bound) and holds it once the
    /// hub accepted it. Throws InvalidConfig for a port below 1 without blocking or sending;
    /// otherwise blocks on the hub and throws its translated and connection errors (the port held
    /// stays then).
    void FilterUdpSourcePortSet(int port);

    /// The UDP destination port, as FilterUdpSourcePortGet() ("Trigger.GetFilterDestinationUdpPort").
    int FilterUdpDestinationPortGet() const;
    /// As FilterUdpSourcePortSet() ("Trigger.SetFilterDestinationUdpPort").
    void FilterUdpDestinationPortSet(int port);

    /// How long the trigger listens (ns), as FilterUdpSourcePortGet() ("Trigger.GetDuration").
    long long DurationGet() const;
    /// As FilterUdpSourcePortSet() ("Trigger.SetDuration").
    void DurationSet(long long duration);

    /// The snapshot of the counters, owned by the trigger: the first call makes it, which fetches
    /// from the hub (blocking; its errors leave no snapshot, so the next call tries again); later
    /// calls return it without a request.
    TriggerBasicResultSnapshot* ResultGet();
    /// The history of the counters, owned by the trigger; made, and blocking or throwing, as the
    /// snapshot of ResultGet().
    TriggerBasicResultHistory* ResultHistoryGet();
    /// Empties the results held (history first, then snapshot, whose interval duration may make
    /// the history), then sends "Trigger.ClearCounters". Blocks on the hub; throws the errors of
    /// those requests, and what was emptied stays emptied.
    void ResultClear();

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
