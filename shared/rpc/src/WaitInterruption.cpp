#include "WaitInterruption.h"

#include <atomic>
#include <chrono>

namespace Korvanta {
namespace RPC {

namespace {

// Read once per wait; relaxed is enough: a check installed while a wait is under way takes
// effect from the next wait on.
std::atomic<WaitInterruption::Check> installed{nullptr};

using Clock = std::chrono::steady_clock;

// When the check last ran on this thread (the epoch: never).
thread_local Clock::time_point lastPoll;

// Set by the check through ReportObjectsGone, taken by the Interrupted that Poll throws.
thread_local bool objectsGone = false;

// The checks running on this thread (Depth).
thread_local unsigned depth = 0;

} // namespace

void WaitInterruption::Install(Check check) noexcept
{
    installed.store(check, std::memory_order_relaxed);
}

WaitInterruption::Check WaitInterruption::Installed() noexcept
{
    return installed.load(std::memory_order_relaxed);
}

void WaitInterruption::ReportObjectsGone() noexcept
{
    objectsGone = true;
}

bool WaitInterruption::ObjectsMayBeTouched() noexcept
{
    try {
        throw;
    } catch (const Interrupted& interrupted) {
        return !interrupted.ObjectsGone();
    } catch (...) {
        return true;
    }
}

void WaitInterruption::Poll(Check check)
{
    if (check == nullptr)
        return;
    objectsGone = false;
    ++depth;
    const bool interrupted = check();
    --depth;
    lastPoll = Clock::now();
    if (interrupted) {
        const bool gone = objectsGone;
        objectsGone = false;
        throw Interrupted(gone);
    }
}

unsigned WaitInterruption::Depth() noexcept
{
    return depth;
}

void WaitInterruption::PollIfDue(Check check)
{
    if (check != nullptr && Clock::now() - lastPoll >= Slice)
        Poll(check);
}

} // namespace RPC
} // namespace Korvanta
