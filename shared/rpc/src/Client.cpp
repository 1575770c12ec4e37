#include "Client.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "Benchmark.h"
#include "GetCommands.h"
#include "Logger.h"
#include "MessageClient.h"
#include "PendingReply.h"
#include "SendGate.h"
#include "UnknownCommand.h"
#include "WaitInterruption.h"

namespace Korvanta {
namespace RPC {

using MessageProtocol::MessageClient;

namespace {

constexpr int defaultTimeoutSeconds = 10;
constexpr std::chrono::seconds stopWait(4);

template <class T>
void StoreCurrentException(std::promise<T>& promise) noexcept
{
    try {
        promise.set_exception(std::current_exception());
    } catch (...) {
        // Already satisfied: nothing more to tell.
    }
}

// Where the outcome of one request goes: the reply bytes or the error that replaced them. Set
// once, on the I/O thread (or on the calling thread when the request cannot be queued).
class Outcome {
public:
    virtual ~Outcome() = default;
    virtual void setValue(std::string value) = 0;
    virtual void setError(std::exception_ptr error) noexcept = 0;
    void setCurrentError() noexcept { setError(std::current_exception()); }
};

// The outcome read through a std::future (sendImpl).
class PromisedOutcome final : public Outcome {
public:
    std::future<std::string> future() { return promise_.get_future(); }
    void setValue(std::string value) override { promise_.set_value(std::move(value)); }
    void setError(std::exception_ptr error) noexcept override
    {
        try {
            promise_.set_exception(error);
        } catch (...) {
            // Already satisfied: nothing more to tell.
        }
    }

private:
    std::promise<std::string> promise_;
};

using Clock = Client::Clock;

// No deadline in force.
constexpr Clock::rep noDeadline = std::numeric_limits<Clock::rep>::max();

// Fails a reply that nothing will set any more, as an abandoned promise would.
void Abandon(PendingReply& reply) noexcept
{
    if (!reply.done())
        reply.set(std::string(), std::make_exception_ptr(std::future_error(std::future_errc::broken_promise)));
}

// The outcome of a request written to a PendingReply: the road of send() with a timing line
// to report, and of the calling thread's failures.
class AwaitedOutcome final : public Outcome {
public:
    explicit AwaitedOutcome(std::shared_ptr<PendingReply> reply) : reply_(std::move(reply)) {}
    ~AwaitedOutcome() override { Abandon(*reply_); }
    void setValue(std::string value) override { reply_->set(std::move(value), nullptr); }
    void setError(std::exception_ptr error) noexcept override { reply_->set(std::string(), std::move(error)); }

private:
    std::shared_ptr<PendingReply> reply_;
};

} // namespace

class Client::Impl {
public:
    Impl(const std::string& host, unsigned short port, int timeoutSeconds);
    ~Impl();

    std::function<void()> mapper() const
    {
        std::lock_guard<std::mutex> lock(mapperMutex_);
        return mapper_;
    }
    std::function<void()> setMapper(std::function<void()> mapper)
    {
        std::lock_guard<std::mutex> lock(mapperMutex_);
        std::swap(mapper_, mapper);
        return mapper;
    }
    [[noreturn]] void rethrowMapped() const
    {
        std::function<void()> const current = mapper();  // called outside the lock
        current();
        throw;
    }

