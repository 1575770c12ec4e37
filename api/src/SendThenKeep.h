#pragma once

namespace API {
namespace Detail {

/// Sends `value` with Req on behalf of `sender` (an object mirrored on a server) and, once the
/// server took it, keeps it in `field`. Blocks on the server; throws its remote and connection
/// errors, the field unchanged then.
template <class Req, class Sender, class Field, class Value>
void SendThenKeep(const Sender& sender, Field& field, const Value& value)
{
    sender.template send<Req>(value);
    field = value;
}

} // namespace Detail
} // namespace API
