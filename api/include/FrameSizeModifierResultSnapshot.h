#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "AbstractRefreshableResult.h"
#include "FrameRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"
#include "TransmitResultCounters.h"

namespace API {

class FrameSizeModifier;

/// What the server counted for a frame whose size is varied: the frame's cumulative transmit
/// counters and the packets sent at each frame size, as of the last refresh
/// ("Frame.GetFrameSizeModifierResult" for the modifier's frame), with the server time of that
/// reply. It has no server object of its own. Made by FrameSizeModifier::ResultGet() (which
/// fetches once) and owned by the modifier. A bulk refresh of many of them on one server sends
/// one "Frame.GetFrameSizeModifierResult/Batch" when the server lists it. A reply without an
/// interval duration takes the sampling interval of the frame's history (made for this if
/// needed). Used from the interpreter's threads, one call at a time.
class FrameSizeModifierResultSnapshot
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<FrameSizeModifierResultSnapshot,
                                    Korvanta::Communication::Frame::GetFrameSizeModifierResult>,
      public TransmitResultCounters<Korvanta::Communication::Frame::CounterSample>,
      public proxy::Proxiable<FrameSizeModifierResultSnapshot>
{
    friend class RefreshableResultImpl<FrameSizeModifierResultSnapshot,
                                       Korvanta::Communication::Frame::GetFrameSizeModifierResult>;

public:
    using Request = Korvanta::Communication::Frame::GetFrameSizeModifierResult;
    using Record = Korvanta::Communication::Frame::FrameSizeModifierResult;
    using Batch = Korvanta::Communication::Batch<Korvanta::Communication::Bound<Request>>;
    using TransmitResultCounters::PacketCountGet;

    /// The snapshot of the modifier's frame, refreshed once. Blocks on the server; throws the
    /// remote and connection errors of the refresh, and nothing is left behind then.
    explicit FrameSizeModifierResultSnapshot(FrameSizeModifier& modifier);
    ~FrameSizeModifierResultSnapshot() override;

    /// Registers the counters' attributes, "Interval.Duration" and "Refresh.Timestamp". Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing. Does not block; does not throw.
    bool Finalize() override;
    /// Sends the frame's request and takes its reply (see AcceptResult()). Blocks on the server;
    /// throws its remote and connection errors, the snapshot staying as it was.
    void RefreshImpl() override;

    /// The packets sent at exactly `size` bytes; 0 for a size the last reply did not list. Does
    /// not block; does not throw.
    int64_t PacketCountGet(int32_t size) const noexcept;
    /// The server reports no count below the minimum or above the maximum size: both are 0. Do
    /// not block; do not throw.
    int64_t PacketCountBelowMinimumGet() const noexcept;
    int64_t PacketCountAboveMaximumGet() const noexcept;
    /// The configured duration of the result interval (ns). Does not block; throws
    /// PrivateExceptions::CounterUnavailable when the counters lack it.
    int64_t IntervalDurationGet() const;
    /// The server time of the last reply taken (0 before and after Clear()). Does not block;
    /// does not throw.
    int64_t RefreshTimestampGet() const noexcept;
    /// Drops every counter and per-size count and sets the refresh timestamp to 0. Sends nothing;
    /// does not throw.
    void Clear() noexcept;
    /// Appends the frame's identifier to a bulk refresh. Does not block; may throw std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Takes one reply whole: timestamp, counters and per-size counts. When it lacks the interval
    /// duration, the frame's history is asked for its sampling interval (blocking on the server
    /// the first time), which throws its errors after the rest of the reply was taken.
    void AcceptResult(const Record& record);

private:
    FrameSizeModifier& mModifier;
    std::map<int32_t, int64_t> mPacketsPerSize;
    int64_t mRefreshTimestamp = 0;
};

} // namespace API
