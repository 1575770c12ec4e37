#pragma once

// The requests of a traffic server's DHCPv6 service. DHCPv6.Create applies to the port the client
// is made on, DHCPv6.SessionInfo.CreateSessionInfo to the client; the others to the object itself.
// Times are nanoseconds.

#include <map>
#include <string>
#include <utility>

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace DHCPv6 {

/// The retransmission policy of the client, as the server numbers it.
enum class RetransmissionPolicy {
    Unknown = 100,
    RfcSuggested = 110,
    FixedTiming = 120,
};

/// A new DHCPv6 client on the port.
struct Create : ObjectRequest<RPC::RemoteId()> {};
/// Runs the DHCPv6 exchange; fails with DHCPFailed when no reply comes in the solicit or request
/// stage.
struct Perform : ObjectRequest<void()> {};
/// Releases the obtained address.
struct Release : ObjectRequest<void()> {};
/// Whether the server releases the address when the port is destroyed.
struct GetReleaseEnabled : ObjectRequest<bool()> {};
struct SetReleaseEnabled : ObjectRequest<void(bool)> {};
struct GetRetransmissionPolicy : ObjectRequest<RetransmissionPolicy()> {};
struct SetRetransmissionPolicy : ObjectRequest<void(RetransmissionPolicy)> {};
/// The retransmission parameters of the Solicit message.
struct SetSolicitInitialTimeout : ObjectRequest<void(long long)> {};
struct GetSolicitInitialTimeout : ObjectRequest<long long()> {};
struct SetSolicitMaxTimeout : ObjectRequest<void(long long)> {};
struct GetSolicitMaxTimeout : ObjectRequest<long long()> {};
struct SetSolicitMaxRetries : ObjectRequest<void(int)> {};
struct GetSolicitMaxRetries : ObjectRequest<int()> {};
struct SetSolicitMaxDuration : ObjectRequest<void(long long)> {};
struct GetSolicitMaxDuration : ObjectRequest<long long()> {};
/// The retransmission parameters of the Request message.
struct SetRequestInitialTimeout : ObjectRequest<void(long long)> {};
struct GetRequestInitialTimeout : ObjectRequest<long long()> {};
struct SetRequestMaxTimeout : ObjectRequest<void(long long)> {};
struct GetRequestMaxTimeout : ObjectRequest<long long()> {};
struct SetRequestMaxRetries : ObjectRequest<void(int)> {};
struct GetRequestMaxRetries : ObjectRequest<int()> {};
struct SetRequestMaxDuration : ObjectRequest<void(long long)> {};
struct GetRequestMaxDuration : ObjectRequest<long long()> {};
/// The retransmission parameters of the Confirm message.
struct SetConfirmInitialTimeout : ObjectRequest<void(long long)> {};
struct GetConfirmInitialTimeout : ObjectRequest<long long()> {};
struct SetConfirmMaxTimeout : ObjectRequest<void(long long)> {};
struct GetConfirmMaxTimeout : ObjectRequest<long long()> {};
struct SetConfirmMaxRetries : ObjectRequest<void(int)> {};
struct GetConfirmMaxRetries : ObjectRequest<int()> {};
struct SetConfirmMaxDuration : ObjectRequest<void(long long)> {};
struct GetConfirmMaxDuration : ObjectRequest<long long()> {};
/// The retransmission parameters of the Renew message.
struct SetRenewInitialTimeout : ObjectRequest<void(long long)> {};
struct GetRenewInitialTimeout : ObjectRequest<long long()> {};
struct SetRenewMaxTimeout : ObjectRequest<void(long long)> {};
struct GetRenewMaxTimeout : ObjectRequest<long long()> {};
struct SetRenewMaxRetries : ObjectRequest<void(int)> {};
struct GetRenewMaxRetries : ObjectRequest<int()> {};
struct SetRenewMaxDuration : ObjectRequest<void(long long)> {};
struct GetRenewMaxDuration : ObjectRequest<long long()> {};
/// The retransmission parameters of the Inform message.
struct SetInformInitialTimeout : ObjectRequest<void(long long)> {};
struct GetInformInitialTimeout : ObjectRequest<long long()> {};
struct SetInformMaxTimeout : ObjectRequest<void(long long)> {};
struct GetInformMaxTimeout : ObjectRequest<long long()> {};
struct SetInformMaxRetries : ObjectRequest<void(int)> {};
struct GetInformMaxRetries : ObjectRequest<int()> {};
struct SetInformMaxDuration : ObjectRequest<void(long long)> {};
struct GetInformMaxDuration : ObjectRequest<long long()> {};

namespace SessionInfo {

/// A new session-information object of the client.
struct CreateSessionInfo : ObjectRequest<RPC::RemoteId()> {};
/// The time of the reading and the message counters by name.
struct GetCurrentStats : ObjectRequest<std::pair<long long, std::map<std::string, long long>>()> {};

} // namespace SessionInfo

} // namespace DHCPv6
} // namespace Communication
} // namespace Korvanta
