#pragma once

#include <vector>

#include "CapabilityRecords.h"
#include "ChildObject.h"
#include "ChildObjects.h"
#include "Exception.h"
#include "HeldChild.h"
#include "PlaceChild.h"
#include "ReleaseInOrder.h"

namespace API {
namespace Detail {

/// Everything a test port owns, in the order the port holds it: its two result objects, its
/// layers with the layer-2.5 lists between layer 2 and layer 3, the lists of the objects of the
/// other subsystems, and its capabilities. Destroying it releases the members in the reverse of
/// that order, each list from its last child to its first; every release runs the child's
/// Finalize() (errors logged, not passed on) and deletes it.
///
/// Kinds names the class of each member: ResultSnapshot, ResultHistory, Layer2, VLANTag,
/// PPPoEClient, Layer3, HTTPServer, HTTPClient, HTTPMultiClient, HTTPMultiServer, RTPProtocol,
/// RTCPProtocol, TelnetClient, TCPTunnel, Stream, LatencyBasic, LatencyDistribution,
/// OutOfSequence, TriggerBasic, TriggerSizeDistribution, CaptureRawPacket, Capability. A class
/// may be only declared until an operation that builds one of its objects is used.
///
/// The layers move only forward: first the one layer 2, then layer-2.5 entries and the one layer
/// 3, each of which needs the layer 2; neither layer is ever removed or replaced.
template <class Kinds>
class PortChildren
{
public:
    PortChildren() = default;
    PortChildren(const PortChildren&) = delete;
    PortChildren& operator=(const PortChildren&) = delete;

    /// Builds the layer 2 of class L (a Kinds::Layer2) on the port and adopts it, the call using
    /// the port meanwhile (PlaceChild: what runs during the build's waits may set no layer of the
    /// port, and the port's destruction ends the call with objects gone). Blocks while its
    /// constructor and Initialize() do. Throws PrivateExceptions::Layer2AlreadySet when the port
    /// has a layer 2, ReentrantCall (nothing sent then) and what building L throws (the slot stays
    /// empty then).
    template <class L, class Port>
    L* Layer2Set(Port& port)
    {
        if (HeldChild(layer2) != nullptr)
            throw PrivateExceptions::Layer2AlreadySet();
        return PlaceChild(Node(port), layer2, [&port] { return new L(port); });
    }

    /// The layer 2 as class L. Does not block. Throws PrivateExceptions::Layer2NotSet when the
    /// port has none, PrivateExceptions::Layer2EthIINotSet when it is not an L.
    template <class L>
    L* Layer2Get() const
    {
        auto* held = HeldChild(layer2);
        if (held == nullptr)
            throw PrivateExceptions::Layer2NotSet();
        L* layer = dynamic_cast<L*>(held);
        if (layer == nullptr)
            throw PrivateExceptions::Layer2EthIINotSet();
        return layer;
    }

    /// Builds the layer 3 of class L (a Kinds::Layer3) on the port and adopts it, the call using
    /// the port meanwhile (as Layer2Set()). Blocks while its constructor and Initialize() do.
    /// Throws PrivateExceptions::Layer2NotSet without a layer 2, then
    /// PrivateExceptions::Layer3AlreadySet when the port has a layer 3, ReentrantCall (nothing
    /// sent then) and what building L throws (the slot stays empty then).
    template <class L, class Port>
    L* Layer3Set(Port& port)
    {
        RequireLayer2();
        if (HeldChild(layer3) != nullptr)
            throw PrivateExceptions::Layer3AlreadySet();
        return PlaceChild(Node(port), layer3, [&port] { return new L(port); });
    }

    /// The layer 3 as class L, or null when it is of another class. Does not block. Throws
    /// PrivateExceptions::Layer3NotSet when the port has none.
    template <class L>
    L* Layer3Get() const
    {
        auto* held = HeldChild(layer3);
        if (held == nullptr)
            throw PrivateExceptions::Layer3NotSet();
        return dynamic_cast<L*>(held);
    }

    /// Add of a layer-2.5 list (VLAN tags, PPPoE clients): as AddChild, once the port has a
    /// layer 2. Throws PrivateExceptions::Layer2NotSet without one (nothing is built then).
    template <class T, class Port>
    T* Layer25Add(Port& port, ChildObjects<T>& list)
    {
        RequireLayer2();
        return AddChild(port, list);
    }

    /// Add of the port's VLAN tags: as Layer25Add, but a tag whose set-up a wait check cut short
    /// once its add went out is listed all the same (ChildObjects::AddKeepingSetUp): no request
    /// removes a tag, so the library holds the tag the server stacked, until the late reply of
    /// its add tells that the server refused it (DropRefusedTags, here first). Throws as
    /// Layer25Add, and the interruption (the tag listed).
    template <class T, class Port>
    T* Layer25VlanAdd(Port& port, ChildObjects<T>& list)
    {
        RequireLayer2();
        DropRefusedTags(list);
        return list.AddKeepingSetUp(new T(port));
    }

