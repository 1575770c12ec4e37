#pragma once

#include <memory>
#include <utility>

#include "Future.h"

namespace API {
namespace Detail {

/// The one outstanding reply of an operation with a blocking and an asynchronous form: the
/// asynchronous form starts a request unless one is pending, the blocking form collects the
/// pending reply instead of sending its own. A reply nobody collected is dropped unread with the
/// holder. Used from one thread at a time.
template <class R>
class OutstandingReply
{
public:
    /// Whether a reply is outstanding. Does not block or throw.
    bool Pending() const noexcept { return static_cast<bool>(mReply); }

    /// Keeps the future `start()` returns, unless a reply is pending (then nothing is called).
    /// Does not block; throws what `start` throws (nothing is kept then).
    template <class Start>
    void StartUnlessPending(Start start)
    {
        if (!mReply)
            mReply = std::make_unique<Korvanta::RPC::Future<R>>(start());
    }

    /// Waits for the pending reply (or the error that replaced it) until the deadline; true when
    /// it came. Only while Pending(). Blocks up to the deadline; throws
    /// Korvanta::RPC::WaitInterruption::Interrupted (the reply stays pending).
    bool WaitUntil(Korvanta::RPC::PendingReply::Clock::time_point deadline) const
    {
        return mReply->wait_until(deadline);
    }

    /// Waits for the pending reply, taken out first so that an error or an interrupted wait
    /// consumes it too. Only while Pending(). Blocks without a time limit of its own; throws the
    /// errors of the request.
    R Collect()
    {
        std::unique_ptr<Korvanta::RPC::Future<R>> reply = std::move(mReply);
        return reply->get();
    }

private:
    std::unique_ptr<Korvanta::RPC::Future<R>> mReply;
};

} // namespace Detail
} // namespace API
