#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Exception.h"
#include "ResultHistory.h"
#include "ResultSampleList.h"

namespace API {

/// What every counter history shares: its two sample lists, cumulative and interval (each oldest
/// first, its samples children of the history), the server time of the last reply taken, and the
/// readers of the ResultHistory interface over them. A history class derives from this in place
/// of ResultHistory<T> and writes only its requests (its refresh and the sampling settings) and
/// how it takes a reply, which fills the lists through CumulativeSamples() and IntervalSamples()
/// (ResultSampleList::Merge is the common merge rule) and sets RefreshTimestampSet(). T is the
/// sample class; it offers `int64_t TimestampGet() const`.
template <class T>
class SampledResultHistory : public ResultHistory<T>
{
public:
    SampledResultHistory(const SampledResultHistory&) = delete;
    SampledResultHistory& operator=(const SampledResultHistory&) = delete;

    /// The samples, oldest first (the history keeps ownership). Do not block; may throw
    /// std::bad_alloc.
    std::vector<T*> CumulativeGet() const override { return mCumulative.Get(); }
    std::vector<T*> IntervalGet() const override { return mInterval.Get(); }

    /// The sample at the position, oldest at 0. Do not block; throw PrivateExceptions::OutOfRange
    /// (without a value) for a position at or past the end.
    T* CumulativeGetByIndex(std::size_t index) const override
    {
        return Detail::WithoutValue([this, index] { return mCumulative.GetByIndex(index); });
    }
    T* IntervalGetByIndex(std::size_t index) const override
    {
        return Detail::WithoutValue([this, index] { return mInterval.GetByIndex(index); });
    }

    /// The oldest sample whose timestamp is exactly the one given (ns). Do not block; throw
    /// PrivateExceptions::OutOfRange (without a value) when there is none.
    T* CumulativeGetByTime(int64_t timestamp) const override
    {
        return Detail::WithoutValue([this, timestamp] { return mCumulative.GetByTime(timestamp); });
    }
    T* IntervalGetByTime(int64_t timestamp) const override
    {
        return Detail::WithoutValue([this, timestamp] { return mInterval.GetByTime(timestamp); });
    }

    /// The newest cumulative sample (possibly still running). Does not block; throws
    /// PrivateExceptions::OutOfRange for an empty list.
    T* CumulativeLatestGet() const override { return mCumulative.LatestGet(); }

    /// The latest closed interval sample: the one before the newest (which is still running), or
    /// the only one. A history whose newest interval sample counts as closed overrides this.
    /// Does not block; throws PrivateExceptions::OutOfRange for an empty list.
    T* IntervalLatestGet() const override { return mInterval.LatestClosedGet(); }

    /// The list sizes. Do not block; do not throw.
    std::size_t CumulativeLengthGet() const override { return mCumulative.LengthGet(); }
    std::size_t IntervalLengthGet() const override { return mInterval.LengthGet(); }

    /// The server time of the last reply taken (ns since the epoch; 0 before the first). Does not
    /// block; does not throw.
    int64_t RefreshTimestampGet() const override { return mRefreshTimestamp; }

    /// Drops every sample, interval ones first, each list from its newest sample to its oldest
    /// (finalised and deleted); the refresh timestamp stays. Sends nothing. Blocks while the
    /// samples are finalised; does not throw.
    void Clear() noexcept
    {
        mInterval.Clear();
        mCumulative.Clear();
    }

    /// Drops the samples as Clear() does. Blocks while they are finalised; does not throw.
    ~SampledResultHistory() override { Clear(); }

protected:
    /// Empty lists, refresh timestamp 0. Does not block; does not throw.
    SampledResultHistory() = default;

    /// The lists, for the history's own merge of a reply. Do not block; do not throw.
    ResultSampleList<T>& CumulativeSamples() noexcept { return mCumulative; }
    ResultSampleList<T>& IntervalSamples() noexcept { return mInterval; }

    /// Records the server time of the reply being taken. Does not block; does not throw.
    void RefreshTimestampSet(int64_t timestamp) noexcept { mRefreshTimestamp = timestamp; }

private:
    ResultSampleList<T> mCumulative;
    ResultSampleList<T> mInterval;
    int64_t mRefreshTimestamp = 0;
};

} // namespace API
