#pragma once

#include <cstdint>
#include <string>

#include "AbstractRefreshableResult.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "RequestSender.h"
#include "TransmitResultCounters.h"

namespace API {

/// The cumulative transmit counters of one stream or frame (the Owner), as the server reported
/// them at the last refresh (Req: the owner's counters request), and the server time of that
/// reply. It has no server object of its own: it asks for its owner's counters. Made by its
/// owner's ResultGet() (which fetches once) and owned by it. A bulk refresh of many snapshots of
/// one server sends one "<command>/Batch" when the server lists it. A reply without an interval
/// duration takes the sampling interval of the owner's history (made for this if needed). Self is
/// the concrete class. Used from the interpreter's threads, one call at a time.
template <class Self, class Owner, class Req>
class TransmitResultSnapshot
    : public AbstractRefreshableResult,
      public RefreshableResultImpl<Self, Req>,
      public TransmitResultCounters<decltype(Req::result_type::counters)>,
      public proxy::Proxiable<Self>
{
public:
    using Record = typename Req::result_type;
    using Batch = typename RefreshableResultImpl<Self, Req>::Batch;

    /// Registers "Interval.Duration", "Refresh.Timestamp" and the counters' attributes. Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;

    /// Sends the owner's counters request and takes its reply (see AcceptResult()). Blocks on the
    /// server; throws its remote and connection errors, the counters staying as they were.
    void RefreshImpl() override;

    /// The configured duration of the result interval (ns). Does not block; throws
    /// PrivateExceptions::CounterUnavailable when the counters lack it.
    int64_t IntervalDurationGet() const;
    /// The server time of the last reply taken (0 before and after Clear()). Does not block;
    /// does not throw.
    int64_t RefreshTimestampGet() const noexcept;

    /// Drops every counter and sets the refresh timestamp to 0. Sends nothing; does not throw.
    void Clear() noexcept;

    /// Appends the owner's identifier to a bulk refresh. Does not block; may throw
    /// std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply: its timestamp and all its counters (those it lacks are gone afterwards).
    /// When it lacks the interval duration and the owner is a stream or frame of a port, the
    /// owner's history is asked for its sampling interval (blocking on the server the first
    /// time), which throws its errors after the reply was taken.
    void AcceptResult(const Record& record);

protected:
    /// The snapshot of the owner, refreshed once. Blocks on the server; throws the remote and
    /// connection errors of the refresh, and nothing is left behind then.
    TransmitResultSnapshot(Owner& owner, const std::string& name);
    /// The same for another kind of owner: a stream or frame of a wireless endpoint, `parent` in
    /// the object tree and `sender` of the counters request. Blocks and throws as above.
    TransmitResultSnapshot(AbstractObject& parent, const Korvanta::RPC::RequestSender& sender, const std::string& name);

private:
    const Korvanta::RPC::RequestSender& mOwner;
    int64_t mRefreshTimestamp = 0;
};

} // namespace API
