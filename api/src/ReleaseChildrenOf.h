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
/// began; it goes with the object's destructor, whose holders are empty by then, so that no wait
/// runs while it is being destroyed. Nothing for a null state. Blocks while the Finalize() calls
/// run; does not throw.
template <class State, class... Holders>
void ReleaseChildrenOf(const std::unique_ptr<State>& state, Holders State::*... holders) noexcept
{
    if (state)
        ReleaseInOrder((*state).*holders...);
}

} // namespace Detail
} // namespace API
