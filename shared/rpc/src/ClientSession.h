#ifndef KORVANTA_RPC_CLIENTSESSION_H
#define KORVANTA_RPC_CLIENTSESSION_H

#include <functional>
#include <unordered_set>
#include <vector>

#include "TimerTickListener.h"

namespace Korvanta {
namespace RPC {

/// The state of one client connection of a Server, handed to every command handler of
/// that connection: cleanup callbacks run when the connection ends, and tick listeners
/// ticked every 100 ms while the connection lasts.
/// Everything here runs on the server's loop thread and takes no lock.
class ClientSession {
public:
    /// Ends the connection this state belongs to (see close()).
    using Closer = std::function<void(ClientSession&)>;

    /// A state that belongs to no connection (id -1, close() does nothing). Never throws.
    ClientSession() = default;
    /// The state of connection `id`; `closer` ends that connection. Throws only std::bad_alloc.
    ClientSession(long long id, Closer closer);
    /// Drops callbacks that never ran, without running them. Never throws.
    virtual ~ClientSession();

    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    /// Appends a callback that cleanup() runs (callbacks run last-added first).
    /// Non-blocking; throws only std::bad_alloc.
    void addCleanupCallback(std::function<void()> callback);

    /// Adds a listener ticked every 100 ms while the connection lasts; adding it again
    /// changes nothing. Non-blocking; throws only std::bad_alloc.
    void addTimerTickListener(TimerTickListener& listener);
    /// Removes a listener; an absent one is no error. Non-blocking, never throws.
    void removeTimerTickListener(TimerTickListener& listener);

    /// Runs and removes every cleanup callback, last-added first. A callback that throws a
    /// std::exception is logged (WARNING) and removed, and the others still run; any other
    /// exception leaves cleanup() with that callback and the earlier ones still in the list.
    /// Blocks only as long as the callbacks do.
    void cleanup();

    /// Calls onTimerTick() on every tick listener of this connection. Used by the server's
    /// tick; throws what a listener throws.
    void notifyTimerTick();

    /// The connection's session number (-1 for a state without connection). Never throws.
    long long getId() const noexcept { return id_; }

    /// The message identifier of the request whose handler the server is calling; valid
    /// during that call (a handler that answers later keeps its own copy). Never throws.
    unsigned getRequestId() const noexcept { return requestId_; }
    /// Set by the server before it calls a handler. Never throws.
    void setRequestId(unsigned id) noexcept { requestId_ = id; }

    /// Ends the connection: both directions are shut down, replies still queued are
    /// dropped, and the server then reports the session closed, which runs cleanup().
    /// Does nothing once the connection has ended or the server has stopped.
    /// Loop thread only; non-blocking, never throws.
    void close() noexcept;

private:
    std::vector<std::function<void()>> cleanupCallbacks_;
    std::unordered_set<TimerTickListener*> tickListeners_;
    long long id_ = -1;
    unsigned requestId_ = 0;
    Closer closer_;
};

} // namespace RPC
} // namespace Korvanta

#endif
