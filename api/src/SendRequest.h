#pragma once

#include <exception>
#include <new>
#include <string>
#include <utility>

#include "Client.h"
#include "RemoteException.h"

namespace API {
namespace Detail {

/// Throws TechnicalError "Malformed reply to <command>: <reason>". Does not block.
[[noreturn]] void ThrowMalformedReply(const std::string& command, const std::exception& reason);

/// Sends the request Req with the arguments on the client and waits for its value, without a
/// time limit. Errors of the connection and remote errors come as the client and its exception
/// mapper raise them; a reply that cannot be decoded as Req's result (a record of the wrong
/// shape, a list too short) raises TechnicalError "Malformed reply to <command>: ..." instead of
/// a decoding error.
template <class Req, class... Args>
typename Req::result_type SendRequest(const Korvanta::RPC::Client& client, Args&&... args)
{
    using Korvanta::RPC::Pack;
    const std::string command = Korvanta::RPC::Detail::CommandName<Req>();
    const std::string reply =
        client.sendAndWait(command, Pack(typename Req::argument_type(std::forward<Args>(args)...)));
    try {
        return client.deserialize_maybe_result<typename Req::result_type>(reply);
    } catch (const Korvanta::RPC::Exception&) {
        throw;
    } catch (const RemoteException&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        ThrowMalformedReply(command, error);
    }
}

} // namespace Detail
} // namespace API
