#pragma once

#include <cstdint>
#include <memory>

#include "AbstractObject.h"
#include "RTPRecords.h"

namespace API {

class RTPProtocol;
class RTPSessionInfo;

/// The sender statistics of an RTP session (RTPSessionInfo::OutboundResultGet): fetched when
/// made and again on every refresh ("RTP.GetOutboundResult"). Each getter answers from the last
/// fetch and throws PrivateExceptions::CounterUnavailable "The counter <name> is unavailable"
/// when the server did not send that counter; none blocks. Owned by the session information.
class RTPOutboundResult : public AbstractObject
{
public:
    class Impl;

    /// Fetches the counters once. Blocks on the server; throws its remote and connection errors
    /// and the decoding errors of a reply of another shape (no object exists then).
    explicit RTPOutboundResult(RTPSessionInfo& info);
    ~RTPOutboundResult() override;

    /// Registers the five attributes. May throw std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;
    /// Fetches the counters again. Blocks on the server; throws as the constructor (the counters
    /// stay as they were).
    void RefreshImpl() override;

    int64_t TimestampWrapAroundsGet() const;
    int64_t SequenceNumberWrapAroundsGet() const;
    int64_t NumberOfPacketsSentGet() const;
    int64_t NumberOfOctetsSentGet() const;
    int64_t NumberOfPacketsLostGet() const;

private:
    int64_t CounterGet(Korvanta::Communication::RTP::OutboundResultId id) const;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
