#pragma once

// The requests of a traffic server's DHCPv4 service. DHCPv4.Create applies to the port the client
// is made on, DHCPv4.SessionInfo.CreateSessionInfo to the client; the others to the object itself.
// Timeouts and lease times are nanoseconds.

#include <map>
#include <string>
#include <utility>

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace DHCPv4 {

/// The retransmission policy of the client, as the server numbers it.
enum class RetransmissionPolicy {
    Unknown = 100,
    RfcSuggested = 110,
    FixedTiming = 120,
};

/// A new DHCPv4 client on the port.
struct Create : ObjectRequest<RPC::RemoteId()> {};
/// Runs the DHCP exchange; fails with DHCPFailed when no offer or acknowledgement comes.
struct Perform : ObjectRequest<void()> {};
/// Releases the lease.
struct Release : ObjectRequest<void()> {};
struct GetRetransmissionPolicy : ObjectRequest<RetransmissionPolicy()> {};
struct SetRetransmissionPolicy : ObjectRequest<void(RetransmissionPolicy)> {};
/// Whether the client asks for broadcast answers; not every server knows it.
struct GetBroadcastFlag : ObjectRequest<bool()> {};
struct SetBroadcastFlag : ObjectRequest<void(bool)> {};
/// Whether the server releases the lease when the port is destroyed.
struct GetReleaseEnabled : ObjectRequest<bool()> {};
struct SetReleaseEnabled : ObjectRequest<void(bool)> {};
/// The discover stage: its first timeout and its number of retransmissions.
struct GetInitialDiscoverTimeout : ObjectRequest<long long()> {};
struct SetInitialDiscoverTimeout : ObjectRequest<void(long long)> {};
struct GetMaximumDiscoverRetries : ObjectRequest<int()> {};
struct SetMaximumDiscoverRetries : ObjectRequest<void(int)> {};
/// The request stage, likewise.
struct GetInitialRequestTimeout : ObjectRequest<long long()> {};
struct SetInitialRequestTimeout : ObjectRequest<void(long long)> {};
struct GetMaximumRequestRetries : ObjectRequest<int()> {};
struct SetMaximumRequestRetries : ObjectRequest<void(int)> {};

namespace SessionInfo {

/// A new session-information object of the client.
struct CreateSessionInfo : ObjectRequest<RPC::RemoteId()> {};
/// The time of the reading and the message counters by name.
struct GetCurrentStats : ObjectRequest<std::pair<long long, std::map<std::string, long long>>()> {};
/// The next-server, relay-agent and DHCP server addresses of the lease, as text.
struct GetSiAddr : ObjectRequest<std::string()> {};
struct GetGiAddr : ObjectRequest<std::string()> {};
struct GetDHCPServerAddr : ObjectRequest<std::string()> {};
struct GetLeaseTime : ObjectRequest<long long()> {};
struct GetTransactionID : ObjectRequest<int()> {};
/// The options received, by option number.
struct GetDHCPOptions : ObjectRequest<std::map<long long, std::string>()> {};

} // namespace SessionInfo

} // namespace DHCPv4
} // namespace Communication
} // namespace Korvanta
