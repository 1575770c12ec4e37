/*
 * Presents the counters of one inbound RTP source as typed getters and named attributes. The
 * counters are copied in at construction and not fetched again, so an object shows one fixed
 * moment. The typed getters go through CounterGet(), which looks an identifier up in that copy and
 * throws CounterUnavailable when it is absent. They differ only in the identifier and in the type
 * they convert to.
 */
#include "RTPInboundResult.h"

#include "RTPCounterLookup.h"
#include "RTPSessionInfo.h"

namespace API {

using Korvanta::Communication::RTP::InboundCounters;
using Korvanta::Communication::RTP::InboundResultId;

class RTPInboundResult::Impl
{
public:
    Impl(RTPSessionInfo& owner, const InboundCounters& values)
        : info(&owner), session(owner.GetRTPProtocol()), counters(values)
    {
    }

    RTPSessionInfo* info;
    RTPProtocol* session;
    // A copy, so the getters do not depend on the caller's map staying alive.
    InboundCounters counters;
};

// The values are handed in rather than fetched here, unlike in RTPOutboundResult, so this class
// sends no request.
RTPInboundResult::RTPInboundResult(RTPSessionInfo& info, const InboundCounters& counters)
    : AbstractObject(info, "Inbound"), mImpl(new Impl(info, counters))
{
}

RTPInboundResult::~RTPInboundResult() = default;

bool RTPInboundResult::Initialize()
{
    // Attribute names and method names are independent: BadSeq, for one, reads
    // LastBadSequenceNumberGet(). The payload byte count has a method but no attribute.
    RegisterAttribute("SSRC", &RTPInboundResult::SSRCGet);
    RegisterAttribute("MaxSeq", &RTPInboundResult::MaxSequenceNumberGet);
    RegisterAttribute("SeqCycleCount", &RTPInboundResult::NumberOfSequenceCyclesGet);
    RegisterAttribute("BaseSeq", &RTPInboundResult::BaseSequenceNumberGet);
    RegisterAttribute("BadSeq", &RTPInboundResult::LastBadSequenceNumberGet);
    RegisterAttribute("Probation", &RTPInboundResult::ProbationGet);
    RegisterAttribute("Received", &RTPInboundResult::PacketsReceivedGet);
    RegisterAttribute("BadReceived", &RTPInboundResult::BadPacketsReceivedGet);
    RegisterAttribute("Misordered", &RTPInboundResult::MisorderedPacketsReceivedGet);
    RegisterAttribute("ExpectedPrior", &RTPInboundResult::PriorExpectedGet);
    RegisterAttribute("ReceivedPrior", &RTPInboundResult::PriorRecievedGet);
    RegisterAttribute("InterArrivalJitter", &RTPInboundResult::InterArrivalJitterGet);
    RegisterAttribute("Transit", &RTPInboundResult::TransitGet);
    RegisterAttribute("TimestampWraparounds", &RTPInboundResult::TimestampWrapAroundsGet);
    RegisterAttribute("TimestampPrior", &RTPInboundResult::TimestampPriorGet);
    return AbstractObject::Initialize();
}

bool RTPInboundResult::Finalize()
{
    return AbstractObject::Finalize();
}

// Refreshing leaves the counters as they were at construction; newer values need a new result
// object.
void RTPInboundResult::RefreshImpl() {}

// A missing counter raises an exception instead of reading as 0, so a 0 returned by a getter is a
// value that was in the map.
int64_t RTPInboundResult::CounterGet(InboundResultId id) const
{
    return Detail::RTPCounterLookup(mImpl->counters, id);
}

// Returned in 64 bits, which leaves room for an SSRC such as 4294967295 without it turning
// negative.
int64_t RTPInboundResult::SSRCGet() const
{
    return CounterGet(InboundResultId::Ssrc);
}

// RTP sequence numbers have 16 bits, at most 65535, so narrowing to int32_t keeps the value.
int32_t RTPInboundResult::MaxSequenceNumberGet() const
{
    return static_cast<int32_t>(CounterGet(InboundResultId::MaxSeq));
}

int64_t RTPInboundResult::NumberOfSequenceCyclesGet() const
{
    return CounterGet(InboundResultId::SeqCycles);
}

int32_t RTPInboundResult::BaseSequenceNumberGet() const
{
    return static_cast<int32_t>(CounterGet(InboundResultId::BaseSeq));
}

int32_t RTPInboundResult::LastBadSequenceNumberGet() const
{
    return static_cast<int32_t>(CounterGet(InboundResultId::BadSeq));
}

int32_t RTPInboundResult::ProbationGet() const
{
    return static_cast<int32_t>(CounterGet(InboundResultId::Probation));
}

// The conversion is exact for counts up to 2147483647; the payload byte count below is returned in
// its full 64 bits.
int32_t RTPInboundResult::PacketsReceivedGet() const
{
    return static_cast<int32_t>(CounterGet(InboundResultId::Received));
}

int64_t RTPInboundResult::PayloadBytesReceivedGet() const
{
    return CounterGet(InboundResultId::PayloadBytesReceived);
}

int64_t RTPInboundResult::BadPacketsReceivedGet() const
{
    return CounterGet(InboundResultId::BadPacketsReceived);
}

int64_t RTPInboundResult::MisorderedPacketsReceivedGet() const
{
    return CounterGet(InboundResultId::Misordered);
}

int32_t RTPInboundResult::PriorExpectedGet() const
{
    return static_cast<int32_t>(CounterGet(InboundResultId::ExpectedPrior));
}

int32_t RTPInboundResult::PriorRecievedGet() const
{
    return static_cast<int32_t>(CounterGet(InboundResultId::ReceivedPrior));
}

// The stored counter is an integer, so the double carries no fraction: 12 becomes 12.0.
double RTPInboundResult::InterArrivalJitterGet() const
{
    return static_cast<double>(CounterGet(InboundResultId::InterArrivalJitter));
}

int64_t RTPInboundResult::TransitGet() const
{
    return CounterGet(InboundResultId::Transit);
}

int64_t RTPInboundResult::TimestampWrapAroundsGet() const
{
    return CounterGet(InboundResultId::TimestampWraparounds);
}

int64_t RTPInboundResult::TimestampPriorGet() const
{
    return CounterGet(InboundResultId::TimestampPrior);
}

} // namespace API
