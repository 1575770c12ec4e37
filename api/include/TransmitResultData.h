#pragma once

#include <cstdint>
#include <string>

#include "AbstractObject.h"
#include "Proxy.h"
#include "ResultDataType.h"
#include "TransmitResultCounters.h"

namespace API {

/// One sample of the transmit history of a stream or frame (History): a copy of one counter map
/// the server sent (Map), cumulative or of one interval. Owned by its history, though not listed
/// among its children (the history's description and refresh do not visit it). Sends nothing of
/// its own. Self is the concrete class. Used from the interpreter's threads, one call at a time.
template <class Self, class History, class Map>
class TransmitResultData : public AbstractObject, public TransmitResultCounters<Map>, public proxy::Proxiable<Self>
{
public:
    /// Registers "Snapshot.Type", "Interval.Duration" and the counters' attributes. Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// The duration of the sample's interval (ns); without that counter, the sampling interval of
    /// the history holding the sample (which asks the server the first time). Blocks only then.
    /// Throws the errors of that request, and PrivateExceptions::NullPointerException (info: the
    /// history's class name) for a sample without that counter held by no such history.
    int64_t IntervalDurationGet() const;

    /// The sample's time, when it holds one, into `time`. Does not block; does not throw.
    bool TimestampFind(int64_t& time) const noexcept;

    /// Replaces every counter by those of the map (the kind stays). Does not block; does not throw.
    void update(const Map& counters) noexcept;

protected:
    /// A sample of the kind, under the history but not among its listed children. Does not
    /// block; may throw std::bad_alloc.
    TransmitResultData(AbstractObject& history, const Map& counters, ResultDataType type, const std::string& name,
                       const char* historyName);

private:
    ResultDataType mType;
    const char* mHistoryName;
};

} // namespace API
