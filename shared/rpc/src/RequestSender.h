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
/// other request is sent with the given arguments alone. It is the only road from an object to
/// its connection (the client's sends are closed to everyone else), and every form of request
/// passes the installed SendGate on it: a blocking request is admitted and its wait seen, an
/// asynchronous request is admitted and the waits for its reply seen, a fire-and-forget request
/// and an entry of a batch are admitted. A request that the gate refuses sends nothing. Every
/// road decodes the reply the same way (Client::deserialize_maybe_result).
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
    /// reply (throwing as send does), and the gate sees that wait, and Future::wait_until(), as
    /// this object's: the future is waited for while this object lives. Does not block; throws
    /// what the gate throws to refuse the request and errors of building or serialising the
    /// request.
    template <class Req, class... Args>
    Future<typename Req::result_type> send_async(Args&&... args) const
    {
        SendGate::Admit(*this);
        Future<typename Req::result_type> reply =
            getClient().template do_send_async<Req>(arguments<Req>(std::forward<Args>(args)...));
        reply.waiter_ = this;
        return reply;
    }

    /// Sends Req and forgets it (reply discarded) once the installed SendGate admits it; see
    /// Client::send_no_return. Does not block; throws what the gate throws to refuse the request
    /// (nothing is sent then), and swallows every other error.
    template <class Req, class... Args>
    void send_no_return(Args&&... args) const
    {
        SendGate::Admit(*this);
        sendForgetting<Req>(std::forward<Args>(args)...);
    }

    /// send_no_return for the removals an operation makes of what it made itself: the Destroy of
    /// a released object, the removal of a server object whose construction failed, the stop of
    /// a start that failed half-way. The gate sees the request as any other (the operation that
    /// made the object was admitted, so it is admitted too), but a refusal is swallowed like
    /// every other error and sends nothing: cleanups run in destructors and catch blocks. Does
    /// not block; never throws.
    template <class Req, class... Args>
    void send_cleanup(Args&&... args) const noexcept
    {
        try {
            SendGate::Admit(*this);
        } catch (...) {
            return;
        }
        sendForgetting<Req>(std::forward<Args>(args)...);
    }

    /// Appends this object's arguments (its identifier, then args) to a batch of Req, which the
    /// caller sends for all its objects at once (send_batch), once the installed SendGate admits
    /// this object's request. Does not block; throws what the gate throws to refuse it (the
    /// batch is left as it was) and what building the values throws (std::bad_alloc).
    template <class Req, class... Args>
    void append_to(Communication::Batch<Communication::Bound<Req>>& batch, Args&&... args) const
    {
        SendGate::Admit(*this);
        batch.Emplace(getRemoteId(), std::forward<Args>(args)...);
    }

    /// Sends a batch (one request for all its objects, each admitted as it was appended) on this
    /// object's connection, once the installed SendGate admits it as this object's request;
    /// entry i of the result answers object i. The carrier is the object that owns the
    /// connection (a server); the wait for the reply is the objects', which the caller engages
    /// (a batched refresh engages every result it refreshes), not the carrier's. Does not block;
    /// throws what the gate throws to refuse the batch and errors of building or serialising the
    /// request.
    template <class B>
    Future<typename B::result_type> send_batch(const B& batch) const
    {
        SendGate::Admit(*this);
        return getClient().send_bound_async(batch);
    }

protected:
    RequestSender() = default;
    RequestSender(const RequestSender&) = default;
    RequestSender& operator=(const RequestSender&) = default;
    ~RequestSender() override = default;

private:
    template <class Req, class... Args>
    void sendForgetting(Args&&... args) const noexcept
    {
        try {
            getClient().template do_send_no_return<Req>(arguments<Req>(std::forward<Args>(args)...));
        } catch (...) {
        }
    }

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
