/*
 * Holds the counters of a basic trigger as of one refresh. Construction fetches at once, so a
 * finished object already has a result; AcceptResult() replaces the timestamp and the counters
 * together. Requests go out through the trigger. A sample about to be stored, the empty one of
 * Clear() included, first passes Completed(), which takes the interval duration from the trigger's
 * history when the sample lacks it.
 */
#include "TriggerBasicResultSnapshot.h"

#include <string>
#include <typeinfo>

#include "Duration.h"
#include "Exception.h"
#include "RefreshFunctions.h"
#include "TriggerBasic.h"
#include "TriggerBasicMobile.h"
#include "TriggerBasicResultHistory.h"

namespace API {

namespace Counter = Korvanta::Communication::Trigger;

TriggerBasicResultSnapshot::TriggerBasicResultSnapshot(TriggerBasic& trigger)
    : TriggerBasicResultSnapshot(trigger, trigger)
{
}

TriggerBasicResultSnapshot::TriggerBasicResultSnapshot(TriggerBasicMobile& trigger)
    : TriggerBasicResultSnapshot(trigger, trigger)
{
}

// The trigger comes in twice, as parent and as sender: Completed() finds the history through the
// parent, while requests need only the sender.
TriggerBasicResultSnapshot::TriggerBasicResultSnapshot(AbstractObject& trigger, const Korvanta::RPC::RequestSender& sender)
    : AbstractRefreshableResult(trigger, "TriggerBasicResult"), mTrigger(sender)
{
    Detail::RegisterRefreshFunction(typeid(TriggerBasicResultSnapshot),
                                    &RefreshableResultImpl<TriggerBasicResultSnapshot, Request>::RefreshObjects);
    RefreshImpl();
}

TriggerBasicResultSnapshot::~TriggerBasicResultSnapshot() = default;

bool TriggerBasicResultSnapshot::Initialize()
{
    RegisterCounterAttributes(*this);
    RegisterAttribute("Interval.Duration", [this] { return Duration(IntervalDurationGet()); });
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool TriggerBasicResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void TriggerBasicResultSnapshot::RefreshImpl()
{
    AcceptResult(mTrigger.send<Request>());
}

int64_t TriggerBasicResultSnapshot::IntervalDurationGet() const
{
    return Read(CounterId::IntervalDuration);
}

int64_t TriggerBasicResultSnapshot::RefreshTimestampGet() const noexcept
{
    return mRefreshTimestamp;
}

// Not purely local: the emptied sample still gets an interval duration, so the history may be made
// here and its errors passed on. With an interval of 1000000000, that value stays readable while
// the timestamp reads 0.
void TriggerBasicResultSnapshot::Clear()
{
    mRefreshTimestamp = 0;
    Counters() = Completed(Counter::CounterSample());
}

void TriggerBasicResultSnapshot::AppendToBatch(Batch& batch)
{
    mTrigger.append_to(batch);
}

void TriggerBasicResultSnapshot::AcceptResult(const Record& record)
{
    mRefreshTimestamp = record.timestamp;
    Counters() = Completed(record.counters);
}

// Works on its own copy, so the caller's record stays unchanged. A duration already in the sample
// wins, even 0, because presence is tested and not the value.
Counter::CounterSample TriggerBasicResultSnapshot::Completed(Counter::CounterSample counters)
{
    if (counters.contains(CounterId::IntervalDuration))
        return counters;
    TriggerBasicResultHistory* history = nullptr;
    if (auto* trigger = dynamic_cast<TriggerBasic*>(ParentGet()))
        history = trigger->ResultHistoryGet();
    else if (auto* mobile = dynamic_cast<TriggerBasicMobile*>(ParentGet()))
        history = mobile->ResultHistoryGet();
    else
        throw PrivateExceptions::NullPointerException(std::string("TriggerBasicResultHistory"));
    const int64_t interval = history->SamplingIntervalDurationGet();
    counters[CounterId::IntervalDuration] = interval;
    return counters;
}

} // namespace API