    // Sends the request; its outcome goes to `outcome`. Non-blocking.
    void send(const std::string& command, const RecursiveAttribute& arguments, std::shared_ptr<Outcome> outcome);
    // Sends the request; its outcome goes to `reply`. Non-blocking.
    // With `now`, the caller waits for the reply next (see MessageClient::send).
    void send(const std::string& command, const RecursiveAttribute& arguments, std::shared_ptr<PendingReply> reply,
              bool now = false);
    std::shared_ptr<PendingReply> sendPending(const std::string& command, const RecursiveAttribute& arguments,
                                              UndoMaker undo)
    {
        auto reply = std::make_shared<PendingReply>();
        armUndo(*reply, command, undo);
        send(command, arguments, reply);
        return reply;
    }
    std::future<std::string> send(const std::string& command, const RecursiveAttribute& arguments)
    {
        auto outcome = std::make_shared<PromisedOutcome>();
        std::future<std::string> future = outcome->future();
        send(command, arguments, std::move(outcome));
        return future;
    }
    // Sends the request and waits for its reply until the deadline (none: no limit). Throws
    // Client::ConnectionTimeout when the deadline passes first, WaitInterruption::Interrupted.
    // With `undo`, a reply given up by the wait (deadline, interruption) is undone once it
    // brings the new identifier (armUndo).
    std::string sendAndWait(const std::string& command, const RecursiveAttribute& arguments,
                            const std::optional<Clock::time_point>& deadline, UndoMaker undo = nullptr)
    {
        auto reply = std::make_shared<PendingReply>();
        armUndo(*reply, command, undo);
        send(command, arguments, reply, true);
        bool came;
        try {
            came = reply->wait(deadline, WaitInterruption::Installed());
        } catch (...) {
            // Interrupted: this object may be gone with the call's objects; the reply is not.
            reply->abandon();
            throw;
        }
        if (!came) {
            reply->abandon();
            throw Client::ConnectionTimeout(host(), port());
        }
        return reply->take();
    }

    // The deadline of ScopedDeadline in force, if any.
    std::optional<Clock::time_point> deadline() const noexcept
    {
        Clock::rep const ticks = deadline_.load(std::memory_order_relaxed);
        if (ticks == noDeadline)
            return std::nullopt;
        return Clock::time_point(Clock::duration(ticks));
    }
    // Puts `ticks` in force (noDeadline: none) and returns the deadline it replaced.
    Clock::rep exchangeDeadline(Clock::rep ticks) noexcept
    {
        return deadline_.exchange(ticks, std::memory_order_relaxed);
    }
    Clock::time_point connectionDeadline() const noexcept { return connectionDeadline_; }
    unsigned sendPersistent(const std::string& command, const RecursiveAttribute& arguments,
                            MessageClient::Callback callback);
    void removePersistent(unsigned id);

    const std::string& host() const noexcept { return messageClient_->host(); }
    int port() const noexcept { return messageClient_->port(); }

    std::set<std::string> commands;

    /// True once the I/O loop has ended (the connection is gone). Never blocks, never throws.
    bool ended() const { return loopEnded(); }

private:
    // What an armed reply reaches the connection through: this object while it lives, nothing
    // once its destruction has begun (the replies it armed may outlive it). Shared by this
    // object and its armed replies.
    class Lifeline {
    public:
        explicit Lifeline(Impl& impl) noexcept : impl_(&impl) {}
        // Sends the undo of `created` and forgets it, unless the connection is gone.
        void sendUndo(const std::string& created, const std::string& command, const RecursiveAttribute& arguments) noexcept
        {
            try {
                std::lock_guard<std::mutex> lock(mutex_);
                if (impl_ == nullptr || impl_->commands.count(command) == 0 || impl_->ended())
                    return;
                KORVANTA_LOG(Logging::INFO) << "RPC: " << created << " answered after its caller stopped waiting; "
                                            << "sending " << command << " for what it created";
                impl_->send(command, arguments);
            } catch (...) {
            }
        }
        void cut() noexcept
        {
            std::lock_guard<std::mutex> lock(mutex_);
            impl_ = nullptr;
        }

    private:
        std::mutex mutex_;
        Impl* impl_;
    };

    // Arms the reply of `command` with its undo (none without `undo`): should the caller give the
    // reply up, the new identifier it brings is removed again through the lifeline.
    void armUndo(PendingReply& reply, const std::string& command, UndoMaker undo)
    {
        if (undo == nullptr)
            return;
        reply.armLate([lifeline = lifeline_, undo, command](const std::string& bytes) {
            const std::string* undoCommand = nullptr;
            RecursiveAttribute arguments;
            if (undo(bytes, undoCommand, arguments))
                lifeline->sendUndo(command, *undoCommand, arguments);
        });
    }

