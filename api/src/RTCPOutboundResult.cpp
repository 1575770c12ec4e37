/*
 * Holds the number of packets sent from one outbound RTCP record. The constructor takes that
 * number alone, Initialize() offers it as the PacketsSent attribute, and NumberOfPacketsSentGet()
 * returns it without a request to the server.
 */
#include "RTCPOutboundResult.h"

#include "RTCPSessionInfo.h"

namespace API {

RTCPOutboundResult::RTCPOutboundResult(RTCPSessionInfo& snapshot,
                                       const Korvanta::Communication::RTCP::OutboundResult& record)
    : AbstractObject(snapshot, "Outbound"), mPacketsSent(record.packetsSent)
{
}

RTCPOutboundResult::~RTCPOutboundResult() = default;

bool RTCPOutboundResult::Initialize()
{
    RegisterAttribute("PacketsSent", &RTCPOutboundResult::NumberOfPacketsSentGet);
    return AbstractObject::Initialize();
}

bool RTCPOutboundResult::Finalize()
{
    return AbstractObject::Finalize();
}

int64_t RTCPOutboundResult::NumberOfPacketsSentGet() const
{
    return mPacketsSent;
}

} // namespace API
