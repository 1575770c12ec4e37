#pragma once

#include <cstdint>

#include "AbstractRefreshableResult.h"
#include "OutOfSequenceRecords.h"
#include "OutOfSequenceResultCounters.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"

namespace API {

class OutOfSequence;

/// The current counters of an out-of-sequence detector ("OutOfSequence.GetCounters"; see
/// OutOfSequenceResultCounters), as the server reported them at the last refresh, and the server
/// time of that reply. A reply without the interval duration gets the sampling interval of the
/// detector's history (made then if need be) added to its counters. It has no server object of
/// its own: it asks for its detector's counters. Made by OutOfSequence::ResultGet() (which
/// fetches once) and owned by the detector. A bulk refresh of many snapshots of one server sends
/// one "OutOfSequence.GetCounters/Batch" when the server lists it. Used from the interpreter's
/// threads, one call at a time.
class OutOfSequenceResultSnapshot
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<OutOfSequenceResultSnapshot, Korvanta::Communication::OutOfSequence::GetCounters>,
      public OutOfSequenceResultCounters,
      public proxy::Proxiable<OutOfSequenceResultSnapshot>
{
public:
    using Record = Korvanta::Communication::OutOfSequence::Result;

    /// The snapshot of the detector, fetched once. Blocks on the server; throws its remote and
    /// connection errors, and those of completing the interval duration (nothing is left behind
    /// then).
    explicit OutOfSequenceResultSnapshot(OutOfSequence& detector);
    ~OutOfSequenceResultSnapshot() override;

    /// Registers the counters' attributes, "Interval.Duration" and "Refresh.Timestamp". Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// Sends the detector's counters request and takes its reply (see AcceptResult()). Blocks on
    /// the server; throws its remote and connection errors, the counters staying as they were.
    void RefreshImpl() override;

    /// The duration of the counters' interval (ns), as held (see AcceptResult()). Does not block;
    /// throws PrivateExceptions::CounterUnavailable when the counters lack it.
    int64_t IntervalDurationGet() const;
    /// The server time of the last reply taken (0 before and after Clear()). Does not block;
    /// does not throw.
    int64_t RefreshTimestampGet() const noexcept;
    /// Drops every counter and sets the refresh timestamp to 0; nothing is completed. Sends
    /// nothing; does not throw.
    void Clear() noexcept;
    /// Appends the detector's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply: its timestamp and all its counters (those it lacks are gone afterwards);
    /// without the interval duration, adds the sampling interval of the detector's history.
    /// Blocks while that history is made or asks its server. Throws their errors, and
    /// std::runtime_error "StaticVector Capacity exceeded." for a reply of 20 counters already;
    /// the new timestamp and counters stay taken then.
    void AcceptResult(const Record& record);

private:
    OutOfSequence& mDetector;
    int64_t mRefreshTimestamp = 0;
};

} // namespace API
