#ifndef KORVANTA_RPC_SERVER_H
#define KORVANTA_RPC_SERVER_H

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ClientSession.h"
#include "GetTypeName.h"
#include "Identity.h"
#include "Pack.h"
#include "RecursiveAttribute.h"
#include "TimerTickListener.h"

namespace Korvanta {
namespace RPC {

/// Completes one request: called once with a future holding the result value or an exception.
using Completion = std::function<void(std::future<RecursiveAttribute>)>;

/// A command handler: the connection's state, the request's argument value and the completion,
/// which the handler calls once, before it returns or later from a task on the server's loop.
using ExecuteFunction = std::function<void(ClientSession&, RecursiveAttribute, Completion)>;

/// The handler of commands that have no entry in the command table: as ExecuteFunction, with
/// the command name first.
using DefaultFunction = std::function<void(const std::string&, ClientSession&, RecursiveAttribute, Completion)>;

/// A request as the server decodes it: the command name and the argument value.
struct TypeErasedCommand {
    std::string name;
    RecursiveAttribute argument;
};

namespace Detail {

/// Selects typed registration for a request without (true) or with (false) arguments.
template <bool IsVoid>
struct ArgumentTypeIsVoid {};

/// Carries a request's result type to typed registration.
template <class Result>
struct ResultTypeTag {};

/// A future that already holds the value. Throws only std::bad_alloc.
std::future<RecursiveAttribute> MakeReadyFuture(RecursiveAttribute value);

/// One request between its hand-over to a handler and its answer (defined by the server).
struct RequestInProgress;

/// The completion a Server hands to its handlers. Called with a future, it answers with what
/// the future holds; value() answers with a value directly, without the future's shared state
/// (whose one-time setter costs a system call per request). Loop thread only.
struct ServerCompletion {
    std::shared_ptr<RequestInProgress> request;

    void operator()(std::future<RecursiveAttribute> result) const;
    void value(RecursiveAttribute result) const;
};

} // namespace Detail

/// Completes a request with `value`: the server's own completion takes the value as it is, any
/// other completion (a wrapper of the caller's) receives a ready future. Throws what the
/// completion throws.
void Complete(const Completion& done, RecursiveAttribute value);

/// The serving side of the RPC protocol: listens on a TCP port, reads framed requests, runs the
/// handler registered for the command name and answers with result code 100 (the value) or 101
/// (a remote error: its type chain and message). A request is always answered while its
/// connection stays open: a failure that the exception mapper does not turn into an
/// RPC::Exception is answered with the chain ["TechnicalError"] and the error's text.
/// Answers "RPC.Server.GetCommands" itself with every registered command name.
///
/// All work runs on the thread inside listen(). The command table, the mapper and the tick
/// listeners have no lock: change them before listen() or from the loop thread (a handler or a
/// task posted with post_task()). post_task(), is_running() and localPort() may be called from
/// any thread.
class Server {
public:
    class Impl;

    /// Creates the event loop and the tick timer and registers "RPC.Server.GetCommands".
    /// Non-blocking; throws only std::bad_alloc.
    Server();
    /// Releases everything; pending handlers are dropped unrun and sessions' cleanup callbacks
    /// are not run. Must not run while listen() does. Never throws.
    ~Server();

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Adds a command. Non-blocking; throws std::logic_error "Command already registered: <name>"
    /// (after an ERROR log line; the first handler stays) or "Invalid ExecuteFunction." for an
    /// empty handler.
    void registerCommandImpl(const std::string& name, ExecuteFunction&& fn);

    /// Removes a command; returns whether it was registered. Non-blocking, never throws.
    bool unregisterCommand(const std::string& name);

    /// Sets the handler of commands without an entry in the table (an empty function restores
    /// the default: such requests are refused with UnknownCommand). Non-blocking; throws only
    /// std::bad_alloc.
    void setDefaultCommand(DefaultFunction fn);

    /// Typed registration of request type Req under its command name (the name the client
    /// sends it under, such as Stream.SetNumberOfFrames); see the overload with a name.
    template <class Req, class F>
    void registerCommand(F fn)
    {
        using Communication::GetTypeName;
        registerCommand<Req>(GetTypeName(Identity<Req>()), std::move(fn));
    }

