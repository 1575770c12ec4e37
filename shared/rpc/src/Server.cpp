/*
 * Serves named commands to remote sessions on one boost::asio loop. The Impl decodes each payload
 * into a name and an argument, picks the registered handler or the default function, and gives it
 * a completion through which the result comes back. Completion and error path share one request
 * state, whose answered flag limits a request to one successful reply. Session notifications
 * maintain the map of client objects that requests are looked up in, so a session must be
 * announced before its commands can run. A timer on the same loop ticks the clients and the global
 * listeners.
 */
#include "Server.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/system_error.hpp>

#include "AbstractMessageSession.h"
#include "GetCommands.h"
#include "Logger.h"
#include "MessageServer.h"
#include "RPCException.h"
#include "ResultCode.h"
#include "UnknownCommand.h"

namespace Korvanta {
namespace RPC {

namespace {

// 100000 us is 100 ms, so there are at most about ten ticks a second.
constexpr std::chrono::microseconds tickPeriod(100000);

using MessageProtocol::AbstractMessageSession;

/// The reply LIST [INT32 code, value] as payload bytes.
std::string SerializeReply(ResultCode code, const RecursiveAttribute& value)
{
    return SerializeResult(static_cast<int>(code), value);
}

/// A remote error as it travels: LIST [STRING type chain, STRING message].
RecursiveAttribute PackError(const Exception& error)
{
    return Pack(std::make_tuple(error.typeChain(), error.message()));
}

// The type chain holds just this one name, so the client learns the text but not the C++ type of
// the original exception.
Exception TechnicalError(const std::string& text)
{
    return Exception::FromRemote({"TechnicalError"}, text);
}

long long NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// The name and argument of a request payload: LIST [STRING name, argument, ...].
TypeErasedCommand DecodeRequest(const std::string& payload)
{
    std::string name;
    // The direct decoder is tried first; when it yields nothing, the payload is parsed again as a
    // general tree.
    if (std::optional<RecursiveAttribute> argument = DeserializeCall(payload, name))
        return TypeErasedCommand{std::move(name), std::move(*argument)};
    RecursiveAttribute request = Deserialize(payload);
    const std::vector<RecursiveAttribute>& elements = request.elements<RecursiveAttribute>();
    // With fewer than two elements, at() throws std::out_of_range, which handleRequest turns into
    // an error reply. Elements after the second are ignored.
    Unpack(elements.at(0), name);
    return TypeErasedCommand{std::move(name), elements.at(1)};
}

} // namespace

namespace Detail {

std::future<RecursiveAttribute> MakeReadyFuture(RecursiveAttribute value)
{
    std::promise<RecursiveAttribute> promise;
    promise.set_value(std::move(value));
    return promise.get_future();
}

} // namespace Detail

void Complete(const Completion& done, RecursiveAttribute value)
{
    // target() is null unless the function holds exactly a ServerCompletion. If it does, the value
    // goes straight to the request without a promise and future; any other callable gets a ready
    // future.
    if (const auto* own = done.target<Detail::ServerCompletion>())
        own->value(std::move(value));
    else
        done(Detail::MakeReadyFuture(std::move(value)));
}

namespace Detail {

/// State shared by one request's completion and its error path.
struct RequestInProgress {
    // Not owned: a completion that a handler keeps for later must be called while the Impl still
    // exists.
    Server::Impl* server = nullptr;
    std::string name;
    long long start = 0;
    std::function<void(std::string)> reply;
    // Shared, so the client object outlives its entry in the session map for as long as a
    // completion still refers to this request.
    std::shared_ptr<ClientSession> client;
    // Tested by complete, answer and replyError, so a second completion, or an exception after a
    // reply, has no effect.
    bool answered = false;
};

} // namespace Detail

class Server::Impl : public MessageProtocol::AbstractMessageSession::MessageHandler {
public:
    explicit Impl(Server& owner) : server(owner), tickTimer(loop) { startTimer(); }

    ~Impl() override
    {
        // Handlers still queued on the loop may refer to the listener: drop them unrun
        // before anything else goes.
        loop.stop();
    }

