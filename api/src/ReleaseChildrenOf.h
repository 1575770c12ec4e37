#pragma once

#include <memory>

#include "ReleaseInOrder.h"

namespace API {
namespace Detail {

/// The release a teardown makes of the children that an object's state holds: the holders named
/// (members of the state: ChildObject slots, ChildObjects lists, maps of slots) are emptied in the
/// order given, as ReleaseInOrder does, and the state itself is kept. A teardown drops what its object's
/// methods read only after its last wait: the state stays whole through the children's
/// teardowns, the object's own requests and its base's, so that a getter called meanwhile (from
/// a script's signal handler, or another thread) answers what the object held when the teardown
/// began, but for the children released so far (each leaves its holder as its release begins);
/// it goes with the object's destructor, whose holders are empty by then, so that no wait runs
/// while it is being destroyed (a child discarded with the objects above it, see ChildObject, is
/// not finalised: its destructor releases its children, which are discarded too). Nothing for a
/// null state. Blocks while the Finalize() calls run; does not throw.
///
/// Every object that holds children releases them so in its Finalize() (ReleaseInOrder for
/// holders that are the object's own members), but for the samples of a counter history
/// (PacketvanePortResultData, TransmitResultData, TCPResultData, HTTPResultData,
/// HTTPMultiResultData, LatencyBasicResultData, LatencyDistributionResultData,
/// OutOfSequenceResultData, InterfaceMonitorResultData, NetworkInfoMonitorResultData), which go
/// with the history's Clear() (which some histories' Finalize() calls) or its destructor, and the
/// counter sets of a port's snapshot and of its samples (PortCounterSets), which go with their
/// owner's destructor: none of them sends a request or waits as it goes, so that nothing runs
/// while their owner is being destroyed. Those samples, and a capture's snapshot
/// (CaptureResultSnapshot), leave their parent's list of children as they are built (the walks of
/// the tree, such as a refresh, do not reach them), but stay known to the parent
/// (MetaData::UnregisterChild): a dying parent cuts their links as it cuts those of the children
/// it lists.
template <class State, class... Holders>
void ReleaseChildrenOf(const std::unique_ptr<State>& state, Holders State::*... holders) noexcept
{
    if (state)
        ReleaseInOrder((*state).*holders...);
}

} // namespace Detail
} // namespace API
