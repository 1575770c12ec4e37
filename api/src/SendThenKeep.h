#pragma once

#include "Engagement.h"
#include "WaitInterruption.h"

namespace API {
namespace Detail {

/// Sends `value` with Req on behalf of `sender` (an object of the tree mirrored on a server) and,
/// once the server took it, keeps it in `field`. A wait that the installed check ended
/// (Korvanta::RPC::WaitInterruption::Interrupted) comes after the request went out: the value is
/// kept then too, while the sender lives, so that its getter answers what the server holds.
/// Blocks on the server; throws its remote and connection errors (the field unchanged then) and
/// Interrupted.
template <class Req, class Sender, class Field, class Value>
void SendThenKeep(const Sender& sender, Field& field, const Value& value)
{
    const Engagement sending(sender);
    try {
        sender.template send<Req>(value);
    } catch (const Korvanta::RPC::WaitInterruption::Interrupted&) {
        if (sending.Lives())
            field = value;
        throw;
    }
    field = value;
}

} // namespace Detail
} // namespace API
