#pragma once

#include <cstdint>

#include "MetaData.h"
#include "Result.h"
#include "ResultRecords.h"
#include "TransmitResultCounters.h"

namespace API {

/// The counters of one out-of-sequence result (a snapshot or a history sample), as the server
/// last reported them: besides the frame counters, the frames out of sequence, those with an
/// invalid sequence tag, the missing ones and the biggest gap in the sequence numbers. A getter
/// throws PrivateExceptions::CounterUnavailable (naming the counter) when the server did not
/// send its counter. No getter blocks.
class OutOfSequenceResultCounters
    : public TransmitResultCounters<Korvanta::Communication::OutOfSequence::CounterSample, ResultOutOfSequence>
{
public:
    int64_t PacketCountOutOfSequenceGet() const override { return Read(CounterId::OutOfSequenceCount); }
    /// The frames counted minus the invalid ones (unclamped); the frame count is read first, so
    /// its absence is the one reported when both are missing.
    int64_t PacketCountValidGet() const override
    {
        const int64_t count = PacketCountGet();
        return count - PacketCountInvalidGet();
    }
    int64_t PacketCountInvalidGet() const override { return Read(CounterId::InvalidSequenceCount); }
    int64_t PacketCountMissingGet() const { return Read(CounterId::MissingPacketCount); }
    int64_t BiggestSequenceNumberGapGet() const { return Read(CounterId::BiggestSequenceGap); }

protected:
    OutOfSequenceResultCounters() = default;

    /// Registers the frame counters' attributes (see TransmitResultCounters), then
    /// "PacketCount.OutOfSequence", "PacketCount.Valid", "PacketCount.Invalid",
    /// "PacketCount.Missing" and "BiggestSequenceNumberGap", each read when asked for. Does not
    /// block; may throw std::bad_alloc.
    void RegisterSequenceAttributes(MetaData& node) const
    {
        RegisterCounterAttributes(node);
        const OutOfSequenceResultCounters& self = *this;
        node.RegisterAttribute("PacketCount.OutOfSequence", [&self] { return self.PacketCountOutOfSequenceGet(); });
        node.RegisterAttribute("PacketCount.Valid", [&self] { return self.PacketCountValidGet(); });
        node.RegisterAttribute("PacketCount.Invalid", [&self] { return self.PacketCountInvalidGet(); });
        node.RegisterAttribute("PacketCount.Missing", [&self] { return self.PacketCountMissingGet(); });
        node.RegisterAttribute("BiggestSequenceNumberGap", [&self] { return self.BiggestSequenceNumberGapGet(); });
    }
};

} // namespace API
