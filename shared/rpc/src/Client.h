#ifndef KORVANTA_RPC_CLIENT_H
#define KORVANTA_RPC_CLIENT_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Batch.h"
#include "Bound.h"
#include "Expected.h"
#include "Future.h"
#include "GetTypeName.h"
#include "Identity.h"
#include "Pack.h"
#include "PendingReply.h"
#include "RPCException.h"
#include "RecursiveAttribute.h"
#include "RemoteId.h"
#include "Request.h"
#include "ResultCode.h"
#include "UnpackException.h"
#include "WaitInterruption.h"

namespace Korvanta {
namespace RPC {

namespace Detail {

/// The command name of a request type: its own GetTypeName overload when it has one
/// (found with the type), else the rule of Korvanta::Communication::GetTypeName. Made once per
/// type (demangling on every request would cost an allocation and a parse each time) and never
/// destroyed: objects still send while the process exits (the process's root releases its tree
/// after every static made after it is gone), so a name must stay readable to the very end.
/// Non-blocking; throws only std::bad_alloc, on first use.
template <class Req>
const std::string& CommandName()
{
    using Communication::GetTypeName;
    alignas(std::string) static unsigned char storage[sizeof(std::string)];
    static const std::string* const name = new (storage) std::string(GetTypeName(Identity<Req>()));
    return *name;
}

} // namespace Detail

/// The connection to one server. Constructing it connects, starts the connection's own
/// I/O thread and fetches the server's command list; requests are then sent by name with
/// a packed argument tree (sendImpl) or, typed, through the templates below. The sends are
/// protected: the objects mirrored on a server reach them through RequestSender alone, so that
/// no request of theirs passes the installed SendGate unseen. Requests may be issued from any
/// thread and are pipelined. The exception mapper lets the owner turn
/// remote and transport errors into its own exception types. There is no reconnect.
class Client {
public:
    /// The connection to host:port is not usable (broken, stopped or never made).
    /// Message "host:port", chain ["ConnectionError"].
    class ConnectionError : public Exception {
    public:
        /// Non-blocking; throws only std::bad_alloc.
        ConnectionError(const std::string& host, int port) : Exception(host + ":" + std::to_string(port))
        {
            appendType("ConnectionError");
        }
    };

    /// The connection to host:port could not be made in time.
    /// Message "host:port", chain ["ConnectionError", "ConnectionTimeout"].
    class ConnectionTimeout : public ConnectionError {
    public:
        /// Non-blocking; throws only std::bad_alloc.
        ConnectionTimeout(const std::string& host, int port) : ConnectionError(host, port)
        {
            appendType("ConnectionTimeout");
        }
    };

    /// A reply whose result code is neither 100 nor 101.
    /// Message the code in decimal, chain ["BadResultCode"].
    class BadResultCode : public Exception {
    public:
        /// Non-blocking; throws only std::bad_alloc.
        explicit BadResultCode(ResultCode code) : Exception(static_cast<std::int32_t>(code))
        {
            appendType("BadResultCode");
        }
    };

    /// Installs a mapper for the lifetime of this object and puts the previous one back when
    /// destroyed (a failure to put it back ends the process). Use on the thread that issues
    /// requests, around a single send.
    class ScopedExceptionMapper {
    public:
        /// Installs the mapper. Throws only std::bad_alloc.
        ScopedExceptionMapper(const Client& client, std::function<void()> mapper)
            : client_(client), previous_(client.setExceptionMapper(std::move(mapper)))
        {
        }
        ~ScopedExceptionMapper() { client_.setExceptionMapper(std::move(previous_)); }

        ScopedExceptionMapper(const ScopedExceptionMapper&) = delete;
        ScopedExceptionMapper& operator=(const ScopedExceptionMapper&) = delete;

    private:
        const Client& client_;
        std::function<void()> previous_;
    };

    /// The clock of deadlines.
    using Clock = std::chrono::steady_clock;