    static std::string Request(const std::string& command, const RecursiveAttribute& arguments)
    {
        return SerializeCall(command, arguments);
    }

    // Runs the job on the I/O thread unless the loop has ended; the check and the posting are one
    // step with respect to the end of the loop, so an accepted job is always run (or, when the
    // loop is stopped without it, destroyed).
    template <class Job>
    bool post(Job&& job)
    {
        std::lock_guard<std::mutex> lock(loopMutex_);
        if (loopEnded_)
            return false;
        boost::asio::post(io_, std::forward<Job>(job));
        return true;
    }

    // Hands the request to the connection; a failure to queue it goes to `fail`.
    template <class Send, class Fail>
    void deliverTo(Send&& send, Fail&& fail) noexcept
    {
        try {
            send();
        } catch (const MessageClient::ConnectionError& e) {
            fail(unconnected(e.host, e.port));
        } catch (...) {
            fail(std::current_exception());
        }
    }

    bool loopEnded() const
    {
        std::lock_guard<std::mutex> lock(loopMutex_);
        return loopEnded_;
    }

    // Client::ConnectionError, translated by the mapper: how a request fails unsent.
    std::exception_ptr unconnected(const std::string& host, int port) const noexcept;
    void failUnconnected(Outcome& outcome, const std::string& host, int port) const noexcept
    {
        outcome.setError(unconnected(host, port));
    }
    void runLoop() noexcept;
    void tryStop();

