#pragma once

#include <utility>

#include "Batch.h"
#include "Bound.h"
#include "Client.h"
#include "ClientGetter.h"
#include "Future.h"
#include "RemoteId.h"
#include "RemoteIdGetter.h"
#include "Request.h"
#include "SendGate.h"

namespace Korvanta::RPC {

/// Sends requests on behalf of an object mirrored on a server, through the object's own client:
/// a request declared with ObjectRequest gets the object's identifier as its first argument, any
/// other request is sent with the given arguments alone. Every road (blocking, asynchronous,
/// batched, fire-and-forget) decodes the reply the same way (Client::deserialize_maybe_result).
class RequestSender : public virtual ClientGetter, public virtual RemoteIdGetter {
public:
    /// Sends Req and waits for its value; the installed SendGate sees the wait. Blocks as
    /// Client::sendAndWait (until the reply, a Client::ScopedDeadline in force or the installed
    /// interruption check). Throws what the gate throws to refuse the request (nothing is sent
    /// then) and what Client::do_send throws: the connection's errors, the mapped remote error,
    /// Client::BadResultCode and the decoding errors of a malformed reply.
    template <class Req, class... Args>
    typename Req::result_type send(Args&&... args) const
    {
        const SendGate::Wait wait(*this);
        return getClient().template do_send<Req>(arguments<Req>(std::forward<Args>(args)...));
    }

    /// Sends Req once the installed SendGate admits it; Future::get() waits for and decodes the
    /// reply (throwing as send does). Does not block; throws what the gate throws to refuse the
    /// request and errors of building or serialising the request.
    template <class Req, class... Args>
    Future<typename Req::result_type> send_async(Args&&... args) const
    {
        SendGate::Admit(*this);
        return getClient().template do_send_async<Req>(arguments<Req>(std::forward<Args>(args)...));
    }

    /// Sends Req and forgets it (reply discarded, every error swallowed); see
    /// Client::send_no_return. Does not block; never throws.
    template <class Req, class... Args>
    void send_no_return(Args&&... args) const noexcept
    {
        try {
            getClient().template do_send_no_return<Req>(arguments<Req>(std::forward<Args>(args)...));
        } catch (...) {
        }
    }

    /// Appends this object's arguments (its identifier, then args) to a batch of Req, which the
    /// caller sends for all its objects at once (Client::send_bound_async). Does not block;
    /// throws what building the values throws (std::bad_alloc).
    template <class Req, class... Args>
    void append_to(Communication::Batch<Communication::Bound<Req>>& batch, Args&&... args) const
    {
        batch.Emplace(getRemoteId(), std::forward<Args>(args)...);
    }

protected:
    RequestSender() = default;
    RequestSender(const RequestSender&) = default;
    RequestSender& operator=(const RequestSender&) = default;
    ~RequestSender() override = default;

private:
    template <class Req, class... Args>
    typename Req::argument_type arguments(Args&&... args) const
    {
        if constexpr (Communication::IsObjectRequest<Req>)
            return typename Req::argument_type(getRemoteId(), std::forward<Args>(args)...);
        else
            return typename Req::argument_type(std::forward<Args>(args)...);
    }
};

} // namespace Korvanta::RPC