    /// Bounds the client's blocking waits for replies (sendAndWait and the typed sends built on
    /// it) by a deadline for the lifetime of this object; an earlier deadline already in force
    /// stays in force, and the previous one is put back when this is destroyed. A wait that
    /// reaches the deadline throws Client::ConnectionTimeout (host:port of the connection, not
    /// passed to the mapper); its request stays pending and its reply is dropped when it
    /// arrives. Use on the thread that issues requests, around the sends that must finish in
    /// time.
    class ScopedDeadline {
    public:
        /// Non-blocking; never throws.
        ScopedDeadline(const Client& client, Clock::time_point deadline) noexcept;
        /// Non-blocking; never throws.
        ~ScopedDeadline();

        ScopedDeadline(const ScopedDeadline&) = delete;
        ScopedDeadline& operator=(const ScopedDeadline&) = delete;

    private:
        const Client& client_;
        Clock::rep previous_;
    };

    /// Connects to host:port (timeoutSeconds 0 or less means 10), starts the I/O thread and
    /// fetches the command list, all within the timeout (see connectionDeadline). `waiter` is the
    /// object that waits for the command list (the one that will own the connection; it must
    /// outlive the construction): the installed SendGate sees that wait as a request of the
    /// object's, like every other. Null for a program with no objects. Blocks.
    /// Throws what the gate throws to refuse the wait (before the command list is asked for),
    /// Client::ConnectionTimeout when no connection is made in time or the command list
    /// does not come in time, Client::ConnectionError for an unresolvable host, the error of
    /// the command-list request (MessageClient::ConnectionError when the server closes at once,
    /// a Korvanta::RPC::Exception for a remote error), and WaitInterruption::Interrupted when the
    /// installed check ends the wait for the command list.
    Client(const std::string& host, unsigned short port, int timeoutSeconds, const RequestSender* waiter = nullptr);

    /// Closes the connection (waiting at most 4 s for the I/O thread to do it), fails every
    /// pending request with MessageClient::ConnectionError and joins the I/O thread.
    /// Blocks; never throws.
    ~Client();

    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// When the connection sequence that the constructor began is due: the start of the
    /// construction plus the timeout. The owner bounds the rest of its connection sequence by it
    /// (ScopedDeadline). Non-blocking; never throws.
    Clock::time_point connectionDeadline() const noexcept;

    /// True when the server listed the command. Non-blocking, never throws.
    bool hasCommandImpl(const std::string& command) const noexcept;

    /// Installs a new exception mapper and returns the previous one. Thread-safe, non-blocking;
    /// throws only std::bad_alloc.
    std::function<void()> setExceptionMapper(std::function<void()> mapper) const;
    /// Reinstalls DefaultExceptionMapper. Thread-safe, non-blocking; never throws.
    void setDefaultExceptionMapper() const;

    /// Only inside a catch block: calls the mapper (which may throw its translation), then
    /// rethrows the exception being handled. Never returns; an empty mapper gives
    /// std::bad_function_call.
    [[noreturn]] void rethrow_mapped_exception() const;

    /// Rethrows the exception being handled, unchanged.
    [[noreturn]] static void DefaultExceptionMapper();

    /// Forgets a persistent callback. Returns at once; never throws beyond std::bad_alloc.
    void removePersistentCallback(unsigned id) const;

    /// True when the server listed Req's command (for a batch, "<command>/Batch").
    /// Non-blocking; throws only std::bad_alloc.
    template <class Req>
    bool hasCommand() const
    {
        return hasCommandImpl(Detail::CommandName<Req>());
    }

