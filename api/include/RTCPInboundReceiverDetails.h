#pragma once

#include <cstdint>

#include "AbstractObject.h"
#include "RTCPRecords.h"

namespace API {

class RTCPInboundResult;

/// One receiver report block that a remote source of an RTCP session sent, as one snapshot
/// fetched it; it never changes afterwards. No getter blocks or throws. Owned by the inbound
/// result.
class RTCPInboundReceiverDetails : public AbstractObject
{
public:
    /// Keeps a copy of the block; sends nothing. May throw std::bad_alloc.
    RTCPInboundReceiverDetails(RTCPInboundResult& result, const Korvanta::Communication::RTCP::ReceiverDetails& block);
    ~RTCPInboundReceiverDetails() override;

    /// Registers the eight attributes. May throw std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    int64_t SSRCGet() const;
    int64_t RemoteJitterGet() const;
    int64_t RemotePacketLossGet() const;
    double RemoteFractionLossGet() const;
    int64_t RemoteExtendedHighestSequenceGet() const;
    int64_t RemoteLastSenderReportGet() const;
    int64_t RemoteDelaySinceLastSenderReportGet() const;
    double RemoteAverageTransmissionDelayGet() const;

private:
    const Korvanta::Communication::RTCP::ReceiverDetails mBlock;
};

} // namespace API
