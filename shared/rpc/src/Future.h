#ifndef KORVANTA_RPC_FUTURE_H
#define KORVANTA_RPC_FUTURE_H

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <future>
#include <stdexcept>
#include <string>
#include <utility>

#include "PendingReply.h"
#include "SendGate.h"
#include "WaitInterruption.h"

namespace Korvanta {
namespace RPC {

/// A pending typed reply: the reply bytes to come (or the error that replaced them) and the
/// decoder that turns them into R on the thread that calls get(). The reply of an object's request
/// (RequestSender::send_async) remembers its sender: the installed SendGate sees each wait for it
/// that runs the interruption check (get(), wait_until()) as a wait of that sender's, admitted
/// first. Such a reply is waited for while its sender lives. A reply that is there already can
/// also be taken without a wait (ready(), take_ready()): neither the check nor the gate runs then.
template <class R>
class Future {
    friend class RequestSender;

public:
    using Decoder = std::function<R(const std::string&)>;

    Future(std::future<std::string> reply, Decoder decoder)
        : reply_(std::move(reply)), decoder_(std::move(decoder))
    {
    }

    /// The same for a reply the client completes without a promise.
    Future(std::shared_ptr<PendingReply> reply, Decoder decoder)
        : pending_(std::move(reply)), decoder_(std::move(decoder))
    {
    }

    Future(Future&& other) noexcept = default;
    /// Gives up the reply held, as the destructor does, and takes the other's.
    Future& operator=(Future&& other) noexcept
    {
        if (this != &other) {
            giveUp();
            pending_ = std::move(other.pending_);
            reply_ = std::move(other.reply_);
            decoder_ = std::move(other.decoder_);
            waiter_ = other.waiter_;
        }
        return *this;
    }

    /// A reply never read (get() not called, or cut short) is given up: the reply of a creation
    /// is then undone when it comes (see Client::sendPendingImpl). Non-blocking; never throws.
    ~Future() { giveUp(); }

    /// Waits for the reply without a time limit and decodes it; may be called once.
    /// Blocks; throws what the SendGate throws to refuse the wait (the future stays as it was),
    /// WaitInterruption::Interrupted when the installed check ends the wait (the reply is dropped
    /// when it arrives), the error stored instead of the reply, or the decoder's
    /// errors (a remote error after the client's exception mapper, Client::BadResultCode,
    /// decoding errors).
    R get()
    {
        std::optional<SendGate::Wait> seen;
        if (waiter_ != nullptr)
            seen.emplace(*waiter_);
        if (pending_) {
            // The wait holds its own share: whatever a check's handlers do to the holder of this
            // future, the reply outlives the wait (and an interrupted wait touches neither).
            std::shared_ptr<PendingReply> const reply = pending_;
            reply->wait(std::nullopt, WaitInterruption::Installed());
            pending_.reset();
            return decoder_(reply->take());
        }
        WaitInterruption::Await(reply_);
        return decoder_(reply_.get());
    }

    /// Whether the reply bytes (or the error that replaced them) are there, so that take_ready()
    /// gives them; false once taken. Runs neither the installed check nor the SendGate. Does not
    /// block; never throws.
    bool ready() const noexcept
    {
        if (pending_)
            return pending_->done();
        return reply_.valid() && reply_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    /// Decodes a reply that is there already (ready()), as get() does, but without a wait: neither
    /// the installed check nor the SendGate runs, so no code of the program's (a script's signal
    /// handler) runs inside it; for callers that must not wait. May be called once. Does not
    /// block; throws std::logic_error while the reply is not there (the future stays as it was),
    /// else what get() throws past its wait: the error stored instead of the reply, or the
    /// decoder's errors.
    R take_ready()
    {
        if (!ready())
            throw std::logic_error("the reply is not there yet");
        if (pending_) {
            std::shared_ptr<PendingReply> const reply = std::move(pending_);
            return decoder_(reply->take());
        }
        return decoder_(reply_.get());
    }

    /// Waits at most the given time for the reply bytes. Blocks up to the timeout; never throws
    /// beyond std::future_error on a consumed future.
    template <class Rep, class Period>
    std::future_status wait_for(const std::chrono::duration<Rep, Period>& timeout) const
    {
        if (pending_)
            return pending_->wait(PendingReply::Clock::now() +
                                      std::chrono::duration_cast<PendingReply::Clock::duration>(timeout),
                                  nullptr)
                       ? std::future_status::ready
                       : std::future_status::timeout;
        return reply_.wait_for(timeout);
    }

    /// Waits for the reply bytes (or the error that replaced them) until the deadline; true when
    /// they came. While a WaitInterruption check is installed the wait is cut into slices and the
    /// check runs between them. Blocks up to the deadline; throws what the SendGate throws to
    /// refuse the wait, WaitInterruption::Interrupted (the reply stays pending) and
    /// std::future_error on a consumed future.
    bool wait_until(PendingReply::Clock::time_point deadline) const
    {
        std::optional<SendGate::Wait> seen;
        if (waiter_ != nullptr)
            seen.emplace(*waiter_);
        const WaitInterruption::Check check = WaitInterruption::Installed();
        if (pending_) {
            std::shared_ptr<PendingReply> const reply = pending_;  // see get()
            return reply->wait(deadline, check);
        }
        WaitInterruption::PollIfDue(check);
        for (;;) {
            const PendingReply::Clock::time_point now = PendingReply::Clock::now();
            if (now >= deadline)
                return reply_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            const PendingReply::Clock::time_point sliceEnd =
                check != nullptr && deadline - now > WaitInterruption::Slice ? now + WaitInterruption::Slice : deadline;
            if (reply_.wait_until(sliceEnd) == std::future_status::ready)
                return true;
            if (check != nullptr)
                WaitInterruption::Poll(check);
        }
    }

    /// False once get() has been called. Never throws.
    bool valid() const noexcept { return pending_ != nullptr || reply_.valid(); }

private:
    void giveUp() noexcept
    {
        if (pending_)
            pending_->abandon();
    }

    std::shared_ptr<PendingReply> pending_;  // set instead of reply_
    std::future<std::string> reply_;
    Decoder decoder_;
    const RequestSender* waiter_ = nullptr; // the sender whose waits these are, if any
};

} // namespace RPC
} // namespace Korvanta

#endif
