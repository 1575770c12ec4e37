#include "WaitInterruption.h"

#include <atomic>

namespace Korvanta {
namespace RPC {

namespace {

// Read once per wait; relaxed is enough: a check installed while a wait is under way takes
// effect from the next wait on.
std::atomic<WaitInterruption::Check> installed{nullptr};

} // namespace

void WaitInterruption::Install(Check check) noexcept
{
    installed.store(check, std::memory_order_relaxed);
}

WaitInterruption::Check WaitInterruption::Installed() noexcept
{
    return installed.load(std::memory_order_relaxed);
}

} // namespace RPC
} // namespace Korvanta
