#ifndef KORVANTA_RPC_PENDINGREPLY_H
#define KORVANTA_RPC_PENDINGREPLY_H

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WaitInterruption.h"

namespace Korvanta {
namespace RPC {

/// The reply a caller waits for: the reply bytes or the error that replaced them, set once by
/// the connection's I/O thread. Lighter than a promise: no lock, one word that says pending,
/// waited for or done; setting it makes a system call only to wake a caller that sleeps, and a
/// woken caller makes none. The wake-ups of the replies that one read of the connection
/// completes can be held back until all of them are set (HeldWakeups), so that a woken caller
/// finds the next replies ready instead of sleeping again. A caller that stops waiting
/// (deadline, interruption) just drops its share. The connection holds a share while the request
/// is pending, and its end sets the error (MessageClient::ConnectionError) instead of dropping
/// it, so that a reply always outlives its waiters and every waiter is told. Waits sleep on the word itself (a Linux
/// futex).
class PendingReply : public std::enable_shared_from_this<PendingReply> {
public:
    using Clock = std::chrono::steady_clock;

    /// While an object of this class lives, the wake-ups of replies set on its thread wait until
    /// it is destroyed. Non-blocking; never throws.
    class HeldWakeups {
    public:
        HeldWakeups() noexcept;
        ~HeldWakeups();
        HeldWakeups(const HeldWakeups&) = delete;
        HeldWakeups& operator=(const HeldWakeups&) = delete;

    private:
        std::vector<std::shared_ptr<PendingReply>> held_;
        std::vector<std::shared_ptr<PendingReply>>* previous_;
    };

    /// Sets the outcome unless it is set already, and wakes a waiting caller (or, under
    /// HeldWakeups, lets it wake later). Non-blocking; never throws.
    void set(std::string value, std::exception_ptr error) noexcept;

    /// True once the outcome is set. Non-blocking; never throws.
    bool done();

    /// Waits for the outcome until the deadline (none: no limit); false when the deadline came
    /// first. Without a check this is one plain wait; with one the wait is cut into slices of
    /// WaitInterruption::Slice and the check runs between them, outside the lock, and first of
    /// all when it is due (WaitInterruption::PollIfDue). After a check that asked to end the wait
    /// nothing of this object is touched: it throws at once. A caller that waits holds a share
    /// of the reply for the length of the wait. Blocks; throws WaitInterruption::Interrupted.
    bool wait(const std::optional<Clock::time_point>& deadline, WaitInterruption::Check check);

    /// The outcome, once wait() has seen it: the reply bytes, or throws the error (an empty
    /// text before the outcome is set).
    std::string take();

    /// What becomes of reply bytes that no caller reads any more; called at most once, on the
    /// thread that sets the outcome or on the one that gives it up. Must not throw.
    using Late = std::function<void(const std::string& bytes)>;

    /// Arms `late` for the reply: should its caller give it up (abandon), the reply bytes go to
    /// `late` once both have happened, whichever comes last; an error outcome goes nowhere. Only
    /// before the request is sent. Non-blocking; never throws.
    void armLate(Late late) noexcept;

    /// The caller will not read the outcome (its wait was interrupted, its deadline passed, its
    /// future was dropped): runs the armed `late` with the reply bytes when they are there
    /// already, else leaves it to the setter. Touches nothing but this reply; nothing without an
    /// armed `late`, and nothing the second time. Non-blocking beyond `late`; never throws.
    void abandon() noexcept;

private:
    enum State : int { Pending, Waited, Done };  // Waited: a caller sleeps, or is about to
    // Open: neither; Arrived: the outcome is set; Abandoned: the caller is gone; Finished: both.
    enum LateState : int { Open, Arrived, Abandoned, Finished };

    void wake() noexcept;
    // Sleeps while the state is Waited, until woken or the time (none: no limit) has come.
    void sleep(const Clock::time_point* until) noexcept;
    // Moves the late state on by `event` (Arrived or Abandoned); true when it finished it, and so
    // the late action is the caller's to run.
    bool lateStep(LateState event) noexcept;
    void runLate() noexcept;

    std::atomic<int> state_{Pending};
    std::atomic<bool> claimed_{false};  // a setter has taken the outcome's fields
    std::string value_;
    std::exception_ptr error_;
    Late late_;  // armed before the send, read by the setter and the caller
    std::atomic<int> lateState_{Open};
};

} // namespace RPC
} // namespace Korvanta

#endif
