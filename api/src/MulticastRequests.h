#pragma once

// The requests of a traffic server's IGMP and MLD services. "<Service>.Create" applies to the IP
// configuration (layer 3) of the port, the session and counter creations to the protocol or the
// session they belong to, the schedule creations to the member (listener) session; the others to
// the object itself. Addresses travel as text (an IPv4 address dotted, an IPv6 address in eight
// groups of four lower-case hexadecimal digits), a filter mode as 0 (exclude) or 1 (include). The
// versions, filter modes and counter readings are in
// MulticastRecords.h.

#include <vector>

#include "IPv4Address.h"
#include "IPv6Address.h"
#include "MulticastRecords.h"
#include "RemoteId.h"
#include "Request.h"
#include "ScheduleRequests.h"

namespace Korvanta {
namespace Communication {
namespace IGMP {

struct Destroy;
/// The IGMP engine of the configuration; its destruction.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
struct DestroySession;
/// A member session of the protocol for a group; its destruction.
struct CreateSession : ObjectRequest<RPC::RemoteId(Version, IPv4Address)>, UndoneBy<DestroySession> {};
struct DestroySession : ObjectRequest<void()> {};
/// Joins or leaves the group now (versions 1 and 2).
struct Join : ObjectRequest<void()> {};
struct Leave : ObjectRequest<void()> {};
/// Sets the source filter now (version 3).
struct IPMulticastListen : ObjectRequest<void(FilterMode, std::vector<IPv4Address>)> {};
/// Schedules of a member session.
struct CreateJoinSchedule : ObjectRequest<RPC::RemoteId()>, UndoneBy<Communication::Schedule::Destroy> {};
struct CreateLeaveSchedule : ObjectRequest<RPC::RemoteId()>, UndoneBy<Communication::Schedule::Destroy> {};
struct CreateIPMulticastListenSchedule : ObjectRequest<RPC::RemoteId()>, UndoneBy<Communication::Schedule::Destroy> {};

namespace Schedule {
/// The source filter a listen schedule applies.
struct SetFilterMode : ObjectRequest<void(FilterMode)> {};
struct SetSourceList : ObjectRequest<void(std::vector<IPv4Address>)> {};
} // namespace Schedule

namespace ProtocolInfo {
struct Destroy;
/// The protocol-wide counters object of the protocol; its destruction.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
} // namespace ProtocolInfo

namespace SessionInfo {
struct Destroy;
/// The counters object of a member session; its destruction.
struct CreateMemberInfo : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
} // namespace SessionInfo

} // namespace IGMP

namespace MLD {

struct Destroy;
/// The MLD engine of the configuration; its destruction.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
struct DestroySession;
/// A listener session of the protocol for a multicast address; its destruction.
struct CreateSession : ObjectRequest<RPC::RemoteId(Version, IPv6Address)>, UndoneBy<DestroySession> {};
struct DestroySession : ObjectRequest<void()> {};
/// Starts or stops listening now (version 1).
struct StartListening : ObjectRequest<void()> {};
struct StopListening : ObjectRequest<void()> {};
/// Sets the source filter now (version 2).
struct IPv6MulticastListen : ObjectRequest<void(FilterMode, std::vector<IPv6Address>)> {};
/// Schedules of a listener session.
struct CreateStartSchedule : ObjectRequest<RPC::RemoteId()>, UndoneBy<Communication::Schedule::Destroy> {};
struct CreateStopSchedule : ObjectRequest<RPC::RemoteId()>, UndoneBy<Communication::Schedule::Destroy> {};
struct CreateIPMulticastListenSchedule : ObjectRequest<RPC::RemoteId()>, UndoneBy<Communication::Schedule::Destroy> {};

namespace Schedule {
/// The source filter a listen schedule applies.
struct SetFilterMode : ObjectRequest<void(FilterMode)> {};
struct SetSourceList : ObjectRequest<void(std::vector<IPv6Address>)> {};
} // namespace Schedule

namespace ProtocolInfo {
struct Destroy;
/// The protocol-wide counters object of the protocol; its destruction.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
} // namespace ProtocolInfo

namespace SessionInfo {
struct Destroy;
/// The counters object of a listener session; its destruction.
struct CreateSessionInfo : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
} // namespace SessionInfo

} // namespace MLD
} // namespace Communication
} // namespace Korvanta
