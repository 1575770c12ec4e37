/*
 * Holds one set of receive counters, for unicast, broadcast or all frames, as a map from counter
 * identifier to value, and serves them through getters and registered attributes. The getters rest
 * on CounterGet, which throws CounterUnavailable when the map lacks the identifier, so a missing
 * counter is told apart from a zero one. MergeRxAllCounters works without any such object: it
 * derives the all-frames map from a unicast and a broadcast map, counter by counter, with rules
 * for counters that one or both sides leave out.
 */
#include "PacketvanePortResultRxData.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "DataSize.h"
#include "Duration.h"
#include "EnumNames.h"
#include "Exception.h"
#include "Logger.h"
#include "PacketvanePortResultData.h"
#include "PacketvanePortResultSnapshot.h"

namespace API {

namespace {

using TriggerCounterId = Korvanta::Communication::Trigger::CounterId;
using RxDataCounterMap = PacketvanePortResultRxData::CounterMap;

// Find gives null for a value outside this table, which ConvertCounterType turns into "UNKNOWN"; a
// new enumerator needs a row here to get its own text.
constexpr auto kCounterTypes = Korvanta::MakeEnumNames<PacketvanePortResultRxData::CounterType>({
    {PacketvanePortResultRxData::RxBroadcast, "RxBroadcast"},
    {PacketvanePortResultRxData::RxUnicast, "RxUnicast"},
    {PacketvanePortResultRxData::RxAll, "RxAll"},
});

/// The value of the first entry of the identifier, or null when the map lacks it.
const long long* FindCounter(const RxDataCounterMap& counters, TriggerCounterId id) noexcept
{
    // The iterator yields the value itself rather than a pair. The result points at that value,
    // not at a copy, so it must not be kept across a change of the map.
    const auto position = counters.find(id);
    return position == counters.end() ? nullptr : &*position;
}

/// Sums wrap around instead of overflowing: a server's garbage must not stop the library.
long long WrappingSum(long long a, long long b) noexcept
{
    // Unsigned addition is defined modulo 2^64, where signed overflow would be undefined: the
    // largest value plus 1 becomes the smallest one.
    return static_cast<long long>(static_cast<unsigned long long>(a) + static_cast<unsigned long long>(b));
}

void Warn(const char* text)
{
    KORVANTA_LOG(Korvanta::Logging::WARNING) << text;
}

/// The all-frames value of one counter, written into `all` (or nothing, see MergeRxAllCounters).
void SetAllCounter(TriggerCounterId id, const RxDataCounterMap& unicast, const RxDataCounterMap& broadcast,
                   std::map<TriggerCounterId, long long>& all, const std::function<int64_t()>& samplingInterval)
{
    const long long* unicastValue = FindCounter(unicast, id);
    const long long* broadcastValue = FindCounter(broadcast, id);
    const long long u = unicastValue != nullptr ? *unicastValue : 0;
    const long long b = broadcastValue != nullptr ? *broadcastValue : 0;

    // Neither side reports the counter. Packet count, byte count and timestamp become 0 with a
    // warning, and the interval comes from the caller's source. Frame sizes and first/last
    // timestamps are left out of the result, so that reading them later throws instead of showing
    // a 0 that nobody measured.
    if (unicastValue == nullptr && broadcastValue == nullptr) {
        switch (id) {
        case TriggerCounterId::PacketCount:
        case TriggerCounterId::ByteCount:
        case TriggerCounterId::Timestamp:
            Warn("An old server version is detected! Please update your server!");
            all[id] = 0;
            break;
        case TriggerCounterId::IntervalDuration:
            all[id] = samplingInterval();
            break;
        default:
            break;
        }
        return;
    }

    switch (id) {
    case TriggerCounterId::PacketCount:
    case TriggerCounterId::ByteCount:
        all[id] = WrappingSum(u, b);
        break;
    case TriggerCounterId::TimestampFirst:
    case TriggerCounterId::FramesizeMinimum:
        // Presence is checked before the values are compared: with 64 on the unicast side and no
        // broadcast entry the result is 64, whereas min(64, 0) would give 0.
        all[id] = unicastValue == nullptr ? b : broadcastValue == nullptr ? u : std::min(u, b);
        break;
    case TriggerCounterId::TimestampLast:
    case TriggerCounterId::FramesizeMaximum:
        all[id] = unicastValue == nullptr ? b : broadcastValue == nullptr ? u : std::max(u, b);
        break;
    case TriggerCounterId::Timestamp:
        // A 0 here is either a missing entry or a reported zero, and both warn. The warning does
        // not end the case: 500 and 0 still give 500, and two zeros give 0.
        if (u == 0 || b == 0)
            Warn("An old server version is detected!  Please update your server!");
        if (u == b || (u != 0 && b == 0)) {
            all[id] = u;
        } else if (u == 0) {
            all[id] = b;
        } else {
            Warn("Invalid unicast/broadcast timestamp received, selecting unicast timestamp. Please update your "
                 "server!");
            all[id] = u;
        }
        break;
    case TriggerCounterId::IntervalDuration:
        // Unlike for the timestamp, a single zero side is accepted silently: 0 and 1000 give 1000.
        // Two zeros reach the last branch, as two different non-zero values do, so they warn and
        // give 0.
        if (u != 0 && (u == b || b == 0)) {
            all[id] = u;
        } else if (u == 0 && b != 0) {
            all[id] = b;
        } else {
            Warn("Invalid unicast/broadcast interval duration received, selecting unicast interval duration. "
                 "Please update your server!");
            all[id] = u;
        }
        break;
    }
}

} // namespace

class PacketvanePortResultRxData::Impl
{
public:
    Impl(CounterType counterType, RxDataCounterMap values) : type(counterType), counters(std::move(values)) {}