    /// Decodes reply bytes: LIST [INT32 result code, value]. Code 100 gives the value as R
    /// (nothing for void); code 101 raises the remote error through the mapper; any other code
    /// raises Client::BadResultCode. Every road of a request (blocking, asynchronous, batched)
    /// decodes here. Non-blocking; throws those and, without the mapper, the decoding errors of
    /// a reply that does not decode: std::out_of_range for a list too short (the reply itself, or
    /// an error value without its message), std::bad_cast for a node of the wrong kind, the
    /// std::runtime_error of a map whose key and value counts differ.
    template <class R>
    R deserialize_maybe_result(const std::string& bytes) const
    {
        std::int32_t code = 0;
        const std::optional<RecursiveAttribute> value = DecodeReply(bytes, code);
        switch (code) {
        case RESULT_OK:
            if constexpr (std::is_void<R>::value)
                return;
            else
                return Extract<R>(*value);
        case RESULT_EXCEPTION: {
            // A malformed error value raises its decoding error here, before the mapper.
            Exception error = Extract<Exception>(*value);
            try {
                throw error;
            } catch (...) {
                rethrow_mapped_exception();
            }
        }
        default:
            throw BadResultCode(static_cast<ResultCode>(code));
        }
    }

protected:
    // The sends. An object mirrored on a server sends through RequestSender, which passes every
    // request through the installed SendGate; a program with no object tree (a harness, a
    // benchmark) opens them in a class of its own derived from this one.
    friend class RequestSender;

    /// Sends a request by name; the future holds the reply bytes. Non-blocking.
    /// Failures of the request are stored in the future (UnknownCommand for a command the server
    /// did not list and Client::ConnectionError after the connection broke, both after the
    /// mapper; MessageClient::ConnectionError when it broke while pending; framing errors);
    /// only an error while building or serialising the request tree is thrown.
    std::future<std::string> sendImpl(const std::string& command, const RecursiveAttribute& arguments) const;

    /// Sends a request by name and drops its reply; a command the server did not list is not
    /// sent. Never calls the exception mapper. Non-blocking; never throws.
    void sendForgetting(const std::string& command, const RecursiveAttribute& arguments) const noexcept;

    /// How the late reply of a creation becomes its undo (see Request.h, UndoneBy): from the reply
    /// bytes, the undo's command and its arguments; false for a reply that brings no new
    /// identifier (a remote error, a reply that does not decode). Never throws.
    using UndoMaker = bool (*)(const std::string& reply, const std::string*& command,
                               RecursiveAttribute& arguments) noexcept;

    /// Sends a request by name; the pending reply receives the reply bytes. What sendImpl does,
    /// with a lighter completion than a promise (Future's road). With `undo`, a reply given up by
    /// its reader (PendingReply::abandon: the Future dropped unread) is undone as sendAndWait
    /// says. Non-blocking; fails as sendImpl.
    std::shared_ptr<PendingReply> sendPendingImpl(const std::string& command, const RecursiveAttribute& arguments,
                                                  UndoMaker undo = nullptr) const;

    /// Sends a request by name and waits for the reply bytes on the calling thread: what
    /// sendImpl(command, arguments).get() gives, without the promise. Blocks without a time
    /// limit unless a ScopedDeadline is in force; while a WaitInterruption check is installed it
    /// waits in slices. Throws what sendImpl's future would hold, Client::ConnectionTimeout when
    /// the deadline passes and WaitInterruption::Interrupted when the check ends the wait (in
    /// both cases the reply is dropped when it arrives). The request went out all the same: with
    /// `undo` (a creation), the dropped reply, once it brings the new identifier, is undone: the
    /// undo that `undo` makes of it is sent and forgotten, on whichever thread comes last of the
    /// reply's and the caller's; nothing for an error reply, nor once this client is being
    /// destroyed or its connection has ended. Nothing waits for that reply.
    std::string sendAndWait(const std::string& command, const RecursiveAttribute& arguments,
                            UndoMaker undo = nullptr) const;

    /// Sends a request whose every reply (until removal) goes to the callback, on the I/O
    /// thread; the command list is not consulted and a broken connection is not reported to it.
    /// Blocks until the request is queued (never call it on the I/O thread). Returns the message
    /// identifier. Throws Client::ConnectionError when the connection has stopped,
    /// MessageClient::ConnectionError when the socket is closed, framing errors.
    unsigned sendImplWithPersistentCallback(const std::string& command, const RecursiveAttribute& arguments,
                                            std::function<void(Expected<std::string>)> callback) const;

    /// Sends Req with the arguments and waits for its value. Blocks as sendAndWait (until the
    /// reply, a ScopedDeadline in force or the installed interruption check). Throws as do_send.
    template <class Req, class... Args>
    typename Req::result_type send(Args&&... args) const
    {
        return do_send<Req>(typename Req::argument_type(std::forward<Args>(args)...));
    }