    /// Typed registration of request type Req under `name`: `fn` takes the members of
    /// Req::argument_type (unpacked from the argument value) and returns Req::result_type,
    /// which is packed as the reply value. Non-blocking; throws as registerCommandImpl.
    template <class Req, class F>
    void registerCommand(const std::string& name, F fn)
    {
        using Arguments = typename Req::argument_type;
        using Result = typename Req::result_type;
        do_register<Req>(name, std::move(fn), Detail::ArgumentTypeIsVoid<std::tuple_size<Arguments>::value == 0>(),
                         Detail::ResultTypeTag<Result>());
    }

    /// Typed registration of a request without arguments: the argument value is ignored.
    template <class Req, class F, class Result>
    void do_register(const std::string& name, F fn, Detail::ArgumentTypeIsVoid<true>, Detail::ResultTypeTag<Result>)
    {
        registerCommandImpl(name, [fn = std::move(fn)](ClientSession&, RecursiveAttribute, Completion done) mutable {
            Complete(done, callAndPack<Result>(fn));
        });
    }

    /// Typed registration of a request with arguments: the argument value is unpacked (strictly)
    /// into Req::argument_type first; a value of another shape fails the request.
    template <class Req, class F, class Result>
    void do_register(const std::string& name, F fn, Detail::ArgumentTypeIsVoid<false>, Detail::ResultTypeTag<Result>)
    {
        registerCommandImpl(name, [fn = std::move(fn)](ClientSession&, RecursiveAttribute argument,
                                                       Completion done) mutable {
            typename Req::argument_type arguments;
            Unpack(argument, arguments);
            Complete(done, callAndPack<Result>([&] { return std::apply(fn, std::move(arguments)); }));
        });
    }

    /// Listens on `port` of every IPv4 address and serves until stop(). Blocks; throws
    /// boost::system::system_error when the port cannot be opened, bound or listened on, and
    /// whatever escapes a tick listener or a posted task (the server is then stopped).
    void listen(unsigned short port);
    /// The same on one local address, such as "127.0.0.1"; port 0 picks a free port (see
    /// localPort()). Also throws boost::system::system_error for an address that is not an
    /// IP address literal.
    void listen(const std::string& address, unsigned short port);

    /// The port the listening socket is bound to while listen() serves, 0 otherwise. Tasks
    /// posted before listen() run once the socket listens. Any thread; never throws.
    unsigned short localPort() const noexcept;

    /// Cleans up every session (their cleanup callbacks run) and stops the event loop, so a
    /// running listen() returns. Loop thread only, or while the loop does not run. Never
    /// throws except what a cleanup callback throws that is no std::exception.
    void stop();

    /// False once the event loop has been stopped. Any thread; never throws.
    bool is_running() const;

    /// The number of open connections. Loop thread only (or while the loop does not run).
    std::size_t getNumberOfSessions() const;

    /// Replaces the exception mapper, which runs on the loop thread inside the handler of a
    /// failed request's exception and is expected to rethrow it as an RPC::Exception; an empty
    /// function removes it (an RPC::Exception then passes unchanged). Throws only std::bad_alloc.
    void setExceptionMapper(const std::function<void()>& mapper);

    /// Queues the task on the event loop and returns at once. Any thread; throws only
    /// std::bad_alloc.
    void post_task(const std::function<void()>& task);

    /// Adds a listener ticked every 100 ms while listen() runs; adding it again changes
    /// nothing. Throws only std::bad_alloc.
    void addGlobalTimerTickListener(TimerTickListener& listener);
    /// Removes a listener; an absent one is no error. Never throws.
    void removeGlobalTimerTickListener(TimerTickListener& listener);

private:
    template <class Result, class F>
    static RecursiveAttribute callAndPack(F&& fn)
    {
        if constexpr (std::is_void<Result>::value) {
            fn();
            return RecursiveAttribute();
        } else {
            return Pack(Result(fn()));
        }
    }

    std::unique_ptr<Impl> impl_;
};

/// Queues the task on the server's event loop (as Server::post_task). Any thread.
void PostTask(Server& server, const std::function<void()>& task);

} // namespace RPC
} // namespace Korvanta

#endif
