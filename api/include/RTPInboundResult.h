#pragma once

#include <cstdint>
#include <memory>

#include "AbstractObject.h"
#include "RTPRecords.h"

namespace API {

class RTPProtocol;
class RTPSessionInfo;

/// The receiver statistics of one remote source of an RTP session, as one fetch of
/// RTPSessionInfo::InboundResultGet reported them; they never change afterwards (a refresh sends
/// nothing). The numbers are the server's, passed through unchanged. Each getter throws
/// PrivateExceptions::CounterUnavailable "The counter <name> is unavailable" when the server did
/// not send that counter (a description shows "(unavailable)"); none blocks. The 32-bit getters
/// return the low 32 bits of the counter. Owned by the session information.
class RTPInboundResult : public AbstractObject
{
public:
    class Impl;

    /// Keeps a copy of the counters; sends nothing. May throw std::bad_alloc.
    RTPInboundResult(RTPSessionInfo& info, const Korvanta::Communication::RTP::InboundCounters& counters);
    ~RTPInboundResult() override;

    /// Registers the attributes of every counter but the payload bytes. May throw std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;
    /// Does nothing: new values come only from a new fetch of the session information.
    void RefreshImpl() override;

    int64_t SSRCGet() const;
    int32_t MaxSequenceNumberGet() const;
    int64_t NumberOfSequenceCyclesGet() const;
    int32_t BaseSequenceNumberGet() const;
    int32_t LastBadSequenceNumberGet() const;
    int32_t ProbationGet() const;
    int32_t PacketsReceivedGet() const;
    int64_t PayloadBytesReceivedGet() const;
    int64_t BadPacketsReceivedGet() const;
    int64_t MisorderedPacketsReceivedGet() const;
    int32_t PriorExpectedGet() const;
    int32_t PriorRecievedGet() const;
    /// The counter converted to a double, unscaled.
    double InterArrivalJitterGet() const;
    int64_t TransitGet() const;
    int64_t TimestampWrapAroundsGet() const;
    int64_t TimestampPriorGet() const;

private:
    int64_t CounterGet(Korvanta::Communication::RTP::InboundResultId id) const;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
