#pragma once

#include "AbstractClientObject.h"
#include "MetaData.h"

namespace API {
namespace Detail {

/// The requests that a helper sends for an object of the tree, on a server object of its own (a
/// frame's field modifier): the request road admits them and sees their waits as that object's.
class DelegateSender : public Korvanta::RPC::AbstractClientObject
{
public:
    /// `node` must outlive this. Does not block; does not throw.
    DelegateSender(const MetaData& node, Korvanta::RPC::Client& client, const Korvanta::RPC::RemoteId& id) noexcept
        : AbstractClientObject(client, id), mNode(node)
    {
    }

    /// The object the requests are sent for. Does not block; does not throw.
    const MetaData& Node() const noexcept { return mNode; }

private:
    const MetaData& mNode;
};

} // namespace Detail
} // namespace API
