/*
 * Keeps two process-wide hook pointers and calls them before a request and after a wait.
 */
#include "SendGate.h"

namespace Korvanta::RPC {

namespace {

SendGate::Enter enterHook = nullptr;
SendGate::Leave leaveHook = nullptr;

} // namespace

void SendGate::Install(Enter enter, Leave leave) noexcept
{
    enterHook = enter;
    leaveHook = leave;
}

void SendGate::Admit(const RequestSender& sender)
{
    if (enterHook != nullptr)
        enterHook(sender, false);
}

SendGate::Wait::Wait(const RequestSender& sender)
{
    // If the hook throws, no Wait exists, so its destructor never calls leaveHook.
    if (enterHook != nullptr)
        token_ = enterHook(sender, true);
}

SendGate::Wait::~Wait()
{
    if (leaveHook != nullptr)
        leaveHook(token_);
}

} // namespace Korvanta::RPC
