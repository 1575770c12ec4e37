#ifndef PV_TESTS_ACTIONINWAIT_H
#define PV_TESTS_ACTIONINWAIT_H

// Runs test code inside a wait for a reply, the way a script's signal handler runs inside a long
// call: the fake server holds the replies of one command, and once that command is in the fake
// server's log the installed wait check lets the held replies go and runs the action. The
// action may make requests of its own, that command's too; the waits it makes do not run it
// again. Further actions may follow it (then()), each in the first wait after its own command.
//
// Like the module's own check, the check ends the wait (WaitInterruption::Interrupted, objects
// gone) when the action destroyed an object that the waiting call uses (Engagement::Watch). RefusedInWait runs one call
// inside such a wait and tells whether it was refused; EndedOnceLogged ends the waits as Ctrl-C does once a request
// went out, EndedByDeadline by a deadline that has passed; EndOf tells how the waiting call ended. Header-only.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Client.h"
#include "Engagement.h"
#include "FakeServer.h"
#include "ReentrantCall.h"
#include "WaitInterruption.h"

namespace pvtest {

class ActionInWait {
public:
    /// Holds the replies of `command` from now on and installs the check. The action runs once,
    /// in the first wait that goes on after the fake server has logged `command`.
    ActionInWait(FakeServer& fake, std::string command, std::function<void()> action)
        : fake_(&fake), command_(std::move(command)), action_(std::move(action)), from_(fake.log().size())
    {
        fake_->defer(command_);
        ready_ = [this] { return released(); };
        current() = this;
        Korvanta::RPC::WaitInterruption::Install(&Check);
    }

    /// Runs the action once, in the first wait whose check finds `ready()` true (false, or an
    /// exception: not yet); holds no reply back.
    ActionInWait(std::function<bool()> ready, std::function<void()> action)
        : action_(std::move(action)), ready_(std::move(ready))
    {
        current() = this;
        Korvanta::RPC::WaitInterruption::Install(&Check);
    }

    /// Removes the check and lets the commands be answered at once again.
    ~ActionInWait()
    {
        Korvanta::RPC::WaitInterruption::Install(nullptr);
        current() = nullptr;
        if (ran_ || fake_ == nullptr)
            return;
        try {
            letGo();
            for (const Step& step : next_) {
                fake_->release(step.command);
                fake_->reset(step.command);
            }
        } catch (...) {
        }
    }

    /// Holds the replies of `command` from now on; once the actions before have run, `action`
    /// runs, outside them, in the first wait that goes on after the fake server has logged
    /// `command` since this call. Only for an ActionInWait made with a command.
    ActionInWait& then(std::string command, std::function<void()> action)
    {
        fake_->defer(command);
        next_.push_back(Step{std::move(command), std::move(action), fake_->log().size()});
        return *this;
    }

    ActionInWait(const ActionInWait&) = delete;
    ActionInWait& operator=(const ActionInWait&) = delete;

    /// Whether the actions have all run, and whether they ran through without an exception.
    bool ran() const { return ran_; }
    bool succeeded() const { return ran_ && !failed_; }

private:
    static ActionInWait*& current()
    {
        static ActionInWait* active = nullptr;
        return active;
    }

    /// Whether the command is logged; then the held replies go first, and the command is
    /// answered at once from now on, so that the action may make the same request.
    bool released()
    {
        const std::vector<std::string> logged = fake_->loggedCommands(from_);
        if (std::find(logged.begin(), logged.end(), command_) == logged.end())
            return false;
        try {
            letGo();
        } catch (...) {
            failed_ = true;
        }
        return true;
    }

    /// Sends the held replies of the command and answers it at once from now on.
    void letGo()
    {
        fake_->release(command_);
        fake_->reset(command_);
    }

    static bool Check() noexcept
    {
        ActionInWait* self = current();
        if (self == nullptr || self->running_ || self->ran_)
            return false;
        try {
            if (!self->ready_())
                return false;
        } catch (...) {
            return false;
        }
        const API::Detail::Engagement::Watch watch;
        self->running_ = true;
        try {
            self->action_();
        } catch (...) {
            self->failed_ = true;
        }
        self->running_ = false;
        if (self->next_.empty()) {
            self->ran_ = true;
        } else {
            self->command_ = std::move(self->next_.front().command);
            self->action_ = std::move(self->next_.front().action);
            self->from_ = self->next_.front().from;
            self->next_.pop_front();
        }
        if (watch.ObjectsGone()) {
            Korvanta::RPC::WaitInterruption::ReportObjectsGone();
            return true;
        }
        return false;
    }

    struct Step {
        std::string command;
        std::function<void()> action;
        std::size_t from;
    };