    /// Sends Req with its argument tuple and waits for its value. Blocks as sendAndWait.
    /// Throws what sendAndWait throws, the mapped remote error of a code-101 reply,
    /// Client::BadResultCode, or the decoding errors.
    template <class Req, class R = typename Req::result_type>
    R do_send(const typename Req::argument_type& arguments) const
    {
        return deserialize_maybe_result<R>(sendAndWait(Detail::CommandName<Req>(), Pack(arguments), UndoFor<Req>()));
    }

    /// Sends Req with the arguments; the reply is decoded by Future::get(). Non-blocking;
    /// throws only errors of building or serialising the request.
    template <class Req, class... Args>
    Future<typename Req::result_type> send_async(Args&&... args) const
    {
        return do_send_async<Req>(typename Req::argument_type(std::forward<Args>(args)...));
    }

    /// Sends Req with its argument tuple (a batch under "<command>/Batch"); decoding, and the
    /// mapping of a remote error, happen in Future::get() with the mapper installed then.
    /// Non-blocking; throws only errors of building or serialising the request.
    template <class Req>
    Future<typename Req::result_type> do_send_async(const typename Req::argument_type& arguments) const
    {
        using R = typename Req::result_type;
        return Future<R>(sendPendingImpl(Detail::CommandName<Req>(), Pack(arguments), UndoFor<Req>()),
                         [this](const std::string& bytes) { return deserialize_maybe_result<R>(bytes); });
    }

    /// Sends a batch (one request for all its objects); entry i of the result answers object i.
    /// Non-blocking; throws only errors of building or serialising the request.
    template <class B>
    Future<typename B::result_type> send_bound_async(const B& batch) const
    {
        return do_send_async<B>(batch.columns());
    }

    /// Sends Req and forgets it: the reply is discarded and every error is swallowed. The
    /// installed exception mapper is left alone, so requests that other threads send at the same
    /// time keep their error translation. Non-blocking; never throws.
    template <class Req, class... Args>
    void send_no_return(Args&&... args) const noexcept
    {
        try {
            do_send_no_return<Req>(typename Req::argument_type(std::forward<Args>(args)...));
        } catch (...) {
        }
    }

    /// send_no_return with Req's argument tuple. Non-blocking; never throws.
    template <class Req>
    void do_send_no_return(const typename Req::argument_type& arguments) const noexcept
    {
        try {
            sendForgetting(Detail::CommandName<Req>(), Pack(arguments));
        } catch (...) {
        }
    }

private:
    // The value of reply bytes, LIST [INT32 result code, value], and its code (set). Throws the
    // decoding errors of deserialize_maybe_result.
    static std::optional<RecursiveAttribute> DecodeReply(const std::string& bytes, std::int32_t& code)
    {
        std::optional<RecursiveAttribute> value = DeserializeResult(bytes, code);
        if (!value) {
            std::pair<std::int32_t, RecursiveAttribute> reply;
            Unpack(Deserialize(bytes), reply);
            code = reply.first;
            value = std::move(reply.second);
        }
        return value;
    }

    // The undo of a creating request (one that names it, UndoneBy), null for every other request.
    template <class Req>
    static constexpr UndoMaker UndoFor() noexcept
    {
        if constexpr (std::is_void_v<Communication::UndoOf<Req>>)
            return nullptr;
        else
            return &MakeUndo<Req>;
    }

    template <class Req>
    static bool MakeUndo(const std::string& reply, const std::string*& command, RecursiveAttribute& arguments) noexcept
    {
        using Undo = Communication::UndoOf<Req>;
        try {
            std::int32_t code = 0;
            const std::optional<RecursiveAttribute> value = DecodeReply(reply, code);
            if (code != RESULT_OK)
                return false;
            arguments = Pack(typename Undo::argument_type(Extract<typename Req::result_type>(*value)));
            command = &Detail::CommandName<Undo>();
            return true;
        } catch (...) {
            return false;
        }
    }

    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace RPC
} // namespace Korvanta

#endif
