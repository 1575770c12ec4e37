#pragma once

// The requests of a traffic server's PPPoE client service. PPPoE.Client.Create applies to the port
// the client is made on; the others to the client itself.

#include <string>

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace PPPoE {
namespace Client {

/// The state of a PPPoE client as the server reports it (an integer in replies).
enum class Status {
    Initial = 0,
    Discovering = 1,
    Requesting = 2,
    SessionActive = 3,
    Terminated = 4,
};

/// A new PPPoE client on the port.
struct Create : ObjectRequest<RPC::RemoteId()> {};
/// The service name the client asks for.
struct SetServiceName : ObjectRequest<void(std::string)> {};
/// Runs discovery and session set-up; answers the PPPoE session id.
struct Start : ObjectRequest<int()> {};
/// Ends the session.
struct Terminate : ObjectRequest<void()> {};
/// The client's state, a number of Status.
struct GetStatus : ObjectRequest<int()> {};

} // namespace Client
} // namespace PPPoE
} // namespace Communication
} // namespace Korvanta
