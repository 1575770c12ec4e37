/*
 * Exposes one receiver block of an inbound RTCP result as read-only values. The constructor takes
 * the block into mBlock, Initialize() registers one attribute per getter, and each getter returns
 * one field of the block, sending no request. RTCPInboundResult builds one such object for each
 * block of its record and owns it.
 */
#include "RTCPInboundReceiverDetails.h"

#include "RTCPInboundResult.h"

namespace API {

RTCPInboundReceiverDetails::RTCPInboundReceiverDetails(RTCPInboundResult& result,
                                                       const Korvanta::Communication::RTCP::ReceiverDetails& block)
    : AbstractObject(result, "ReceiverDetails"), mBlock(block)
{
}

RTCPInboundReceiverDetails::~RTCPInboundReceiverDetails() = default;

bool RTCPInboundReceiverDetails::Initialize()
{
    RegisterAttribute("SSRC", &RTCPInboundReceiverDetails::SSRCGet);
    RegisterAttribute("RemoteJitter", &RTCPInboundReceiverDetails::RemoteJitterGet);
    RegisterAttribute("RemotePacketLoss", &RTCPInboundReceiverDetails::RemotePacketLossGet);
    RegisterAttribute("RemoteFractionLoss", &RTCPInboundReceiverDetails::RemoteFractionLossGet);
    RegisterAttribute("RemoteExtendedHighestSequence", &RTCPInboundReceiverDetails::RemoteExtendedHighestSequenceGet);
    RegisterAttribute("RemoteLastSenderReport", &RTCPInboundReceiverDetails::RemoteLastSenderReportGet);
    RegisterAttribute("RemoteDelaySinceLastSenderReport",
                      &RTCPInboundReceiverDetails::RemoteDelaySinceLastSenderReportGet);
    RegisterAttribute("RemoteAverageTransmissionDelay", &RTCPInboundReceiverDetails::RemoteAverageTransmissionDelayGet);
    return AbstractObject::Initialize();
}

// There are no child objects to release here, so the base class does all the work.
bool RTCPInboundReceiverDetails::Finalize()
{
    return AbstractObject::Finalize();
}

// An SSRC is an unsigned 32-bit number in RTCP; int64_t holds its largest value, 4294967295,
// without turning negative.
int64_t RTCPInboundReceiverDetails::SSRCGet() const
{
    return mBlock.ssrc;
}

int64_t RTCPInboundReceiverDetails::RemoteJitterGet() const
{
    return mBlock.jitter;
}

int64_t RTCPInboundReceiverDetails::RemotePacketLossGet() const
{
    return mBlock.packetLoss;
}

double RTCPInboundReceiverDetails::RemoteFractionLossGet() const
{
    return mBlock.fractionLoss;
}

// Returned undivided: in RTCP the upper 16 bits count the wraps of the sequence number, so 65541
// is number 5 after one wrap.
int64_t RTCPInboundReceiverDetails::RemoteExtendedHighestSequenceGet() const
{
    return mBlock.extendedHighestSequence;
}

int64_t RTCPInboundReceiverDetails::RemoteLastSenderReportGet() const
{
    return mBlock.lastSenderReport;
}

// No unit is converted here, so the value has the unit the record gives it.
int64_t RTCPInboundReceiverDetails::RemoteDelaySinceLastSenderReportGet() const
{
    return mBlock.delaySinceLastSenderReport;
}

double RTCPInboundReceiverDetails::RemoteAverageTransmissionDelayGet() const
{
    return mBlock.averageTransmissionDelay;
}

} // namespace API
