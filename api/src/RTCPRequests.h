#pragma once

// The requests of a traffic server's RTCP service. RTCP.Create applies to the port the session
// is made on and answers with the session's identifier; the others apply to the session. Flags
// travel as INT32 0 or 1, secrets and pads as raw bytes in one STRING. The service has no request
// that destroys a session.

#include <string>
#include <vector>

#include "RTCPRecords.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace RTCP {

struct Create : ObjectRequest<RPC::RemoteId()> {};
struct StartOutbound : ObjectRequest<void()> {};
/// Binds the session to the RTP session of that identifier.
struct WatchRTPSession : ObjectRequest<void(RPC::RemoteId)> {};
struct SetLocalPort : ObjectRequest<void(int)> {};
struct SetRemotePort : ObjectRequest<void(int)> {};
struct SetRemoteIP : ObjectRequest<void(std::string)> {};
struct SetLocalSSRC : ObjectRequest<void(long long)> {};
struct SetPacketizationPeriod : ObjectRequest<void(int)> {};
struct SetSessionBandwidth : ObjectRequest<void(int)> {};
struct SetTimestampUnit : ObjectRequest<void(int)> {};
struct SetControlTrafficFrag : ObjectRequest<void(double)> {};
struct SetSDESCName : ObjectRequest<void(std::string)> {};
struct SetSDESName : ObjectRequest<void(std::string)> {};
struct SetSDESEmail : ObjectRequest<void(std::string)> {};
struct SetSDESPhone : ObjectRequest<void(std::string)> {};
struct SetSDESLoc : ObjectRequest<void(std::string)> {};
struct SetSDESTool : ObjectRequest<void(std::string)> {};
struct SetSDESNote : ObjectRequest<void(std::string)> {};
struct SetSDESSendCName : ObjectRequest<void(bool)> {};
struct SetSDESSendName : ObjectRequest<void(bool)> {};
struct SetSDESSendEmail : ObjectRequest<void(bool)> {};
struct SetSDESSendPhone : ObjectRequest<void(bool)> {};
struct SetSDESSendLoc : ObjectRequest<void(bool)> {};
struct SetSDESSendTool : ObjectRequest<void(bool)> {};
struct SetSDESSendNote : ObjectRequest<void(bool)> {};
struct SetInboundSecret : ObjectRequest<void(std::vector<unsigned char>)> {};
struct SetInboundPad : ObjectRequest<void(std::vector<unsigned char>)> {};
struct SetOutboundSecret : ObjectRequest<void(std::vector<unsigned char>)> {};
struct SetOutboundPad : ObjectRequest<void(std::vector<unsigned char>)> {};
struct SetInboundEncryptionProtocol : ObjectRequest<void(EncryptionProtocol)> {};
struct SetOutboundEncryptionProtocol : ObjectRequest<void(EncryptionProtocol)> {};
struct SetInboundAuthenticationProtocol : ObjectRequest<void(AuthenticationProtocol)> {};
struct SetOutboundAuthenticationProtocol : ObjectRequest<void(AuthenticationProtocol)> {};
struct SetMinRtcpPacketSize : ObjectRequest<void(int)> {};
struct SetDisableRtcpReports : ObjectRequest<void(int)> {};
struct SetDisableRtcpBye : ObjectRequest<void(int)> {};
struct SetEnableRtcpXr : ObjectRequest<void(int)> {};
/// The sequence numbers, one INT32 node.
struct SetSequenceNumbers : ObjectRequest<void(std::vector<int>)> {};
struct GetInboundCaptureId : ObjectRequest<long long()> {};
struct SetOutboundCaptureId : ObjectRequest<void(long long)> {};
/// What each remote source reported, one record per source.
struct GetInboundResults : ObjectRequest<std::vector<InboundResult>()> {};
struct GetOutboundResult : ObjectRequest<OutboundResult()> {};

} // namespace RTCP
} // namespace Communication
} // namespace Korvanta
