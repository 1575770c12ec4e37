#pragma once

#include <cstdint>

#include "DataSize.h"
#include "Duration.h"
#include "Exception.h"
#include "MetaData.h"
#include "Result.h"

namespace API {

/// The counters of one transmit result of a stream or a frame (a snapshot or a history sample),
/// as the server last reported them: a counter map of the identifiers of the stream's or frame's
/// service (Map: a StaticMap of them). A getter reads its counter from the map and throws
/// PrivateExceptions::CounterUnavailable (naming the counter) when the server did not send it;
/// the two frame sizes are the low 32 bits of the stored value, sign kept. No getter blocks.
/// Interface is the result interface implemented (ResultCounters or one derived from it, whose
/// further getters the deriving class supplies).
template <class Map, class Interface = ResultCounters>
class TransmitResultCounters : public Interface
{
public:
    using CounterId = typename Map::key_type;

    int64_t TimestampGet() const override { return Read(CounterId::Timestamp); }
    int64_t TimestampFirstGet() const override { return Read(CounterId::TimestampFirst); }
    int64_t TimestampLastGet() const override { return Read(CounterId::TimestampLast); }
    int64_t PacketCountGet() const override { return Read(CounterId::PacketCount); }
    int64_t ByteCountGet() const override { return Read(CounterId::ByteCount); }
    int64_t FramesizeMaximumGet() const override { return LowWord(Read(CounterId::FramesizeMaximum)); }
    int64_t FramesizeMinimumGet() const override { return LowWord(Read(CounterId::FramesizeMinimum)); }

protected:
    TransmitResultCounters() = default;

    /// The counter's value. Does not block; throws PrivateExceptions::CounterUnavailable.
    int64_t Read(CounterId id) const
    {
        const auto found = mCounters.find(id);
        if (found == mCounters.end())
            throw PrivateExceptions::CounterUnavailable(id);
        return *found;
    }

    /// The map itself, for taking a reply. Do not block; do not throw.
    Map& Counters() noexcept { return mCounters; }
    const Map& Counters() const noexcept { return mCounters; }

    /// Registers "PacketCount", "ByteCount", "Timestamp", "Timestamp.First", "Timestamp.Last",
    /// "Framesize.Minimum" and "Framesize.Maximum" on the result's node, each read when asked for.
    /// Does not block; may throw std::bad_alloc.
    void RegisterCounterAttributes(MetaData& node) const
    {
        const TransmitResultCounters& self = *this;
        node.RegisterAttribute("PacketCount", [&self] { return self.PacketCountGet(); });
        node.RegisterAttribute("ByteCount", [&self] { return DataSize(self.ByteCountGet()); });
        node.RegisterAttribute("Timestamp", [&self] { return Duration(self.TimestampGet()); });
        node.RegisterAttribute("Timestamp.First", [&self] { return Duration(self.TimestampFirstGet()); });
        node.RegisterAttribute("Timestamp.Last", [&self] { return Duration(self.TimestampLastGet()); });
        node.RegisterAttribute("Framesize.Minimum", [&self] { return DataSize(self.FramesizeMinimumGet()); });
        node.RegisterAttribute("Framesize.Maximum", [&self] { return DataSize(self.FramesizeMaximumGet()); });
    }

private:
    static int64_t LowWord(int64_t value) noexcept
    {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    }

    Map mCounters;
};

} // namespace API
