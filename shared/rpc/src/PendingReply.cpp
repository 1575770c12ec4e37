#include "PendingReply.h"

#include <utility>

namespace Korvanta {
namespace RPC {

namespace {
// The wake-ups held on this thread (null: none are held).
thread_local std::vector<std::shared_ptr<PendingReply>>* heldWakeups = nullptr;
} // namespace

PendingReply::HeldWakeups::HeldWakeups() noexcept : previous_(heldWakeups)
{
    heldWakeups = &held_;
}

PendingReply::HeldWakeups::~HeldWakeups()
{
    heldWakeups = previous_;
    for (const std::shared_ptr<PendingReply>& reply : held_)
        reply->ready_.notify_one();
}

void PendingReply::set(std::string value, std::exception_ptr error) noexcept
{
    bool sleeping;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (done_)
            return;
        value_ = std::move(value);
        error_ = std::move(error);
        done_ = true;
        sleeping = sleeping_;
    }
    if (sleeping)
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
    ready_.notify_one();
}

bool PendingReply::done()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

bool PendingReply::wait(const std::optional<Clock::time_point>& deadline, WaitInterruption::Check check)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (done_)
        return true;
    auto const isDone = [this] { return done_; };
    struct Sleeping {
        bool& flag;
        explicit Sleeping(bool& f) : flag(f) { flag = true; }
        ~Sleeping() { flag = false; }
    } const sleeping(sleeping_);  // changed under the lock only: the waits hold it on return
    if (check == nullptr) {
        if (!deadline) {
            ready_.wait(lock, isDone);
            return true;
        }
        return ready_.wait_until(lock, *deadline, isDone);
    }
    for (;;) {
        Clock::time_point const now = Clock::now();
        if (deadline && now >= *deadline)
            return done_;
        Clock::time_point sliceEnd = now + WaitInterruption::Slice;
        if (deadline && *deadline < sliceEnd)
            sliceEnd = *deadline;
        if (ready_.wait_until(lock, sliceEnd, isDone))
            return true;
        lock.unlock();
        try {
            WaitInterruption::Poll(check);
        } catch (...) {
            lock.lock();  // the flag is reset under the lock
            throw;
        }
        lock.lock();
    }
}

std::string PendingReply::take()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (error_)
        std::rethrow_exception(error_);
    return std::move(value_);
}

} // namespace RPC
} // namespace Korvanta
