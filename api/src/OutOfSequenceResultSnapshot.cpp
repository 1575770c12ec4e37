/*
 * Holds the detector's counters as last fetched, with their timestamp. A refresh asks through the
 * detector, either alone in RefreshImpl or as part of a batch, and AcceptResult stores a record.
 * The getters read what was stored and send nothing.
 */
#include "OutOfSequenceResultSnapshot.h"

#include <typeinfo>

#include "Duration.h"
#include "OutOfSequence.h"
#include "OutOfSequenceResultHistory.h"
#include "RefreshFunctions.h"

namespace API {

namespace OutOfSequenceRequests = Korvanta::Communication::OutOfSequence;

OutOfSequenceResultSnapshot::OutOfSequenceResultSnapshot(OutOfSequence& detector)
    : AbstractRefreshableResult(detector, "OutOfSequenceResultSnapshot"), mDetector(detector)
{
    // The registration is keyed by the type, not by this object, and is repeated for each snapshot
    // made.
    Detail::RegisterRefreshFunction(typeid(OutOfSequenceResultSnapshot),
                                    &RefreshableResultImpl<OutOfSequenceResultSnapshot, OutOfSequenceRequests::GetCounters>::RefreshObjects);
    // Fetches at once, so that a new snapshot already holds values; if the request throws,
    // construction fails.
    RefreshImpl();
}

OutOfSequenceResultSnapshot::~OutOfSequenceResultSnapshot() = default;

bool OutOfSequenceResultSnapshot::Initialize()
{
    RegisterSequenceAttributes(*this);
    RegisterAttribute("Interval.Duration", [this] { return Duration(IntervalDurationGet()); });
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool OutOfSequenceResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void OutOfSequenceResultSnapshot::RefreshImpl()
{
    AcceptResult(mDetector.send<OutOfSequenceRequests::GetCounters>());
}

int64_t OutOfSequenceResultSnapshot::IntervalDurationGet() const
{
    return Read(CounterId::IntervalDuration);
}

int64_t OutOfSequenceResultSnapshot::RefreshTimestampGet() const noexcept
{
    return mRefreshTimestamp;
}

void OutOfSequenceResultSnapshot::Clear() noexcept
{
    mRefreshTimestamp = 0;
    // The interval duration is an entry of this map too, so it goes with the counters.
    Counters().clear();
}

void OutOfSequenceResultSnapshot::AppendToBatch(Batch& batch)
{
    mDetector.append_to(batch);
}

void OutOfSequenceResultSnapshot::AcceptResult(const Record& record)
{
    mRefreshTimestamp = record.timestamp;
    Counters() = record.counters;
    if (Counters().find(CounterId::IntervalDuration) != Counters().end())
        return;
    // A record without an interval gets the sampling interval of the detector's history. It is
    // read into a local before the insertion, so that a throw adds no zero entry.
    const int64_t duration = mDetector.ResultHistoryGet()->SamplingIntervalDurationGet();
    Counters()[CounterId::IntervalDuration] = duration;
}

} // namespace API
