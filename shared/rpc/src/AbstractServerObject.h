#ifndef KORVANTA_RPC_ABSTRACTSERVEROBJECT_H
#define KORVANTA_RPC_ABSTRACTSERVEROBJECT_H

#include "RemoteId.h"
#include "ServerObjectInterface.h"

namespace Korvanta {
namespace RPC {

/// A server object that stores its server and its identifier. Construction does not enter it
/// into the registry and destruction does not remove it: that is the owner's business.
class AbstractServerObject : public virtual ServerObjectInterface {
public:
    /// Stores both (the identifier shares the given one's value). Never throws.
    AbstractServerObject(Server& server, const RemoteId& id) noexcept : server_(server), id_(id) {}
    ~AbstractServerObject() override;

    const RemoteId& getRemoteId() const override { return id_; }
    Server& getServer() override { return server_; }
    const Server& getServer() const override { return server_; }

private:
    Server& server_;
    RemoteId id_;
};

} // namespace RPC
} // namespace Korvanta

#endif
