#ifndef KORVANTA_RPC_WAITINTERRUPTION_H
#define KORVANTA_RPC_WAITINTERRUPTION_H

#include <chrono>
#include <future>

namespace Korvanta {
namespace RPC {

/// A process-wide check through which the program that embeds the library can end a caller's
/// blocking wait for a reply, for instance to run its own signal handlers while the caller
/// waits. While a check is installed, every blocking wait for a reply (Client::sendAndWait and
/// the typed sends built on it, Future::get, the command-list wait of Client's constructor)
/// waits in slices of `Slice` and calls the check between them; when the check asks to end the
/// wait, the wait throws WaitInterruption::Interrupted. The request stays pending on its
/// connection, and its reply is dropped when it arrives; the connection stays usable.
/// Without a check the waits are plain blocking waits: no slices, no timer wake-ups.
class WaitInterruption {
public:
    /// Called on the waiting thread between slices; returns true when the wait must end.
    /// Must not throw.
    using Check = bool (*)() noexcept;

    /// Thrown out of a wait that the check ended. Deliberately no std::exception: code that
    /// catches the library's errors to report or replace them lets it pass.
    class Interrupted {
    public:
        /// An interruption after which the objects of the waiting call may be gone or not.
        /// Never throws.
        explicit Interrupted(bool objectsGone = false) noexcept : objectsGone_(objectsGone) {}

        /// "Wait for a reply interrupted". Never throws.
        const char* what() const noexcept { return "Wait for a reply interrupted"; }

        /// True when the check reported (ReportObjectsGone) that library objects were destroyed
        /// while the call waited: the call's own object, its parents or its pending reply may be
        /// among them, so nothing on the way out may touch them. Never throws.
        bool ObjectsGone() const noexcept { return objectsGone_; }

    private:
        bool objectsGone_;
    };

    /// The longest time a waiting caller goes without calling the check.
    static constexpr std::chrono::milliseconds Slice{20};

    /// Installs the check for every later wait of the process (null removes it). Thread-safe,
    /// non-blocking; never throws.
    static void Install(Check check) noexcept;

    /// The installed check, or null. Thread-safe, non-blocking; never throws.
    static Check Installed() noexcept;

    /// Called by a check that is about to ask to end the wait because library objects were
    /// destroyed while it ran (by code the check ran, such as a signal handler, or by another
    /// thread that this code let run): the Interrupted that ends the wait then says so
    /// (ObjectsGone). Only on the waiting thread. Never throws.
    static void ReportObjectsGone() noexcept;

    /// Only inside a catch block: false when the exception being handled is an Interrupted whose
    /// objects may be gone (ObjectsGone), true for any other. Clean-up on the way out of a call
    /// (a catch-all that undoes a half-made object, say) asks this before it touches the call's
    /// objects. Never throws.
    static bool ObjectsMayBeTouched() noexcept;

    /// Calls `check` (the installed one, read by the caller); throws Interrupted when it asks to
    /// end the wait. Non-blocking beyond the check itself.
    static void Poll(Check check);

    /// How many checks run on this thread at this moment, one inside another: 0 in a call made by
    /// the program itself, 1 in a call that a check runs (a signal handler's) during a wait, 2 in
    /// one that a check runs during a wait of that call, and so on. Non-blocking; never throws.
    static unsigned Depth() noexcept;

    /// Calls Poll(check) when the check has not run on this thread for a slice or more: every
    /// wait calls it first, also for a reply that is there already, so that a call which makes
    /// many quick requests still runs the check at least once a slice of its time.
    /// Non-blocking beyond the check itself; throws Interrupted.
    static void PollIfDue(Check check);

    /// Waits until the future is ready, in slices while a check is installed; returns at once
    /// without one (the future's own get() then does the waiting). Blocks; throws Interrupted.
    template <class T>
    static void Await(const std::future<T>& future)
    {
        const Check check = Installed();
        if (check == nullptr)
            return;
        PollIfDue(check);
        while (future.wait_for(Slice) != std::future_status::ready)
            Poll(check);
    }
};

} // namespace RPC
} // namespace Korvanta

#endif
