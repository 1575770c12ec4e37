#pragma once

#include "Engagement.h"
#include "WaitEndedAfterSending.h"

namespace API {
namespace Detail {

/// Runs `send()`, which sends on behalf of `sender` (an object of the tree mirrored on a server,
/// the one whose cache `keep()` writes), and once the server took it runs `keep()`, which keeps
/// what the request carried: one field or several, each in the form the cache holds it. A wait
/// that ended early, by the installed check or a deadline (WaitEndedAfterSending), comes after
/// the request went out: `keep()` runs then too, while the sender lives, so that the sender tells
/// what the server holds. Several requests in a row take one call each, so that each kept value
/// follows the request that carried it. Blocks while `send()` does; throws ReentrantCall (nothing
/// sent then), what `send()` throws (nothing kept then, but for a wait that ended early) and what
/// `keep()` throws.
template <class Sender, class Send, class Keep>
void SendThenKeep(const Sender& sender, Send send, Keep keep)
{
    const Engagement sending(sender);
    try {
        send();
    } catch (...) {
        if (WaitEndedAfterSending() && sending.Lives())
            keep();
        throw;
    }
    keep();
}

/// The form above for one field: keeps `value` in `field` once `send()` went out.
template <class Sender, class Field, class Value, class Send>
void SendThenKeep(const Sender& sender, Field& field, const Value& value, Send send)
{
    SendThenKeep(sender, send, [&field, &value] { field = value; });
}

/// Sends `value` with Req on behalf of `sender` and keeps it in `field` (the form above), so that
/// its getter answers what the server holds. Blocks on the server; throws its remote and
/// connection errors (the field unchanged then) and Interrupted.
template <class Req, class Sender, class Field, class Value>
void SendThenKeep(const Sender& sender, Field& field, const Value& value)
{
    SendThenKeep(sender, field, value, [&] { sender.template send<Req>(value); });
}

} // namespace Detail
} // namespace API