    FakeServer* fake_ = nullptr;
    std::deque<Step> next_;
    std::string command_;
    std::function<void()> action_;
    std::function<bool()> ready_;
    std::size_t from_ = 0;
    bool running_ = false;
    bool ran_ = false;
    bool failed_ = false;
};

/// Runs `outer` while the fake server holds the replies of `command`; once the command is
/// logged, `handler` runs inside the wait. Expects the handler to have run and to have thrown
/// nothing but API::ReentrantCall; returns whether it threw that, i.e. whether its call was
/// refused.
inline bool RefusedInWait(FakeServer& fake, const std::string& command, const std::function<void()>& outer,
                          const std::function<void()>& handler)
{
    bool refused = false;
    ActionInWait action(fake, command, [&] {
        try {
            handler();
        } catch (const API::ReentrantCall&) {
            refused = true;
        }
    });
    outer();
    EXPECT_TRUE(action.succeeded()) << "the handler did not run, or failed otherwise";
    return refused;
}

/// Holds the replies of a command and installs a wait check that ends every wait once the fake
/// server has logged the `occurrence`-th request of the command from now on (the earlier ones are
/// answered as they come, the later ones once the check goes), the way Ctrl-C ends a script's call
/// once a request went out: with Interrupted, no object gone. Removes the check and lets the
/// replies go when it goes.
class EndedOnceLogged {
public:
    EndedOnceLogged(FakeServer& fake, std::string command, std::size_t occurrence = 1)
        : fake_(fake), command_(std::move(command)), occurrence_(occurrence), from_(fake.log().size())
    {
        fake_.defer(command_);
        current() = this;
        Korvanta::RPC::WaitInterruption::Install(&Check);
    }
    ~EndedOnceLogged()
    {
        Korvanta::RPC::WaitInterruption::Install(nullptr);
        current() = nullptr;
        try {
            fake_.release(command_);
            fake_.reset(command_);
        } catch (...) {
        }
    }
    EndedOnceLogged(const EndedOnceLogged&) = delete;
    EndedOnceLogged& operator=(const EndedOnceLogged&) = delete;

private:
    static EndedOnceLogged*& current()
    {
        static EndedOnceLogged* active = nullptr;
        return active;
    }

    static bool Check() noexcept
    {
        EndedOnceLogged* self = current();
        if (self == nullptr)
            return false;
        if (self->ended_)
            return true;
        try {
            std::size_t seen = 0;
            for (const FakeServer::LogEntry& entry : self->fake_.log(self->from_)) {
                if (entry.command != self->command_)
                    continue;
                if (++seen == self->occurrence_) {
                    self->ended_ = true;
                    return true;
                }
                if (seen > self->released_) {
                    self->fake_.release(self->command_, entry.messageId);
                    self->released_ = seen;
                }
            }
        } catch (...) {
        }
        return false;
    }

    FakeServer& fake_;
    std::string command_;
    std::size_t occurrence_;
    std::size_t from_;
    std::size_t released_ = 0;
    bool ended_ = false;
};

/// Ends the first wait of the calls made in its lifetime by a deadline, put in force on `client`,
/// that has passed already, while the replies of `command` are held: a call whose first request
/// is `command` meets the deadline once that request went out (Client::ConnectionTimeout). The
/// held replies go, and the command is answered at once again, when this goes.
class EndedByDeadline {
public:
    EndedByDeadline(FakeServer& fake, const Korvanta::RPC::Client& client, std::string command)
        : fake_(fake), command_(std::move(command)),
          deadline_((fake_.defer(command_), client), Korvanta::RPC::Client::Clock::now())
    {
    }
    ~EndedByDeadline()
    {
        try {
            fake_.release(command_);
            fake_.reset(command_);
        } catch (...) {
        }
    }
    EndedByDeadline(const EndedByDeadline&) = delete;
    EndedByDeadline& operator=(const EndedByDeadline&) = delete;

private:
    FakeServer& fake_;
    std::string command_;
    Korvanta::RPC::Client::ScopedDeadline deadline_;
};

/// How a call ended: it returned, or a wait check ended it with objects gone, or otherwise.
enum class CallEnd { Returned, ObjectsGone, Interrupted };

inline std::ostream& operator<<(std::ostream& out, CallEnd end)
{
    return out << (end == CallEnd::Returned      ? "returned"
                   : end == CallEnd::ObjectsGone ? "objects gone"
                                                 : "interrupted");
}

/// Makes the call (inside an ActionInWait's scope, say) and tells how it ended; other exceptions
/// pass through.
inline CallEnd EndOf(const std::function<void()>& call)
{
    try {
        call();
        return CallEnd::Returned;
    } catch (const Korvanta::RPC::WaitInterruption::Interrupted& interrupted) {
        return interrupted.ObjectsGone() ? CallEnd::ObjectsGone : CallEnd::Interrupted;
    }
}

} // namespace pvtest

#endif