    CounterType type;
    RxDataCounterMap counters;
};

PacketvanePortResultRxData::PacketvanePortResultRxData(PacketvanePortResultSnapshot& parent, CounterType type,
                                                       RxDataCounterMap counters)
    : AbstractObject(parent, "PacketvanePortResultRxData"), mImpl(new Impl(type, std::move(counters)))
{
}

PacketvanePortResultRxData::PacketvanePortResultRxData(PacketvanePortResultData& parent, CounterType type,
                                                       RxDataCounterMap counters)
    : AbstractObject(parent, "PacketvanePortResultRxData"), mImpl(new Impl(type, std::move(counters)))
{
}

PacketvanePortResultRxData::~PacketvanePortResultRxData() = default;

bool PacketvanePortResultRxData::Initialize()
{
    // The lambdas refer to this object instead of copying values, so they see the counters that
    // SetResults put in last. The wrappers give sizes and times their own type; the packet count
    // stays a bare number.
    const PacketvanePortResultRxData& self = *this;
    RegisterAttribute("Counter.Type", [&self] { return ConvertCounterType(self.mImpl->type); });
    RegisterAttribute("PacketCount", &PacketvanePortResultRxData::PacketCountGet);
    RegisterAttribute("ByteCount", [&self] { return DataSize(self.ByteCountGet()); });
    RegisterAttribute("ByteCount.WithCRC", [&self] { return DataSize(self.ByteCountWithCRCGet()); });
    RegisterAttribute("Timestamp", [&self] { return Duration(self.TimestampGet()); });
    RegisterAttribute("Timestamp.First", [&self] { return Duration(self.TimestampFirstGet()); });
    RegisterAttribute("Timestamp.Last", [&self] { return Duration(self.TimestampLastGet()); });
    RegisterAttribute("Framesize.Minimum", [&self] { return DataSize(self.FramesizeMinimumGet()); });
    RegisterAttribute("Framesize.Maximum", [&self] { return DataSize(self.FramesizeMaximumGet()); });
    RegisterAttribute("Interval.Duration", [&self] { return Duration(self.IntervalDurationGet()); });
    return AbstractObject::Initialize();
}

bool PacketvanePortResultRxData::Finalize()
{
    return AbstractObject::Finalize();
}

void PacketvanePortResultRxData::SetResults(const RxDataCounterMap& counters)
{
    // Replaces rather than merges: a counter missing from the new map becomes unavailable even if
    // the old map had it.
    mImpl->counters = counters;
}

int64_t PacketvanePortResultRxData::CounterGet(TriggerCounterId id) const
{
    const long long* value = FindCounter(mImpl->counters, id);
    if (value == nullptr)
        throw PrivateExceptions::CounterUnavailable(id);
    return *value;
}

int64_t PacketvanePortResultRxData::PacketCountGet() const
{
    return CounterGet(TriggerCounterId::PacketCount);
}

int64_t PacketvanePortResultRxData::ByteCountGet() const
{
    return CounterGet(TriggerCounterId::ByteCount);
}

int64_t PacketvanePortResultRxData::ByteCountWithCRCGet() const
{
    const int64_t bytes = ByteCountGet();
    const int64_t frames = PacketCountGet();
    // Adds 4 bytes of CRC per frame: 10 frames with 640 bytes give 680. The product is taken
    // unsigned so that it wraps as the sum does. If either counter is missing, its getter has
    // already thrown.
    return WrappingSum(bytes, static_cast<long long>(static_cast<unsigned long long>(frames) * 4u));
}

int64_t PacketvanePortResultRxData::TimestampGet() const
{
    return CounterGet(TriggerCounterId::Timestamp);
}

int64_t PacketvanePortResultRxData::TimestampFirstGet() const
{
    return CounterGet(TriggerCounterId::TimestampFirst);
}

int64_t PacketvanePortResultRxData::TimestampLastGet() const
{
    return CounterGet(TriggerCounterId::TimestampLast);
}

int PacketvanePortResultRxData::FramesizeMinimumGet() const
{
    // Keeps the low 32 bits: 1518 stays 1518, while 4294967360 (2^32 + 64) comes out as 64.
    return static_cast<int>(static_cast<int32_t>(CounterGet(TriggerCounterId::FramesizeMinimum)));
}

int PacketvanePortResultRxData::FramesizeMaximumGet() const
{
    return static_cast<int>(static_cast<int32_t>(CounterGet(TriggerCounterId::FramesizeMaximum)));
}

int64_t PacketvanePortResultRxData::IntervalDurationGet() const
{
    return CounterGet(TriggerCounterId::IntervalDuration);
}

std::string ConvertCounterType(PacketvanePortResultRxData::CounterType type)
{
    const char* text = kCounterTypes.Find(type);
    return text != nullptr ? text : "UNKNOWN";
}

std::ostream& operator<<(std::ostream& out, PacketvanePortResultRxData::CounterType type)
{
    return out << ConvertCounterType(type);
}

namespace Detail {

PacketvanePortResultRxData::CounterMap MergeRxAllCounters(const PacketvanePortResultRxData::CounterMap& unicast,
                                                          const PacketvanePortResultRxData::CounterMap& broadcast,
                                                          const std::function<int64_t()>& samplingInterval)
{
    // The order fixes the order of the warnings; the interval source is asked last.
    static const TriggerCounterId kOrder[] = {
        TriggerCounterId::Timestamp,        TriggerCounterId::ByteCount,        TriggerCounterId::PacketCount,
        TriggerCounterId::FramesizeMaximum, TriggerCounterId::FramesizeMinimum, TriggerCounterId::TimestampLast,
        TriggerCounterId::TimestampFirst,   TriggerCounterId::IntervalDuration,
    };
    std::map<TriggerCounterId, long long> all;
    // An identifier that SetAllCounter leaves out stays absent from the result. The interval
    // source is called only if neither map has an interval duration, so its cost or failure does
    // not matter otherwise.
    for (TriggerCounterId id : kOrder)
        SetAllCounter(id, unicast, broadcast, all, samplingInterval);
    return RxDataCounterMap(all);
}

} // namespace Detail

} // namespace API
