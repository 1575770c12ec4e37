#pragma once

#include "RemoteId.h"
#include "RequestSender.h"

namespace Korvanta::RPC {

/// An object mirrored on a server: the client of that server (not owned; its owner must outlive
/// this object) and the server's identifier of the object (a shared copy). Its requests are sent
/// with the RequestSender members (send<Req>(args...) and the like).
class AbstractClientObject : public virtual RequestSender {
public:
    /// Never blocks, never throws.
    AbstractClientObject(Client& client, const RemoteId& remoteId) noexcept : client_(client), remoteId_(remoteId) {}
    AbstractClientObject(const AbstractClientObject&) = default;
    AbstractClientObject& operator=(const AbstractClientObject&) = delete;
    ~AbstractClientObject() override = default;

    /// Never blocks, never throws.
    Client& getClient() const override { return client_; }
    /// Never blocks, never throws.
    const RemoteId& getRemoteId() const override { return remoteId_; }

private:
    Client& client_;
    RemoteId remoteId_;
};

} // namespace Korvanta::RPC
