#pragma once

#include <cstdint>

#include "AbstractObject.h"
#include "OutOfSequenceResultCounters.h"
#include "Proxy.h"
#include "ResultDataType.h"
#include "ResultRecords.h"

namespace API {

/// One sample of an out-of-sequence history: a copy of one counter map the server sent (see
/// OutOfSequenceResultCounters), cumulative or of one interval. Owned by its
/// OutOfSequenceResultHistory, though not listed among its children (the history's description
/// and refresh do not visit it). Sends nothing of its own. Used from the interpreter's threads,
/// one call at a time.
class OutOfSequenceResultData : public AbstractObject,
                                public OutOfSequenceResultCounters,
                                public proxy::Proxiable<OutOfSequenceResultData>
{
public:
    using CounterSample = Korvanta::Communication::OutOfSequence::CounterSample;

    /// A sample of the kind with a copy of the counters, under the history. Does not block; may
    /// throw std::bad_alloc.
    OutOfSequenceResultData(AbstractObject& history, const CounterSample& counters, ResultDataType type);
    ~OutOfSequenceResultData() override;

    /// Registers "Snapshot.Type", the counters' attributes and "Interval.Duration". Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// The duration of the sample's interval (ns); without that counter, the sampling interval of
    /// the history holding the sample, asked again on every such call (the history asks its
    /// server the first time). Blocks only then. Throws the errors of that request, and
    /// PrivateExceptions::NullPointerException "OutOfSequenceResultHistory" for a sample without
    /// that counter held by no such history.
    int64_t IntervalDurationGet() const;

    /// Replaces every counter by those of the map (the kind stays). Does not block; does not
    /// throw.
    void update(const CounterSample& counters) noexcept;

private:
    ResultDataType mType;
};

} // namespace API
