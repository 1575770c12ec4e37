#pragma once

namespace Korvanta::RPC {

class RequestSender;

/// Where the layer above sees every request that an object sends through its RequestSender, so
/// that it can refuse a request, and know which objects wait for a reply. The hooks are installed
/// once for the process; without them requests pass unseen.
class SendGate {
public:
    /// Called before an object sends a request. `waits`: the sender is about to wait for the
    /// reply, and the returned token names that wait until Leave. Throws to refuse the request
    /// (nothing is sent then).
    using Enter = unsigned long long (*)(const RequestSender& sender, bool waits);
    /// Called with the token of Enter once the wait has ended, however it ended. Never throws.
    using Leave = void (*)(unsigned long long token) noexcept;

    /// Installs the hooks for every later request (nulls remove them). Call before the first
    /// request, from one thread. Non-blocking; never throws.
    static void Install(Enter enter, Leave leave) noexcept;

    /// Lets a request of `sender` through the installed hook (which may throw to refuse it).
    /// Non-blocking beyond the hook.
    static void Admit(const RequestSender& sender);

    /// The wait of a blocking request: admitted on construction (which may throw to refuse the
    /// request), ended on destruction. Non-blocking beyond the hooks.
    class Wait {
    public:
        explicit Wait(const RequestSender& sender);
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

    private:
        unsigned long long token_ = 0;
    };
};

} // namespace Korvanta::RPC
