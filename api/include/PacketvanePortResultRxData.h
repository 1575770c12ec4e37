#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "PortRecords.h"
#include "Proxy.h"

namespace API {

class PacketvanePortResultData;
class PacketvanePortResultSnapshot;

/// The receive counters of one cast type of a port result: the unicast frames, the broadcast
/// frames, or all frames (merged by the owner from the other two). Owned by a port result snapshot
/// or by a sample of the port result history, which overwrite the counters on every refresh; the
/// object itself sends nothing. Used from the interpreter's threads, one call at a time.
class PacketvanePortResultRxData : public AbstractObject, public proxy::Proxiable<PacketvanePortResultRxData>
{
public:
    /// The cast type of a counter set.
    enum CounterType {
        RxBroadcast = 0,
        RxUnicast = 1,
        RxAll = 2,
    };

    using CounterMap = Korvanta::Communication::Port::CounterSample;

    /// A counter set of the type with the counters, under its owner. Do not block; may throw
    /// std::bad_alloc.
    PacketvanePortResultRxData(PacketvanePortResultSnapshot& parent, CounterType type, CounterMap counters);
    PacketvanePortResultRxData(PacketvanePortResultData& parent, CounterType type, CounterMap counters);
    ~PacketvanePortResultRxData() override;

    /// Registers the attributes "Counter.Type", "PacketCount", "ByteCount", "ByteCount.WithCRC",
    /// "Timestamp", "Timestamp.First", "Timestamp.Last", "Framesize.Minimum", "Framesize.Maximum"
    /// and "Interval.Duration". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; the counters go with the destructor. Does not block; does not throw.
    bool Finalize() override;

    /// Replaces every counter (the type stays). Does not block; does not throw.
    void SetResults(const CounterMap& counters);

    /// One counter each: frames, bytes without the frame check sequence, the time the server took
    /// the set, the reception times of the first and last frame (ns since the epoch), and the
    /// duration the set covers (ns). Do not block; throw PrivateExceptions::CounterUnavailable
    /// (info: the counter's name) when the server did not report the counter.
    int64_t PacketCountGet() const;
    int64_t ByteCountGet() const;
    int64_t TimestampGet() const;
    int64_t TimestampFirstGet() const;
    int64_t TimestampLastGet() const;
    int64_t IntervalDurationGet() const;
    /// The byte count with 4 bytes of frame check sequence per frame. Does not block; throws
    /// CounterUnavailable for the byte count when both counters are missing, else for the one
    /// that is.
    int64_t ByteCountWithCRCGet() const;
    /// The smallest and largest frame received, in bytes (the low 32 bits of the counter, as a
    /// signed number). Do not block; throw CounterUnavailable as above.
    int FramesizeMinimumGet() const;
    int FramesizeMaximumGet() const;

private:
    class Impl;
    int64_t CounterGet(Korvanta::Communication::Trigger::CounterId id) const;

    std::unique_ptr<Impl> mImpl;
};

/// "RxBroadcast", "RxUnicast", "RxAll"; "UNKNOWN" for any other value. Do not block; throw only
/// std::bad_alloc (and what the stream throws).
std::string ConvertCounterType(PacketvanePortResultRxData::CounterType type);
std::ostream& operator<<(std::ostream& out, PacketvanePortResultRxData::CounterType type);

namespace Detail {

/// The all-frames counters of a port result, merged from its unicast and its broadcast counters:
/// frame and byte counts added, the first timestamp and smallest frame size the lesser, the last
/// timestamp and largest frame size the greater, the timestamp and interval duration taken from
/// the unicast set when the two disagree. Counts and the timestamp that neither set holds are 0
/// (logged as a server too old, at WARNING on the RPC logger); an interval duration that neither
/// holds comes from `samplingInterval`, called only then. Disagreements are logged at WARNING.
/// Does not block unless `samplingInterval` does; throws what it throws, and std::bad_alloc.
PacketvanePortResultRxData::CounterMap MergeRxAllCounters(const PacketvanePortResultRxData::CounterMap& unicast,
                                                          const PacketvanePortResultRxData::CounterMap& broadcast,
                                                          const std::function<int64_t()>& samplingInterval);

} // namespace Detail

} // namespace API
