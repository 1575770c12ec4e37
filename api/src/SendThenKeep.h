#pragma once

#include "Engagement.h"
#include "WaitInterruption.h"

namespace API {
namespace Detail {

/// Runs `send()`, which sends on behalf of `sender` (an object of the tree mirrored on a server),
/// and once the server took it keeps `value` in `field`. A wait that the installed check ended
/// (Korvanta::RPC::WaitInterruption::Interrupted) comes after the request went out: the value is
/// kept then too, while the sender lives, so that the sender tells what the server holds. Blocks
/// while `send()` does; throws ReentrantCall (nothing sent then) and what `send()` throws (the
/// field unchanged then, but for Interrupted).
template <class Sender, class Field, class Value, class Send>
void SendThenKeep(const Sender& sender, Field& field, const Value& value, Send send)
{
    const Engagement sending(sender);
    try {
        send();
    } catch (const Korvanta::RPC::WaitInterruption::Interrupted&) {
        if (sending.Lives())
            field = value;
        throw;
    }
    field = value;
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
