/*
 * Presents the sending-side counters of an RTP session. The constructor fetches them once, a
 * refresh replaces the whole set, and the getters read the local copy without a request. Values
 * read before and after a refresh therefore come from different fetches and should not be
 * combined.
 */
#include "RTPOutboundResult.h"

#include "RTPCounterLookup.h"
#include "RTPProtocol.h"
#include "RTPRequests.h"
#include "RTPSessionInfo.h"

namespace API {

namespace RTPRequests = Korvanta::Communication::RTP;
using Korvanta::Communication::RTP::OutboundCounters;
using Korvanta::Communication::RTP::OutboundResultId;

class RTPOutboundResult::Impl
{
public:
    explicit Impl(RTPSessionInfo& owner) : info(&owner), session(owner.GetRTPProtocol()) {}

    /// Replaces the counters by the server's, or leaves them when the request fails.
    void fetch() { counters = session->send<RTPRequests::GetOutboundResult>(); }

    RTPSessionInfo* info;
    // Used by fetch() to send the request, so the session has to outlive this result.
    RTPProtocol* session;
    OutboundCounters counters;
};

RTPOutboundResult::RTPOutboundResult(RTPSessionInfo& info) : AbstractObject(info, "Outbound"), mImpl(new Impl(info))
{
    // Fetching here means a finished object has had one successful answer; if the request throws,
    // construction fails.
    mImpl->fetch();
}

RTPOutboundResult::~RTPOutboundResult() = default;

bool RTPOutboundResult::Initialize()
{
    RegisterAttribute("SequenceNumberWrapArounds", &RTPOutboundResult::SequenceNumberWrapAroundsGet);
    RegisterAttribute("TimestampWrapArounds", &RTPOutboundResult::TimestampWrapAroundsGet);
    RegisterAttribute("PacketsSent", &RTPOutboundResult::NumberOfPacketsSentGet);
    RegisterAttribute("OctetsSent", &RTPOutboundResult::NumberOfOctetsSentGet);
    RegisterAttribute("PacketsLost", &RTPOutboundResult::NumberOfPacketsLostGet);
    return AbstractObject::Initialize();
}

bool RTPOutboundResult::Finalize()
{
    return AbstractObject::Finalize();
}

// The object stays the same and only its counters change, so pointers to it remain usable after a
// refresh.
void RTPOutboundResult::RefreshImpl()
{
    mImpl->fetch();
}

// Throws CounterUnavailable when the last answer did not hold the counter, rather than returning
// 0.
int64_t RTPOutboundResult::CounterGet(OutboundResultId id) const
{
    return Detail::RTPCounterLookup(mImpl->counters, id);
}

int64_t RTPOutboundResult::TimestampWrapAroundsGet() const
{
    return CounterGet(OutboundResultId::TimestampWrapArounds);
}

int64_t RTPOutboundResult::SequenceNumberWrapAroundsGet() const
{
    return CounterGet(OutboundResultId::SequenceNumberWrapArounds);
}

int64_t RTPOutboundResult::NumberOfPacketsSentGet() const
{
    return CounterGet(OutboundResultId::NumberOfPacketsSent);
}

int64_t RTPOutboundResult::NumberOfOctetsSentGet() const
{
    return CounterGet(OutboundResultId::NumberOfOctetsSent);
}

int64_t RTPOutboundResult::NumberOfPacketsLostGet() const
{
    return CounterGet(OutboundResultId::NumberOfPacketsLost);
}

} // namespace API