    void handleRequest(AbstractMessageSession& session, const std::string& payload,
                       std::function<void(std::string)> reply) override;
    void notifySessionClosed(AbstractMessageSession& session) override;
    void notifySessionCreated(AbstractMessageSession& session) override;

    void registerCommand(const std::string& name, ExecuteFunction&& fn);
    void listen(const boost::asio::ip::tcp::endpoint& endpoint);
    void stop();

    using Request = Detail::RequestInProgress;

    void complete(Request& request, std::future<RecursiveAttribute> result);
    void answer(Request& request, RecursiveAttribute value);
    void replyError(Request& request, std::exception_ptr error);
    std::string errorReply(std::exception_ptr error) const;
    void startTimer();
    void onTick(const boost::system::error_code& ec);

    Server& server;
    // Declared before the timer and the listener, which are built on it: members are destroyed in
    // reverse order, so the loop outlives both.
    boost::asio::io_context loop;
    boost::asio::steady_timer tickTimer;
    std::unique_ptr<MessageProtocol::MessageServer> listener;
    std::map<std::string, ExecuteFunction> commands;
    DefaultFunction defaultCommand;
    std::map<AbstractMessageSession*, std::shared_ptr<ClientSession>> sessions;
    std::function<void()> mapper;
    std::unordered_set<TimerTickListener*> tickListeners;
    std::atomic<unsigned short> port{0};
};

void Server::Impl::registerCommand(const std::string& name, ExecuteFunction&& fn)
{
    KORVANTA_LOG(Logging::TRACE) << "Register RPC Command: " << name;
    // Checked explicitly because emplace would silently keep the existing handler for a name
    // already in use.
    if (commands.count(name) != 0) {
        KORVANTA_LOG(Logging::ERROR) << "RPC Command already registered: " << name;
        throw std::logic_error("Command already registered: " + name);
    }
    // An empty function is refused at registration; otherwise it would fail at the first request
    // with std::bad_function_call.
    if (!fn)
        throw std::logic_error("Invalid ExecuteFunction.");
    commands.emplace(name, std::move(fn));
}

void Server::Impl::handleRequest(AbstractMessageSession& session, const std::string& payload,
                                 std::function<void(std::string)> reply)
{
    auto request = std::make_shared<Request>();
    request->server = this;
    request->reply = std::move(reply);
    auto entry = sessions.find(&session);
    if (entry != sessions.end())
        request->client = entry->second;
    std::optional<TypeErasedCommand> command;  // no default tree to build and throw away
    // Points into the map. Entries of a std::map stay in place while other names are added or
    // removed.
    const ExecuteFunction* handler = nullptr;
    try {
        command.emplace(DecodeRequest(payload));
        request->name = command->name;
        auto found = commands.find(command->name);
        if (found != commands.end())
            handler = &found->second;
        else if (!defaultCommand)
            throw UnknownCommand(command->name);
    } catch (...) {
        replyError(*request, std::current_exception());
        return;
    }

    // A session without an entry gets no reply, and its receiving side is shut down. This test
    // follows decoding, so a malformed payload or an unknown name is still answered with an error.
    if (!request->client) {
        session.shutdown(boost::asio::socket_base::shutdown_receive);
        return;
    }
    ClientSession& client = *request->client;
    client.setRequestId(session.currentRequestId());
    request->start = NowMicroseconds();

    Completion completion = Detail::ServerCompletion{request};
    try {
        if (handler)
            (*handler)(client, std::move(command->argument), std::move(completion));
        else
            defaultCommand(command->name, client, std::move(command->argument), std::move(completion));
    } catch (...) {
        // A handler that answered and then threw has answered: the request gets one reply.
        replyError(*request, std::current_exception());
    }
}

void Server::Impl::complete(Request& request, std::future<RecursiveAttribute> result)
{
    if (request.answered)
        return;
    std::optional<RecursiveAttribute> value;
    try {
        // get() rethrows an exception stored in the future, and blocks while the future is not
        // ready.
        value.emplace(result.get());
    } catch (...) {
        KORVANTA_LOG(Logging::INFO) << "RPC: " << request.name << " " << (NowMicroseconds() - request.start) << " us";
        replyError(request, std::current_exception());
        return;
    }
    answer(request, std::move(*value));
}

void Server::Impl::answer(Request& request, RecursiveAttribute value)
{
    if (request.answered)
        return;
    KORVANTA_LOG(Logging::INFO) << "RPC: " << request.name << " " << (NowMicroseconds() - request.start) << " us";
    try {
        std::string bytes = SerializeReply(RESULT_OK, std::move(value));
        // Marked before the call, so that a completion invoked again from within reply is ignored.
        // If reply throws, the mark is taken back below, as replyError would otherwise return
        // without sending anything.
        request.answered = true;
        request.reply(std::move(bytes));
    } catch (...) {
        request.answered = false;
        replyError(request, std::current_exception());
    }
}

void Detail::ServerCompletion::operator()(std::future<RecursiveAttribute> result) const
{
    request->server->complete(*request, std::move(result));
}

void Detail::ServerCompletion::value(RecursiveAttribute result) const
{
    request->server->answer(*request, std::move(result));
}

void Server::Impl::replyError(Request& request, std::exception_ptr error)
{
    if (request.answered)
        return;
    // Unlike in answer, this mark stays when sending fails, because closing the connection is then
    // the last step.
    request.answered = true;
    try {
        request.reply(errorReply(error));
        return;
    } catch (...) {
    }
    // Not even the error could be sent: end the connection rather than leave its client
    // waiting for a reply that never comes.
    if (request.client)
        request.client->close();
}

std::string Server::Impl::errorReply(std::exception_ptr error) const
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (...) {
            // The mapper runs while the exception is being handled, so it can rethrow it with a
            // bare throw and raise an Exception in its place. If it returns normally, the original
            // goes on to the handlers below.
            if (mapper)
                mapper();
            throw;
        }
    } catch (const Exception& e) {
        return SerializeReply(RESULT_EXCEPTION, PackError(e));
    } catch (const std::exception& e) {
        // For example, a std::out_of_range with the text "x" travels as code 101 with the type
        // name TechnicalError and the message "x".
        return SerializeReply(RESULT_EXCEPTION, PackError(TechnicalError(e.what())));
    } catch (...) {
        return SerializeReply(RESULT_EXCEPTION, PackError(TechnicalError("Unknown error")));
    }
}

