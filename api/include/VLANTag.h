#pragma once

#include <memory>

#include "Layer25Configuration.h"
#include "Proxy.h"

namespace API {

class PacketvanePort;

/// One IEEE 802.1Q tag on a port's layer 2.5: its TPID, VLAN identifier, priority and
/// drop-eligible flag. It has no server object of its own: its requests go on the port's
/// connection, for the port. On a server that stacks tags (one that lists "VLAN.GetCount") the tag
/// is addressed by its index in the port's stack, learnt at creation (or, for a tag whose creation
/// was cut short, at its first request) and fixed then; on an older server the port has a single
/// tag whose TPID the library keeps. The identifier, priority and flag are cached once read or
/// written; the TPID never is. Made by the port's Layer25VlanAdd; used from one thread at a time.
class VLANTag : public Layer25Configuration, public proxy::Proxiable<VLANTag>
{
public:
    class Impl;

    /// Makes the tag for the port; Initialize() adds it on the server. Sends nothing; may throw
    /// std::bad_alloc.
    explicit VLANTag(PacketvanePort& port);
    /// Sends nothing; does not throw.
    ~VLANTag() override;

    /// Registers the attributes "ID", "TPID" (as 0x and at least four lower-case hexadecimal
    /// digits; asked from a stacking server on every read), "Priority" and "DropEligible", then
    /// adds the tag on the server ("VLAN.AddVLANTag") and, on a stacking server, learns its index
    /// ("VLAN.GetCount", the index being the count less one). The tag counts as added once its add
    /// went out: when the installed check ends the wait of either request, the tag is made all the
    /// same and the interruption goes on; its index is learnt at its first request then
    /// ("VLAN.GetCount", less the tags of the port that the server took since). Until the late
    /// reply of an add so cut short is collected, the tag is in doubt: a server that refused it
    /// (its error reply) stacked nothing. Blocks on the server. Throws the remote errors
    /// (PrivateExceptions::MaxVLANCountExceeded for one tag too many) and the connection's; a tag
    /// added before VLAN.GetCount failed stays on the server.
    bool Initialize() override;
    /// Sends nothing (the tag stays on the server until the port goes); the private state goes
    /// with the destructor. Does not throw.
    bool Finalize() override;

    /// Whether the server refused the tag's add, known without waiting: true once the late reply
    /// of an add whose wait was cut short came as an error (the tag is then not the server's, and
    /// its port drops it). Takes a late reply that is there already without a wait: runs no code
    /// of the program's (no wait check). Does not block; does not throw.
    bool AddRefusedNow() const noexcept;

    /// Every operation below first collects the add of a tag whose creation was cut short, waiting
    /// for its late reply: when the server refused it, the operation raises that refusal
    /// (PrivateExceptions::MaxVLANCountExceeded, say) and sends nothing, and so does every later
    /// one. It then learns the index of such a tag ("VLAN.GetCount", see Initialize()) on a
    /// stacking server; the setters keep their value only once their own request went out.
    ///
    /// The TPID: asked on every call from a stacking server ("VLAN.GetProtocolIdByIndex"; a
    /// negative answer raises Korvanta::Communication::InvalidConfig), kept by the library for an
    /// older one (0x8100 at first; no request). Blocks on a stacking server; throws its remote and
    /// connection errors.
    int ProtocolIDGet() const;
    /// Sets the TPID ("VLAN.SetProtocolIdByIndex" on a stacking server; kept locally, unchecked,
    /// on an older one). Blocks and throws as ProtocolIDGet, and throws ReentrantCall when refused
    /// (see AbstractObject; nothing is kept or sent then).
    void ProtocolIDSet(int tpid);

    /// The VLAN identifier, priority and drop-eligible flag: answered from the cache once read or
    /// written, else asked ("VLAN.Get...ByIndex", or "VLAN.Get..." on an older server) and
    /// cached. Block on the server when they ask; throw its remote and connection errors (the
    /// cache stays empty then).
    int IDGet() const;
    int PriorityGet() const;
    bool DropEligibleGet() const;
    /// Send the value unchecked ("VLAN.Set...ByIndex", or "VLAN.Set...") and cache it once the
    /// server accepted it. Block on the server; throw its remote and connection errors (the cache
    /// unchanged then).
    void IDSet(int id);
    void PrioritySet(int priority);
    void DropEligibleSet(bool flag);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
