#pragma once

#include <cstdint>
#include <memory>

#include "AbstractObject.h"
#include "PortRecords.h"
#include "Proxy.h"
#include "ResultDataType.h"

namespace API {

class PacketvanePortResultHistory;
class PacketvanePortResultRxData;

/// One sample of a port's receive-counter history: a cumulative sample (counters since the last
/// reset) or an interval sample (counters of one sampling interval), with its unicast, broadcast
/// and all-frames counter sets. Owned by the history, though not listed among its children (the
/// history's description and refresh do not visit it). Sends nothing of its own. Used from the
/// interpreter's threads, one call at a time.
class PacketvanePortResultData : public AbstractObject, public proxy::Proxiable<PacketvanePortResultData>
{
public:
    /// A sample of the kind from one reading. The all-frames counters are merged from the unicast
    /// and broadcast ones; when neither holds an interval duration the history's sampling interval
    /// is asked for ("Port.GetIntervalDuration"). Blocks only then; throws the errors of that
    /// request, and std::bad_alloc.
    PacketvanePortResultData(PacketvanePortResultHistory& history, const Korvanta::Communication::Port::Snapshot& counters,
                             ResultDataType type);
    ~PacketvanePortResultData() override;

    /// Registers "Snapshot.Type" and "Timestamp". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; the counter sets go with the destructor. Does not block; does not throw.
    bool Finalize() override;

    /// The unicast set's timestamp and interval duration (ns): the time of the sample and the
    /// duration it covers. Do not block; throw PrivateExceptions::CounterUnavailable when the
    /// unicast counters lack them.
    int64_t TimestampGet() const;
    int64_t IntervalDurationGet() const;

    /// The counter sets (the sample keeps ownership; they stay the same objects across updates).
    /// Do not block; do not throw.
    PacketvanePortResultRxData* RxUnicastGet();
    PacketvanePortResultRxData* RxBroadcastGet();
    PacketvanePortResultRxData* RxAllGet();

    /// Takes the counters of a newer reading of the same sample (or of another sample), updating
    /// the counter sets in place. Blocks and throws as the constructor.
    void UpdateCounters(const Korvanta::Communication::Port::Snapshot& counters);
    void UpdateCounters(const PacketvanePortResultData& other);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
