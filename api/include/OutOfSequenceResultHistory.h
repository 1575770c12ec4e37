#pragma once

#include "OutOfSequenceRecords.h"
#include "OutOfSequenceResultData.h"
#include "TransmitResultHistory.h"

namespace API {

class OutOfSequence;

namespace Detail {
struct OutOfSequenceHistoryRequests;
} // namespace Detail

/// The sampled counters of an out-of-sequence detector ("OutOfSequence.GetHistoryCounters"), with
/// its samples as OutOfSequenceResultData. It merges and reads its samples as the transmit
/// histories do (see TransmitResultHistory), except that comparing a received sample with a held
/// one that lacks its Timestamp throws PrivateExceptions::CounterUnavailable (the samples merged
/// before stay), as does a lookup by time that meets such a sample. Its sampling interval is the
/// attribute "Sampling.Duration". Made by OutOfSequence::ResultHistoryGet() and owned by the
/// detector.
class OutOfSequenceResultHistory
    : public TransmitResultHistory<OutOfSequenceResultHistory, OutOfSequence, OutOfSequenceResultData,
                                   Korvanta::Communication::OutOfSequence::GetHistoryCounters,
                                   Detail::OutOfSequenceHistoryRequests>
{
public:
    /// The history of the detector, fetched once. Blocks on the server; throws its remote and
    /// connection errors.
    explicit OutOfSequenceResultHistory(OutOfSequence& detector);

    /// Registers "Refresh.Timestamp", "Sampling.Duration" and "Sampling.BufferLength" (each
    /// sampling setting asking the server while none is held). Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
};

} // namespace API
