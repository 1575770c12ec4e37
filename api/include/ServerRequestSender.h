#pragma once

#include "RequestSender.h"

namespace API {

/// The request road of an object that speaks for a whole server rather than for one object on it
/// (a server, a hub, their service information): the requests that name no object, sent on the
/// server's connection as this object's own, so that the request road admits them and sees their
/// waits like those of any object. The deriving class gives the connection (getClient()).
class ServerRequestSender : public virtual Korvanta::RPC::RequestSender
{
public:
    /// The empty identifier: such an object sends no request that names an object. Does not
    /// block; does not throw.
    const Korvanta::RPC::RemoteId& getRemoteId() const override;

protected:
    ServerRequestSender() = default;
    ~ServerRequestSender() override = default;
};

} // namespace API
