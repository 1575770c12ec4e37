#pragma once

#include <cstdint>

#include "Duration.h"
#include "MetaData.h"
#include "Result.h"
#include "TransmitResultCounters.h"

namespace API {

/// The counters of one basic latency result (a snapshot or a history sample), as the server last
/// reported them: besides the frame counters, the latency minimum, average and maximum, the
/// jitter, and the frames whose time-stamp tag the server could not use (Map: a StaticMap of the
/// analyser's counter identifiers). A getter throws PrivateExceptions::CounterUnavailable (naming
/// the counter) when the server did not send its counter. No getter blocks. Interface is the
/// result interface implemented (ResultLatency or one derived from it, whose further getters the
/// deriving class supplies).
template <class Map, class Interface = ResultLatency>
class LatencyResultCounters : public TransmitResultCounters<Map, Interface>
{
public:
    using CounterId = typename Map::key_type;

    /// The frames counted minus the invalid ones (unclamped); the frame count is read first, so
    /// its absence is the one reported when both are missing.
    int64_t PacketCountValidGet() const override
    {
        const int64_t count = this->PacketCountGet();
        return count - this->PacketCountInvalidGet();
    }
    int64_t PacketCountInvalidGet() const override { return this->Read(CounterId::PacketCountInvalid); }
    int64_t LatencyMinimumGet() const override { return this->Read(CounterId::MinimumLatency); }
    int64_t LatencyMaximumGet() const override { return this->Read(CounterId::MaximumLatency); }
    int64_t LatencyAverageGet() const override { return this->Read(CounterId::AverageLatency); }
    int64_t JitterGet() const override { return this->Read(CounterId::Jitter); }

protected:
    LatencyResultCounters() = default;

    /// Registers the frame counters' attributes (see TransmitResultCounters), then
    /// "PacketCount.Invalid", "PacketCount.Valid", "Latency.Average", "Jitter", "Latency.Minimum"
    /// and "Latency.Maximum", each read when asked for. Does not block; may throw std::bad_alloc.
    void RegisterLatencyAttributes(MetaData& node) const
    {
        this->RegisterCounterAttributes(node);
        const LatencyResultCounters& self = *this;
        node.RegisterAttribute("PacketCount.Invalid", [&self] { return self.PacketCountInvalidGet(); });
        node.RegisterAttribute("PacketCount.Valid", [&self] { return self.PacketCountValidGet(); });
        node.RegisterAttribute("Latency.Average", [&self] { return Duration(self.LatencyAverageGet()); });
        node.RegisterAttribute("Jitter", [&self] { return Duration(self.JitterGet()); });
        node.RegisterAttribute("Latency.Minimum", [&self] { return Duration(self.LatencyMinimumGet()); });
        node.RegisterAttribute("Latency.Maximum", [&self] { return Duration(self.LatencyMaximumGet()); });
    }
};

} // namespace API
