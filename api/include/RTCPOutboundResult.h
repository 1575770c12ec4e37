#pragma once

#include <cstdint>

#include "AbstractObject.h"
#include "RTCPRecords.h"

namespace API {

class RTCPSessionInfo;

/// The number of RTCP packets an RTCP session had sent when one snapshot fetched it; it never
/// changes afterwards. Owned by the snapshot.
class RTCPOutboundResult : public AbstractObject
{
public:
    /// Keeps the packet count; sends nothing. May throw std::bad_alloc.
    RTCPOutboundResult(RTCPSessionInfo& snapshot, const Korvanta::Communication::RTCP::OutboundResult& record);
    ~RTCPOutboundResult() override;

    /// Registers "PacketsSent". May throw std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// The packet count. Does not block or throw.
    int64_t NumberOfPacketsSentGet() const;

private:
    const int64_t mPacketsSent;
};

} // namespace API
