#ifndef PV_FAKE_REMEMBEREDVALUES_H
#define PV_FAKE_REMEMBEREDVALUES_H

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "RecursiveAttribute.h"

namespace pvfake {

/// What the fake server's set requests sent, per object, for the remembering mode (REMEMBER on):
/// a get request of the same object is answered with the value its paired set sent last, in the
/// shape of the get's own default reply.
///
/// Pairs, by the command's last part (X is the part before it, which both share):
///   X.SetY  / X.YSet          <->  X.GetY, X.YGet, X.IsY
///   X.EnableY [id, v]         <->  X.GetY, X.IsYEnabled (v; without v, INT32 1)
///   X.DisableY [id]           <->  the same (INT32 0)
///   X.Set...IntervalBufferLength  <->  X.Get...BufferLength as well
///   X.SetDefaultY, X.SetAutomaticY [id]   forget Y: its get answers its default again
/// The object is the set's arguments but the last (the get's arguments): [id] mostly, [id, index]
/// for X.SetYByIndex [id, index, value]. A set of several values [id, a, b] is also kept for
/// [id] as the list L[a, b], which a get of [id] answers (X.SetRange [id, lo, hi] <-> X.GetRange).
///
/// A get answers a remembered value only in the shape of its default reply (the same kinds,
/// a list of the same length; a scalar array of any length), or a list of one-element arrays
/// of one kind as the array of them when the default is such an array of that length
/// (L[I32[a],I32[b]] as I32[a,b]); anything else answers as without the mode. A get without a
/// fixed reply (one of the object store) answers the value as it was sent. A creation forgets what was remembered for the identifier it hands out,
/// a destruction for the identifier it names last.
///
/// A port's stack of VLAN tags is counted: VLAN.GetCount [port] answers how many VLAN.AddVLANTag
/// [port] were taken since the port was made (no request removes a tag), so that each tag's
/// index, and so its values by index, is its own.
///
/// Gets that no set pairs with keep their fixed replies: values other requests imply (a latency
/// tracker's GetBucketWidth and GetBucketCount after SetRange, PPP.IPv4CP.GetLocalIPAddress after
/// SetLocalIPAddressPeerProvided), statuses,
/// counters and results; so do the objects whose canned creations hand out one identifier to all
/// (every port's IPv4.AddIPv4Protocol 9000): each such creation forgets what the others were set.
class RememberedValues {
public:
    /// Remembers (or forgets) what the request sets, when it is a set of the pairs above.
    /// Throws only std::bad_alloc.
    void request(const std::string& command, const Korvanta::RPC::RecursiveAttribute& argument);

    /// The remembered value that answers a get request, in the shape of `fallback` (the reply
    /// the request has without the mode; none: any shape); nothing when none fits.
    std::optional<Korvanta::RPC::RecursiveAttribute> answer(const std::string& command,
                                                            const Korvanta::RPC::RecursiveAttribute& argument,
                                                            const Korvanta::RPC::RecursiveAttribute* fallback) const;

    /// Forgets what the reply of a creation hands out, or what a destruction names. Throws only
    /// std::bad_alloc.
    void replied(const std::string& command, const Korvanta::RPC::RecursiveAttribute& argument,
                 const Korvanta::RPC::RecursiveAttribute& reply);

    /// Forgets everything.
    void clear()
    {
        values_.clear();
        tagCounts_.clear();
    }

private:
    /// (X and Y, the object's arguments as value texts) -> the value.
    using Key = std::pair<std::string, std::vector<std::string>>;

    void forget(const std::string& identifier);

    std::map<Key, Korvanta::RPC::RecursiveAttribute> values_;
    /// The port (its identifier as a value text) -> the VLAN tags stacked on it.
    std::map<std::string, int> tagCounts_;
};

} // namespace pvfake

#endif