    mutable std::mutex mapperMutex_;
    std::function<void()> mapper_;
    std::atomic<Clock::rep> deadline_{noDeadline};
    Clock::time_point connectionDeadline_;
    boost::asio::io_context io_;
    std::shared_ptr<MessageClient> messageClient_;
    int timeoutSeconds_;
    mutable std::mutex loopMutex_;
    bool loopEnded_ = false;
    std::thread thread_;
    std::shared_ptr<Lifeline> lifeline_ = std::make_shared<Lifeline>(*this);
};

Client::Impl::Impl(const std::string& host, unsigned short port, int timeoutSeconds)
    : mapper_(&Client::DefaultExceptionMapper),
      timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : defaultTimeoutSeconds)
{
    connectionDeadline_ = Clock::now() + std::chrono::seconds(timeoutSeconds_);
    try {
        messageClient_ = MessageClient::Create(io_, host, port, timeoutSeconds_);
    } catch (const MessageClient::ConnectionTimeout& e) {
        throw Client::ConnectionTimeout(e.host, e.port);
    } catch (const MessageClient::ConnectionError& e) {
        throw Client::ConnectionError(e.host, e.port);
    }
    thread_ = std::thread([this] { runLoop(); });
}

Client::Impl::~Impl()
{
    lifeline_->cut();  // late replies undo nothing from here on
    try {
        tryStop();
    } catch (...) {
    }
    if (thread_.joinable())
        thread_.join();
}

void Client::Impl::runLoop() noexcept
{
    try {
        io_.run();
    } catch (const std::exception& e) {
        KORVANTA_LOG(Logging::ERROR) << "RPC: I/O loop of " << host() << ":" << port()
                                     << " ended by an exception: " << e.what();
    } catch (...) {
        KORVANTA_LOG(Logging::ERROR) << "RPC: I/O loop of " << host() << ":" << port()
                                     << " ended by an unknown exception";
    }
    {
        std::lock_guard<std::mutex> lock(loopMutex_);
        loopEnded_ = true;
    }
    // Requests still pending get their error (a stopped loop reads no reply any more), and jobs
    // accepted before the loop was marked as ended still run, against a closed socket.
    messageClient_->abort();  // also closes the socket
    for (;;) {
        try {
            io_.restart();
            io_.poll();
            return;
        } catch (...) {
            // A callback threw something other than std::exception; go on with the rest.
        }
    }
}

void Client::Impl::tryStop()
{
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    auto const deadline = std::chrono::steady_clock::now() + stopWait;
    // Requests already queued (fire-and-forget ones such as the removal of server objects) are
    // written before the socket closes, within the same bounded wait.
    bool const accepted = post([this, closed] {
        try {
            messageClient_->close_after_writes([closed] { closed->set_value(); });
        } catch (...) {
            StoreCurrentException(*closed);
        }
    });
    if (!accepted)
        return;  // the loop has already ended
    if (done.wait_until(deadline) == std::future_status::ready)
        return;  // with the socket closed the loop runs out of work and ends by itself
    // The I/O thread is held up: stop the loop without the close. Once the loop is marked as
    // ended it is draining, and a stop would cut that short.
    std::lock_guard<std::mutex> lock(loopMutex_);
    if (!loopEnded_)
        io_.stop();
}

std::exception_ptr Client::Impl::unconnected(const std::string& host, int port) const noexcept
{
    try {
        try {
            throw Client::ConnectionError(host, port);
        } catch (...) {
            rethrowMapped();
        }
    } catch (...) {
        return std::current_exception();
    }
}

void Client::Impl::send(const std::string& command, const RecursiveAttribute& arguments,
                        std::shared_ptr<Outcome> outcome)
{
    if (loopEnded()) {
        failUnconnected(*outcome, host(), port());
        return;
    }

    std::string request = Request(command, arguments);
    // The timing line is INFO, below the default threshold: time only what will be logged.
    std::shared_ptr<Detail::Benchmark> benchmark;
    if (Logging::Detail::IsAllowed(Logging::INFO))
        benchmark = std::make_shared<Detail::Benchmark>(command);
    deliverTo(
        [&] {
            messageClient_->send(
                std::move(request),
                [outcome, benchmark = std::move(benchmark)](Expected<std::string> reply) {
                    if (benchmark)
                        benchmark->report();
                    if (reply.hasValue())
                        outcome->setValue(std::move(reply.value()));
                    else
                        outcome->setError(reply.exception());
                },
                false);
        },
        [&](std::exception_ptr error) { outcome->setError(std::move(error)); });
}

void Client::Impl::send(const std::string& command, const RecursiveAttribute& arguments,
                        std::shared_ptr<PendingReply> reply, bool now)
{
    // A timing line to report needs a callback; without one the reply is set by the connection.
    if (Logging::Detail::IsAllowed(Logging::INFO)) {
        send(command, arguments, std::make_shared<AwaitedOutcome>(std::move(reply)));
        return;
    }
    if (loopEnded()) {
        reply->set(std::string(), unconnected(host(), port()));
        return;
    }
    std::string request = Request(command, arguments);
    deliverTo([&] { messageClient_->send(std::move(request), reply, now); },
              [&](std::exception_ptr error) { reply->set(std::string(), std::move(error)); });
}

unsigned Client::Impl::sendPersistent(const std::string& command, const RecursiveAttribute& arguments,
                                      MessageClient::Callback callback)
{
    if (loopEnded())
        throw Client::ConnectionError(host(), port());
    auto promise = std::make_shared<std::promise<unsigned>>();
    std::future<unsigned> id = promise->get_future();
    bool const accepted =
        post([this, promise, request = Request(command, arguments), callback = std::move(callback)]() mutable {
            try {
                promise->set_value(messageClient_->send(std::move(request), std::move(callback), true));
            } catch (...) {
                StoreCurrentException(*promise);
            }
        });
    if (!accepted)
        throw Client::ConnectionError(host(), port());
    return id.get();
}

void Client::Impl::removePersistent(unsigned id)
{
    post([this, id] { messageClient_->remove_persistent(id); });
}

Client::Client(const std::string& host, unsigned short port, int timeoutSeconds, const RequestSender* waiter)
    : impl_(new Impl(host, port, timeoutSeconds))
{
    using Detail::GetCommands;
    std::optional<SendGate::Wait> seen;
    if (waiter != nullptr)
        seen.emplace(*waiter);
    // A server that accepts but never answers must not hold the caller for ever: the command list
    // is due by the same deadline as the connection.
    std::string const reply = impl_->sendAndWait(Detail::CommandName<GetCommands>(),
                                                 Pack(GetCommands::argument_type()), impl_->connectionDeadline());
    for (std::string& name : deserialize_maybe_result<GetCommands::result_type>(reply))
        impl_->commands.insert(std::move(name));
}

Client::~Client() = default;

std::future<std::string> Client::sendImpl(const std::string& command, const RecursiveAttribute& arguments) const
{
    if (hasCommandImpl(command))
        return impl_->send(command, arguments);
    std::promise<std::string> failed;
    try {
        try {
            throw UnknownCommand(command);
        } catch (...) {
            rethrow_mapped_exception();
        }
    } catch (...) {
        failed.set_exception(std::current_exception());
    }
    return failed.get_future();
}

void Client::sendForgetting(const std::string& command, const RecursiveAttribute& arguments) const noexcept
{
    try {
        // An unlisted command or an ended connection is dropped here, without the mapper.
        if (hasCommandImpl(command) && !impl_->ended())
            impl_->send(command, arguments);
    } catch (...) {
    }
}

std::shared_ptr<PendingReply> Client::sendPendingImpl(const std::string& command,
                                                     const RecursiveAttribute& arguments, UndoMaker undo) const
{
    if (hasCommandImpl(command))
        return impl_->sendPending(command, arguments, undo);
    auto failed = std::make_shared<PendingReply>();
    try {
        try {
            throw UnknownCommand(command);
        } catch (...) {
            rethrow_mapped_exception();
        }
    } catch (...) {
        failed->set(std::string(), std::current_exception());
    }
    return failed;
}

std::string Client::sendAndWait(const std::string& command, const RecursiveAttribute& arguments,
                                UndoMaker undo) const
{
    if (!hasCommandImpl(command)) {
        try {
            throw UnknownCommand(command);
        } catch (...) {
            rethrow_mapped_exception();
        }
    }
    return impl_->sendAndWait(command, arguments, impl_->deadline(), undo);
}

Client::Clock::time_point Client::connectionDeadline() const noexcept
{
    return impl_->connectionDeadline();
}

Client::ScopedDeadline::ScopedDeadline(const Client& client, Clock::time_point deadline) noexcept
    : client_(client), previous_(client.impl_->exchangeDeadline(noDeadline))
{
    Clock::rep const ticks = deadline.time_since_epoch().count();
    client_.impl_->exchangeDeadline(ticks < previous_ ? ticks : previous_);
}

Client::ScopedDeadline::~ScopedDeadline()
{
    client_.impl_->exchangeDeadline(previous_);
}

bool Client::hasCommandImpl(const std::string& command) const noexcept
{
    return impl_->commands.count(command) != 0;
}

std::function<void()> Client::setExceptionMapper(std::function<void()> mapper) const
{
    return impl_->setMapper(std::move(mapper));
}

void Client::setDefaultExceptionMapper() const
{
    impl_->setMapper(&Client::DefaultExceptionMapper);
}

void Client::rethrow_mapped_exception() const
{
    impl_->rethrowMapped();
}

void Client::DefaultExceptionMapper()
{
    throw;
}

unsigned Client::sendImplWithPersistentCallback(const std::string& command, const RecursiveAttribute& arguments,
                                                std::function<void(Expected<std::string>)> callback) const
{
    return impl_->sendPersistent(command, arguments, std::move(callback));
}

void Client::removePersistentCallback(unsigned id) const
{
    impl_->removePersistent(id);
}

} // namespace RPC
} // namespace Korvanta
