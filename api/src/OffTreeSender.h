#pragma once

#include "AbstractClientObject.h"

namespace API {
namespace Detail {

/// The requests of no object of the tree: those of the library's own threads (a dump's download,
/// a tunnel's pump), which are no call of the script's, the cleanups of the server objects such a
/// thread made (a TCP mapping's connections, whichever call ends them: that call was admitted
/// itself, and a refused cleanup would leave the object on the server), and of harnesses that
/// talk to a server without the tree. The request road lets them through without admission and
/// records no wait of theirs: a script's wait on the object they work for must not refuse them,
/// and they run no handler. Any other sender that is not an object of the tree is a fault, which
/// the road reports (see Engagement).
class OffTreeSender : public Korvanta::RPC::AbstractClientObject
{
public:
    /// Does not block; does not throw.
    OffTreeSender(Korvanta::RPC::Client& client, const Korvanta::RPC::RemoteId& id) noexcept
        : AbstractClientObject(client, id)
    {
    }
};

} // namespace Detail
} // namespace API
