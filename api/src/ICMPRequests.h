#pragma once

// The requests of a traffic server's ICMPv4 and ICMPv6 services that the echo sessions send.
// CreateSession applies to the port the session is made on and carries the ICMP identifier; the
// others apply to the echo session. Intervals are nanoseconds. The counter readings are in
// ICMPRecords.h.

#include <string>

#include "ICMPRecords.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace ICMPv4 {

struct DestroySession;
/// A new echo session on the port with this identifier.
struct CreateSession : ObjectRequest<RPC::RemoteId(int)>, UndoneBy<DestroySession> {};
struct DestroySession : ObjectRequest<void()> {};
/// The destination, as the caller wrote it.
struct SetDestinationIP : ObjectRequest<void(std::string)> {};
/// Payload bytes of each echo request.
struct SetDataSize : ObjectRequest<void(int)> {};
struct SetEchoLoopCount : ObjectRequest<void(long long)> {};
struct SetEchoLoopInterval : ObjectRequest<void(long long)> {};
struct SetTTL : ObjectRequest<void(int)> {};
struct SetTypeOfService : ObjectRequest<void(int)> {};
/// One echo request now.
struct SendEchoRequest : ObjectRequest<void()> {};
struct StartEchoLoop : ObjectRequest<void()> {};
struct StopEchoLoop : ObjectRequest<void()> {};
/// Resets the session's counters.
struct ClearStats : ObjectRequest<void()> {};

} // namespace ICMPv4

namespace ICMPv6 {

struct DestroySession;
/// A new echo session on the port with this identifier.
struct CreateSession : ObjectRequest<RPC::RemoteId(int)>, UndoneBy<DestroySession> {};
struct DestroySession : ObjectRequest<void()> {};
/// The destination, as the caller wrote it.
struct SetDestinationIP : ObjectRequest<void(std::string)> {};
/// Payload bytes of each echo request.
struct SetDataSize : ObjectRequest<void(int)> {};
struct SetEchoLoopCount : ObjectRequest<void(long long)> {};
struct SetEchoLoopInterval : ObjectRequest<void(long long)> {};
struct SetHopLimit : ObjectRequest<void(int)> {};
struct SetTrafficClass : ObjectRequest<void(int)> {};
/// One echo request now.
struct SendEchoRequest : ObjectRequest<void()> {};
struct StartEchoLoop : ObjectRequest<void()> {};
struct StopEchoLoop : ObjectRequest<void()> {};
/// Resets the session's counters.
struct ClearStats : ObjectRequest<void()> {};

} // namespace ICMPv6
} // namespace Communication
} // namespace Korvanta