void Server::Impl::notifySessionCreated(AbstractMessageSession& session)
{
    if (sessions.count(&session) != 0)
        return;
    AbstractMessageSession* key = &session;
    auto closer = [this, key](ClientSession& self) {
        // The client object can outlive the session, and a later session may have the same
        // address. The session is therefore touched only if the map still pairs this address with
        // this client.
        auto entry = sessions.find(key);
        if (entry != sessions.end() && entry->second.get() == &self)
            key->shutdown(boost::asio::socket_base::shutdown_both);
    };
    sessions.emplace(key, std::make_shared<ClientSession>(session.id(), closer));
}

void Server::Impl::notifySessionClosed(AbstractMessageSession& session)
{
    auto entry = sessions.find(&session);
    if (entry == sessions.end())
        return;
    // The entry goes before cleanup runs, so a close requested during cleanup finds no entry and
    // leaves the ending session alone.
    std::shared_ptr<ClientSession> client = std::move(entry->second);
    sessions.erase(entry);
    if (client)
        client->cleanup();
}

void Server::Impl::startTimer()
{
    tickTimer.expires_after(tickPeriod);
    tickTimer.async_wait([this](const boost::system::error_code& ec) { onTick(ec); });
}

void Server::Impl::onTick(const boost::system::error_code& ec)
{
    // A cancelled wait arrives with an error code; returning without a new wait ends the ticking.
    if (ec)
        return;
    // Snapshots, so that a listener that removes itself or ends a session does not disturb
    // the walk.
    std::vector<std::shared_ptr<ClientSession>> clients;
    for (const auto& entry : sessions)
        clients.push_back(entry.second);
    for (const auto& client : clients)
        if (client)
            client->notifyTimerTick();
    std::vector<TimerTickListener*> listeners(tickListeners.begin(), tickListeners.end());
    for (TimerTickListener* listener : listeners)
        listener->onTimerTick();
    // The period is counted from here, after the listeners have run: if they take 30 ms, ticks
    // come about 130 ms apart.
    startTimer();
}

