#pragma once

#include <cstdint>

#include "AbstractRefreshableResult.h"
#include "LatencyBasicRecords.h"
#include "LatencyResultCounters.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "RequestSender.h"

namespace API {

class LatencyBasic;
class LatencyBasicMobile;

/// The current counters of a basic latency analyser ("Latency.Basic.GetCounters"; see
/// LatencyResultCounters), as the server reported them at the last refresh, and the server time
/// of that reply. It has no server object of its own: it asks for its analyser's counters. Made
/// by LatencyBasic::ResultGet() or LatencyBasicMobile::ResultGet() (which fetch once) and owned
/// by the analyser. A bulk refresh of
/// many snapshots of one server sends one "Latency.Basic.GetCounters/Batch" when the server lists
/// it. Used from the interpreter's threads, one call at a time.
class LatencyBasicResultSnapshot
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<LatencyBasicResultSnapshot, Korvanta::Communication::Latency::Basic::GetCounters>,
      public LatencyResultCounters<Korvanta::Communication::Latency::Basic::CounterSample>,
      public proxy::Proxiable<LatencyBasicResultSnapshot>
{
public:
    using Record = Korvanta::Communication::Latency::Basic::Result;

    /// The snapshot of the analyser, fetched once. Blocks on the server; throws its remote and
    /// connection errors (nothing is left behind then).
    explicit LatencyBasicResultSnapshot(LatencyBasic& analyser);
    /// The snapshot of an endpoint's analyser, fetched once on the hub's connection; blocks and
    /// throws as the one above.
    explicit LatencyBasicResultSnapshot(LatencyBasicMobile& analyser);
    ~LatencyBasicResultSnapshot() override;

    /// Registers the counters' attributes, "Interval.Duration" and "Refresh.Timestamp". Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// Sends the analyser's counters request and takes its reply (see AcceptResult()). Blocks on
    /// the server; throws its remote and connection errors, the counters staying as they were.
    void RefreshImpl() override;

    /// The configured duration of the counters' interval (ns); there is no fallback. Does not
    /// block; throws PrivateExceptions::CounterUnavailable when the counters lack it.
    int64_t IntervalDurationGet() const;
    /// The server time of the last reply taken (0 before and after Clear()). Does not block;
    /// does not throw.
    int64_t RefreshTimestampGet() const noexcept;
    /// Drops every counter and sets the refresh timestamp to 0. Sends nothing; does not throw.
    void Clear() noexcept;
    /// Appends the analyser's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply: its timestamp and all its counters (those it lacks are gone afterwards).
    /// Does not block; does not throw.
    void AcceptResult(const Record& record) noexcept;

private:
    /// The snapshot under the analyser, which sends its requests; fetched once.
    LatencyBasicResultSnapshot(AbstractObject& parent, const Korvanta::RPC::RequestSender& analyser);

    const Korvanta::RPC::RequestSender& mAnalyser;
    int64_t mRefreshTimestamp = 0;
};

} // namespace API
