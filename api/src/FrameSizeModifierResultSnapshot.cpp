/*
 * Keeps a local copy of a frame's counters and of its packet counts by frame size. The constructor
 * fetches the first record, and each later one replaces the copy as a whole through AcceptResult.
 * Requests go to the frame, not to the size modifier, and the getters read the copy without
 * refreshing it.
 */
#include "FrameSizeModifierResultSnapshot.h"

#include <typeinfo>

#include "Duration.h"
#include "Frame.h"
#include "FrameResultHistory.h"
#include "FrameSizeModifier.h"
#include "RefreshFunctions.h"

namespace API {

FrameSizeModifierResultSnapshot::FrameSizeModifierResultSnapshot(FrameSizeModifier& modifier)
    : AbstractRefreshableResult(modifier, "FrameSizeModifierResult"), mModifier(modifier)
{
    // Registered under the class's type, so that code knowing only the type can find the function
    // that refreshes several snapshots together.
    Detail::RegisterRefreshFunction(typeid(FrameSizeModifierResultSnapshot),
                                    &RefreshableResultImpl<FrameSizeModifierResultSnapshot, Request>::RefreshObjects);
    RefreshImpl();
}

FrameSizeModifierResultSnapshot::~FrameSizeModifierResultSnapshot() = default;

bool FrameSizeModifierResultSnapshot::Initialize()
{
    RegisterCounterAttributes(*this);
    RegisterAttribute("Interval.Duration", [this] { return Duration(IntervalDurationGet()); });
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool FrameSizeModifierResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void FrameSizeModifierResultSnapshot::RefreshImpl()
{
    AcceptResult(mModifier.FrameGet()->send<Request>());
}

int64_t FrameSizeModifierResultSnapshot::PacketCountGet(int32_t size) const noexcept
{
    // A size without an entry counts as zero: with 10 packets at size 64 only, 64 gives 10 and 100
    // gives 0. The lookup adds no entry.
    const auto found = mPacketsPerSize.find(size);
    return found == mPacketsPerSize.end() ? 0 : found->second;
}

int64_t FrameSizeModifierResultSnapshot::PacketCountBelowMinimumGet() const noexcept
{
    return 0;
}

int64_t FrameSizeModifierResultSnapshot::PacketCountAboveMaximumGet() const noexcept
{
    return 0;
}

int64_t FrameSizeModifierResultSnapshot::IntervalDurationGet() const
{
    return Read(CounterId::IntervalDuration);
}

int64_t FrameSizeModifierResultSnapshot::RefreshTimestampGet() const noexcept
{
    return mRefreshTimestamp;
}

// Resets the local copy only and sends nothing; the interval duration is dropped too and stays
// absent until the next record is accepted.
void FrameSizeModifierResultSnapshot::Clear() noexcept
{
    mRefreshTimestamp = 0;
    Counters().clear();
    mPacketsPerSize.clear();
}

void FrameSizeModifierResultSnapshot::AppendToBatch(Batch& batch)
{
    // Adds the frame's entry to the batch; no result is read here.
    mModifier.FrameGet()->append_to(batch);
}

void FrameSizeModifierResultSnapshot::AcceptResult(const Record& record)
{
    mRefreshTimestamp = record.timestamp;
    Counters() = record.counters;
    mPacketsPerSize = std::map<int32_t, int64_t>(record.packetsPerFrameSize.begin(), record.packetsPerFrameSize.end());
    // A duration supplied by the record takes precedence over the history's setting.
    if (Counters().contains(CounterId::IntervalDuration))
        return;
    // This read may itself ask the server. Holding the value in a local first means that a throw
    // leaves no zero entry behind under IntervalDuration.
    const int64_t duration = mModifier.FrameGet()->ResultHistoryGet()->SamplingIntervalDurationGet();
    Counters()[CounterId::IntervalDuration] = duration;
}

} // namespace API