void Server::Impl::listen(const boost::asio::ip::tcp::endpoint& endpoint)
{
    // The guard sets the port back to 0 however this function is left, by return or by exception.
    struct PortReset {
        std::atomic<unsigned short>& port;
        ~PortReset() { port = 0; }
    } reset{port};
    auto next = std::make_unique<MessageProtocol::MessageServer>(loop, endpoint, *this,
                                                                  [this](unsigned short bound) { port = bound; });
    listener = std::move(next);
}

void Server::Impl::stop()
{
    for (auto& entry : sessions)
        if (entry.second)
            entry.second->cleanup();
    sessions.clear();
    // Sessions are cleaned up on every call, but the listener is released only by a call that
    // finds the loop not yet stopped.
    if (loop.stopped())
        return;
    loop.stop();
    listener.reset();
}

Server::Server() : impl_(new Impl(*this))
{
    Impl& impl = *impl_;
    // The built-in command reads the map when it is called, so it reports later registrations too,
    // in sorted order and including its own name.
    registerCommandImpl(Detail::GetTypeName(Identity<Detail::GetCommands>()),
                        [&impl](ClientSession&, RecursiveAttribute, Completion done) {
                            std::vector<std::string> names;
                            names.reserve(impl.commands.size());
                            for (const auto& command : impl.commands)
                                names.push_back(command.first);
                            done(Detail::MakeReadyFuture(Pack(std::move(names))));
                        });
}

Server::~Server() = default;

void Server::registerCommandImpl(const std::string& name, ExecuteFunction&& fn)
{
    impl_->registerCommand(name, std::move(fn));
}

bool Server::unregisterCommand(const std::string& name)
{
    return impl_->commands.erase(name) != 0;
}

void Server::setDefaultCommand(DefaultFunction fn)
{
    // Used when no registered name matches. An empty function brings back the UnknownCommand
    // error.
    impl_->defaultCommand = std::move(fn);
}

void Server::listen(unsigned short port)
{
    impl_->listen(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::any(), port));
}

void Server::listen(const std::string& address, unsigned short port)
{
    // make_address accepts a literal IPv4 or IPv6 address, not a host name, and throws
    // boost::system::system_error for other text.
    impl_->listen(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address(address), port));
}

unsigned short Server::localPort() const noexcept
{
    // Atomic, so another thread may poll it; 0 means that no bound port is currently reported.
    return impl_->port.load();
}

void Server::stop()
{
    impl_->stop();
}

bool Server::is_running() const
{
    // Also true before listen is called, since a new io_context does not count as stopped.
    return !impl_->loop.stopped();
}

std::size_t Server::getNumberOfSessions() const
{
    return impl_->sessions.size();
}

void Server::setExceptionMapper(const std::function<void()>& mapper)
{
    impl_->mapper = mapper;
}

void Server::post_task(const std::function<void()>& task)
{
    // post never runs the task inside this call; it is queued for the thread that runs the loop,
    // and is not run if the loop stops first.
    boost::asio::post(impl_->loop, task);
}

void Server::addGlobalTimerTickListener(TimerTickListener& listener)
{
    // Adding a listener twice still gives one call per tick. Only the address is kept, so a
    // listener must be removed before it is destroyed.
    impl_->tickListeners.insert(&listener);
}

void Server::removeGlobalTimerTickListener(TimerTickListener& listener)
{
    impl_->tickListeners.erase(&listener);
}

void PostTask(Server& server, const std::function<void()>& task)
{
    server.post_task(task);
}

} // namespace RPC
} // namespace Korvanta