    /// Lets go of the VLAN tags whose add's late reply came as the server's refusal
    /// (ChildObjects::DropRefused, T::AddRefusedNow): the server holds no such tag. Every call on
    /// the port's tag list makes it first. Blocks while their Finalize() runs (it sends nothing);
    /// throws std::bad_alloc.
    template <class T>
    static void DropRefusedTags(ChildObjects<T>& list)
    {
        list.DropRefused([](const T& tag) { return tag.AddRefusedNow(); });
    }

    /// Add of a child list: builds a T on the port (its constructor sends the creating requests)
    /// and appends it once its Initialize() has returned. Blocks while those do. Throws what they
    /// throw; the child is then finalised and deleted (or, failing in its constructor, just gone)
    /// and the list is unchanged.
    template <class T, class Port>
    static T* AddChild(Port& port, ChildObjects<T>& list)
    {
        return list.Add(new T(port));
    }

    /// Get of a child list: the children in order of adding (the list keeps ownership). Does not
    /// block; may throw std::bad_alloc.
    template <class T>
    static std::vector<T*> GetChildren(const ChildObjects<T>& list)
    {
        return list.Get();
    }

    /// Remove of a child list: finalises (sending its removal request, if its kind has one) and
    /// deletes the child if the list holds it; the others keep their order. Nothing for a child
    /// the list does not hold. Blocks while Finalize() runs; throws ReentrantCall when the
    /// release is refused (nothing is removed then).
    template <class T>
    static void RemoveChild(ChildObjects<T>& list, T& child)
    {
        list.Remove(child);
    }

    /// Releases every member as destroying this object would: in the reverse of the order
    /// above, each list from its last child to its first. The owner calls it while its state
    /// still reaches this object, so that what runs during the children's waits (a script's
    /// signal handler) may still add children; those are released the same way, until nothing
    /// is left. Blocks while the Finalize() calls run; does not throw.
    void Release() noexcept
    {
        ReleaseInOrder(capabilities, captures, triggerSizeDistributions, triggerBasics, outOfSequences,
                       latencyDistributions, latencyBasics, streams, tcpTunnels, telnetClients, rtcpProtocols,
                       rtpProtocols, httpMultiServers, httpMultiClients, httpClients, httpServers, layer3,
                       pppoeClients, vlanTags, layer2, resultHistory, resultSnapshot);
    }

    ChildObject<typename Kinds::ResultSnapshot> resultSnapshot;
    ChildObject<typename Kinds::ResultHistory> resultHistory;
    ChildObject<typename Kinds::Layer2> layer2;
    ChildObjects<typename Kinds::VLANTag> vlanTags;
    ChildObjects<typename Kinds::PPPoEClient> pppoeClients;
    ChildObject<typename Kinds::Layer3> layer3;
    ChildObjects<typename Kinds::HTTPServer> httpServers;
    ChildObjects<typename Kinds::HTTPClient> httpClients;
    ChildObjects<typename Kinds::HTTPMultiClient> httpMultiClients;
    ChildObjects<typename Kinds::HTTPMultiServer> httpMultiServers;
    ChildObjects<typename Kinds::RTPProtocol> rtpProtocols;
    ChildObjects<typename Kinds::RTCPProtocol> rtcpProtocols;
    ChildObjects<typename Kinds::TelnetClient> telnetClients;
    ChildObjects<typename Kinds::TCPTunnel> tcpTunnels;
    ChildObjects<typename Kinds::Stream> streams;
    ChildObjects<typename Kinds::LatencyBasic> latencyBasics;
    ChildObjects<typename Kinds::LatencyDistribution> latencyDistributions;
    ChildObjects<typename Kinds::OutOfSequence> outOfSequences;
    ChildObjects<typename Kinds::TriggerBasic> triggerBasics;
    ChildObjects<typename Kinds::TriggerSizeDistribution> triggerSizeDistributions;
    ChildObjects<typename Kinds::CaptureRawPacket> captures;
    Korvanta::Communication::CapabilityList capabilityRecords;
    ChildObjects<typename Kinds::Capability> capabilities;

private:
    void RequireLayer2() const
    {
        if (HeldChild(layer2) == nullptr)
            throw PrivateExceptions::Layer2NotSet();
    }

    /// The port, handed by reference or by pointer.
    static const AbstractObject& Node(const AbstractObject& port) noexcept { return port; }
    static const AbstractObject& Node(const AbstractObject* port) noexcept { return *port; }
};

} // namespace Detail
} // namespace API
