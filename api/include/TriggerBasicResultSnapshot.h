#pragma once

#include <cstdint>

#include "AbstractRefreshableResult.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "RequestSender.h"
#include "TransmitResultCounters.h"
#include "TriggerRecords.h"

namespace API {

class TriggerBasic;
class TriggerBasicMobile;

/// The cumulative receive counters of a basic trigger as the server reported them at the last
/// refresh ("Trigger.GetCounters"), and the server time of that reply. It has no server object of
/// its own: it asks for its trigger's counters. Counters without an interval duration are given
/// the sampling interval of the trigger's history (made for this if needed). A bulk refresh of
/// many snapshots of one server sends one "Trigger.GetCounters/Batch" when the server lists it.
/// Made by the ResultGet() of a TriggerBasic or a TriggerBasicMobile (which fetches once) and
/// owned by that trigger. Used from the interpreter's threads, one call at a time.
class TriggerBasicResultSnapshot
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<TriggerBasicResultSnapshot, Korvanta::Communication::Trigger::GetCounters>,
      public TransmitResultCounters<Korvanta::Communication::Trigger::CounterSample>,
      public proxy::Proxiable<TriggerBasicResultSnapshot>
{
    friend class RefreshableResultImpl<TriggerBasicResultSnapshot, Korvanta::Communication::Trigger::GetCounters>;

public:
    using Request = Korvanta::Communication::Trigger::GetCounters;
    using Record = Korvanta::Communication::Trigger::Result;
    using Batch = Korvanta::Communication::Batch<Korvanta::Communication::Bound<Request>>;

    /// The snapshot of the trigger, refreshed once. Blocks on the server; throws the errors of
    /// the refresh (see AcceptResult()), and nothing is left behind then.
    explicit TriggerBasicResultSnapshot(TriggerBasic& trigger);
    /// The same for a trigger on a wireless endpoint (its requests go to the hub).
    explicit TriggerBasicResultSnapshot(TriggerBasicMobile& trigger);
    ~TriggerBasicResultSnapshot() override;

    /// Registers the counters' attributes, "Interval.Duration" and "Refresh.Timestamp". Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;
    /// Sends "Trigger.GetCounters" and takes its reply (see AcceptResult()). Blocks on the
    /// server; throws its remote and connection errors, the snapshot staying as it was.
    void RefreshImpl() override;

    /// The configured duration of the result interval (ns). Does not block; throws
    /// PrivateExceptions::CounterUnavailable when the counters lack it.
    int64_t IntervalDurationGet() const;
    /// The server time of the last reply taken (0 after Clear()). Does not block; does not throw.
    int64_t RefreshTimestampGet() const noexcept;

    /// Sets the refresh timestamp to 0 and keeps no counter but the interval duration, taken
    /// from the trigger's history: that history is made (and fetched) when the trigger has none
    /// yet, and asks the server for its sampling interval the first time. Sends nothing else.
    /// Blocks on the server then; throws the errors of those requests, the counters staying as
    /// they were (the refresh timestamp is 0 already).
    void Clear();

    /// Appends the trigger's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply: first its timestamp, then all its counters (those it lacks are gone
    /// afterwards), completed with the interval duration as Clear() does when it lacks one.
    /// Throws the errors of completing it (of the history's requests, or std::runtime_error
    /// "StaticVector Capacity exceeded." for a reply of 16 counters without an interval
    /// duration); the counters stay as they were then, while the timestamp is the reply's.
    void AcceptResult(const Record& record);

private:
    /// The snapshot under the trigger, asking through its sender; refreshed once.
    TriggerBasicResultSnapshot(AbstractObject& trigger, const Korvanta::RPC::RequestSender& sender);

    /// The counters, with the interval duration added when they lack it.
    Korvanta::Communication::Trigger::CounterSample Completed(Korvanta::Communication::Trigger::CounterSample counters);

    const Korvanta::RPC::RequestSender& mTrigger;
    int64_t mRefreshTimestamp = 0;
};

} // namespace API
