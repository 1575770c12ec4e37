#pragma once

// The requests of a traffic server's RTP service. RTP.Create applies to the port the session is
// made on and answers with the session's identifier; the others apply to the session. Secrets,
// pads and payload bytes travel as raw bytes in one STRING. The service has no request that
// destroys a session or stops its outbound direction.

#include <string>
#include <vector>

#include "RTPRecords.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace RTP {

struct Create : ObjectRequest<RPC::RemoteId()> {};
struct StartInbound : ObjectRequest<void()> {};
struct StopInbound : ObjectRequest<void()> {};
struct StartOutbound : ObjectRequest<void()> {};
/// The packets received last, at most `count` of them.
struct GetLastPackets : ObjectRequest<std::vector<PacketInfo>(int)> {};
struct SetLocalPort : ObjectRequest<void(int)> {};
struct SetRemoteAddress : ObjectRequest<void(std::string)> {};
struct SetRemotePort : ObjectRequest<void(int)> {};
/// The 32-bit SSRC, zero-extended.
struct SetLocalSSRC : ObjectRequest<void(long long)> {};
struct SetOutboundInterPacketGap : ObjectRequest<void(long long)> {};
struct SetOutboundMinimumPacketSize : ObjectRequest<void(int)> {};
struct SetOutboundSecret : ObjectRequest<void(std::vector<unsigned char>)> {};
struct SetOutboundPad : ObjectRequest<void(std::vector<unsigned char>)> {};
struct SetOutboundEncryptionProtocol : ObjectRequest<void(EncryptionProtocol)> {};
struct SetOutboundAuthenticationProtocol : ObjectRequest<void(AuthenticationProtocol)> {};
struct SetOutboundLossFraction : ObjectRequest<void(double)> {};
/// The whole list of contributing sources, one INT64 node.
struct SetOutboundContributingSources : ObjectRequest<void(std::vector<long long>)> {};
struct SetOutboundInitialTimeStamp : ObjectRequest<void(long long)> {};
struct SetOutboundPayloadBlock : ObjectRequest<void(std::vector<PayloadBlock>)> {};
struct SetOutboundForceWrongMac : ObjectRequest<void(bool)> {};
struct SetInboundTimeStampUnits : ObjectRequest<void(double)> {};
struct SetInboundSecret : ObjectRequest<void(std::vector<unsigned char>)> {};
struct SetInboundPad : ObjectRequest<void(std::vector<unsigned char>)> {};
struct SetInboundEncryptionProtocol : ObjectRequest<void(EncryptionProtocol)> {};
struct SetInboundAuthenticationProtocol : ObjectRequest<void(AuthenticationProtocol)> {};
struct SetInboundPayloadBufferSize : ObjectRequest<void(int)> {};
/// The receiver counters, one set per remote source.
struct GetInboundResults : ObjectRequest<std::vector<InboundCounters>()> {};
/// The sender counters.
struct GetOutboundResult : ObjectRequest<OutboundCounters()> {};

} // namespace RTP
} // namespace Communication
} // namespace Korvanta
