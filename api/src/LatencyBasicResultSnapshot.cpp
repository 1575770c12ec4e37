/*
 * Holds the timestamp and counters of one reply from a basic latency analyser, made on a port or
 * on a wireless endpoint. Both kinds end in one constructor that takes the analyser twice, as
 * parent object and as request sender, so the remaining code need not tell them apart. That
 * constructor fetches the first reply, and each refresh replaces it.
 */
#include "LatencyBasicResultSnapshot.h"

#include <typeinfo>

#include "Duration.h"
#include "LatencyBasic.h"
#include "LatencyBasicMobile.h"
#include "RefreshFunctions.h"

namespace API {

namespace LatencyBasicRequests = Korvanta::Communication::Latency::Basic;

LatencyBasicResultSnapshot::LatencyBasicResultSnapshot(LatencyBasic& analyser)
    : LatencyBasicResultSnapshot(analyser, analyser)
{
}

LatencyBasicResultSnapshot::LatencyBasicResultSnapshot(LatencyBasicMobile& analyser)
    : LatencyBasicResultSnapshot(analyser, analyser)
{
}

LatencyBasicResultSnapshot::LatencyBasicResultSnapshot(AbstractObject& parent,
                                                       const Korvanta::RPC::RequestSender& analyser)
    : AbstractRefreshableResult(parent, "LatencyBasicResultSnapshot"), mAnalyser(analyser)
{
    Detail::RegisterRefreshFunction(typeid(LatencyBasicResultSnapshot),
                                    &RefreshableResultImpl<LatencyBasicResultSnapshot, LatencyBasicRequests::GetCounters>::RefreshObjects);
    // Sends through mAnalyser, which the initializer list has already set. A request that throws
    // makes the construction fail.
    RefreshImpl();
}

LatencyBasicResultSnapshot::~LatencyBasicResultSnapshot() = default;

bool LatencyBasicResultSnapshot::Initialize()
{
    RegisterLatencyAttributes(*this);
    RegisterAttribute("Interval.Duration", [this] { return Duration(IntervalDurationGet()); });
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool LatencyBasicResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void LatencyBasicResultSnapshot::RefreshImpl()
{
    AcceptResult(mAnalyser.send<LatencyBasicRequests::GetCounters>());
}

int64_t LatencyBasicResultSnapshot::IntervalDurationGet() const
{
    // Reads the counter alone, without the fallback to a sampling setting that a sample in the
    // history has.
    return Read(CounterId::IntervalDuration);
}

int64_t LatencyBasicResultSnapshot::RefreshTimestampGet() const noexcept
{
    return mRefreshTimestamp;
}

void LatencyBasicResultSnapshot::Clear() noexcept
{
    // Empties only what is held here and sends nothing; the analyser's ResultClear() is what also
    // resets the server's counters.
    mRefreshTimestamp = 0;
    Counters().clear();
}

void LatencyBasicResultSnapshot::AppendToBatch(Batch& batch)
{
    mAnalyser.append_to(batch);
}

void LatencyBasicResultSnapshot::AcceptResult(const Record& record) noexcept
{
    mRefreshTimestamp = record.timestamp;
    // The old counters are replaced, not merged, so one missing from this record does not linger
    // beside the new timestamp.
    Counters() = record.counters;
}

} // namespace API
