#pragma once

#include "CommunicationException.h"
#include "PacketvaneServer.h"

namespace API {

/// `value` once it fits the wire type R (such as a RangedValue); a value that does not is refused
/// as the server would refuse it: the wire error R raises (InvalidConfig carrying the value) goes
/// through the server's error table, so that the caller gets the API exception the table gives
/// for it (PrivateExceptions::InvalidConfig). Sends nothing; does not block.
template <class R, class T>
T try_instantiate(PacketvaneServer& server, T value)
{
    try {
        return static_cast<T>(R(value));
    } catch (const Korvanta::Communication::Exception& error) {
        server.HandleError(error);
        throw;
    }
}

} // namespace API
