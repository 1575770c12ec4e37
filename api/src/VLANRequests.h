#pragma once

// The requests of a traffic server's VLAN service. Every one applies to a port: a stacking server
// (one that lists VLAN.GetCount) addresses a tag by its index in the port's stack, an older one
// knows a single tag per port.

#include "RangedValue.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace VLAN {

/// Adds a tag to the port.
struct AddVLANTag : ObjectRequest<void()> {};
/// The number of tags of the port.
struct GetCount : ObjectRequest<int()> {};
/// The TPID of the tag at an index; a negative answer is refused.
struct GetProtocolIdByIndex : ObjectRequest<RangedValue<int, 0, 2147483647>(int)> {};
struct SetProtocolIdByIndex : ObjectRequest<void(int, int)> {};
/// The VLAN identifier of the tag at an index.
struct GetIdByIndex : ObjectRequest<int(int)> {};
struct SetIdByIndex : ObjectRequest<void(int, int)> {};
/// The priority of the tag at an index.
struct GetPriorityByIndex : ObjectRequest<int(int)> {};
struct SetPriorityByIndex : ObjectRequest<void(int, int)> {};
/// The drop-eligible flag of the tag at an index.
struct GetDropEligibleByIndex : ObjectRequest<bool(int)> {};
struct SetDropEligibleByIndex : ObjectRequest<void(int, bool)> {};
/// The VLAN identifier of the port's single tag.
struct GetId : ObjectRequest<int()> {};
struct SetId : ObjectRequest<void(int)> {};
/// The priority of the port's single tag.
struct GetPriority : ObjectRequest<int()> {};
struct SetPriority : ObjectRequest<void(int)> {};
/// The drop-eligible flag of the port's single tag.
struct GetDropEligible : ObjectRequest<bool()> {};
struct SetDropEligible : ObjectRequest<void(bool)> {};

} // namespace VLAN
} // namespace Communication
} // namespace Korvanta
