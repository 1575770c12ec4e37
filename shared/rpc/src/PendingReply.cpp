#include "PendingReply.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <utility>

namespace Korvanta {
namespace RPC {

namespace {
// The wake-ups held on this thread (null: none are held).
thread_local std::vector<std::shared_ptr<PendingReply>>* heldWakeups = nullptr;

static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
              "the state word is a plain int to the kernel");

int* Word(std::atomic<int>& word) noexcept
{
    return reinterpret_cast<int*>(&word);
}

// Wakes every thread asleep on the word.
void FutexWake(std::atomic<int>& word) noexcept
{
    ::syscall(SYS_futex, Word(word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// Sleeps while the word holds `value`, until woken, a signal, or the steady clock (which is
// CLOCK_MONOTONIC, the clock of FUTEX_WAIT_BITSET) reaches `until` (none: no limit).
void FutexWait(std::atomic<int>& word, int value, const std::chrono::steady_clock::time_point* until) noexcept
{
    timespec at{};
    if (until != nullptr) {
        auto const ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(until->time_since_epoch()).count();
        at.tv_sec = static_cast<time_t>(ns / 1000000000);
        at.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    ::syscall(SYS_futex, Word(word), FUTEX_WAIT_BITSET_PRIVATE, value, until != nullptr ? &at : nullptr, nullptr,
              FUTEX_BITSET_MATCH_ANY);
}
} // namespace

PendingReply::HeldWakeups::HeldWakeups() noexcept : previous_(heldWakeups)
{
    heldWakeups = &held_;
}

PendingReply::HeldWakeups::~HeldWakeups()
{
    heldWakeups = previous_;
    for (const std::shared_ptr<PendingReply>& reply : held_)
        FutexWake(reply->state_);
}

void PendingReply::set(std::string value, std::exception_ptr error) noexcept
{
    if (claimed_.exchange(true, std::memory_order_acquire))
        return;
    value_ = std::move(value);
    error_ = std::move(error);
    // A caller that gave the reply up reads nothing of it: the bytes are the late action's.
    if (late_ && lateStep(Arrived))
        runLate();
    if (state_.exchange(Done, std::memory_order_release) == Waited)
        wake();
}

void PendingReply::wake() noexcept
{
    if (heldWakeups != nullptr) {
        try {
            heldWakeups->push_back(shared_from_this());
            return;
        } catch (...) {
            // Not held (no memory, or not shared): wake at once.
        }
    }
    FutexWake(state_);
}

bool PendingReply::done()
{
    return state_.load(std::memory_order_acquire) == Done;
}

void PendingReply::sleep(const Clock::time_point* until) noexcept
{
    int expected = Pending;
    // Announce the sleeper, unless the outcome came meanwhile (or another caller sleeps already).
    if (!state_.compare_exchange_strong(expected, Waited, std::memory_order_acquire) && expected == Done)
        return;
    FutexWait(state_, Waited, until);
}

bool PendingReply::wait(const std::optional<Clock::time_point>& deadline, WaitInterruption::Check check)
{
    // A reply that is there already does not spare the check its turn (see PollIfDue).
    WaitInterruption::PollIfDue(check);
    if (done())
        return true;
    if (check == nullptr) {
        while (!done()) {
            if (deadline && Clock::now() >= *deadline)
                return false;
            sleep(deadline ? &*deadline : nullptr);
        }
        return true;
    }
    for (;;) {
        Clock::time_point const now = Clock::now();
        if (deadline && now >= *deadline)
            return done();
        Clock::time_point sliceEnd = now + WaitInterruption::Slice;
        if (deadline && *deadline < sliceEnd)
            sliceEnd = *deadline;
        while (!done() && Clock::now() < sliceEnd)
            sleep(&sliceEnd);
        if (done())
            return true;
        WaitInterruption::Poll(check);
    }
}

std::string PendingReply::take()
{
    if (!done())
        return std::string();
    if (error_)
        std::rethrow_exception(error_);
    return std::move(value_);
}

void PendingReply::armLate(Late late) noexcept
{
    late_ = std::move(late);
}

void PendingReply::abandon() noexcept
{
    if (late_ && lateStep(Abandoned))
        runLate();
}

bool PendingReply::lateStep(LateState event) noexcept
{
    int state = lateState_.load(std::memory_order_acquire);
    for (;;) {
        if (state == event || state == Finished)
            return false;  // seen already
        const int next = state == Open ? event : Finished;
        if (lateState_.compare_exchange_weak(state, next, std::memory_order_acq_rel, std::memory_order_acquire))
            return next == Finished;
    }
}

void PendingReply::runLate() noexcept
{
    if (error_)
        return;
    try {
        late_(value_);
    } catch (...) {
    }
}

} // namespace RPC
} // namespace Korvanta
