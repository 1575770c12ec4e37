#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "ChildObjects.h"
#include "Exception.h"

namespace API {

namespace Detail {

template <class T, class = void>
struct HasTimestampFind : std::false_type
{
};
template <class T>
struct HasTimestampFind<T, std::void_t<decltype(std::declval<const T&>().TimestampFind(std::declval<int64_t&>()))>>
    : std::true_type
{
};

/// The time of a held sample: its TimestampGet(), or, for a sample class whose timestamp may be
/// absent (one that offers `bool TimestampFind(int64_t&) const`), false when it is. Does not
/// block; throws what TimestampGet() throws.
template <class T>
bool HeldSampleTime(const T& sample, int64_t& time)
{
    if constexpr (HasTimestampFind<T>::value) {
        return sample.TimestampFind(time);
    } else {
        time = sample.TimestampGet();
        return true;
    }
}

} // namespace Detail

/// One sample list of a result history (its cumulative or its interval samples), oldest first:
/// owns the samples, which are children of the history, and implements the common merge rule and
/// getters. T is the sample class; it offers `int64_t TimestampGet() const`, or also
/// `bool TimestampFind(int64_t&) const` when a sample may lack its timestamp: such a sample
/// counts as of time 0 for a merge and is skipped by GetByTime().
template <class T>
class ResultSampleList
{
public:
    /// An empty list. Does not block; does not throw.
    ResultSampleList() = default;
    ResultSampleList(const ResultSampleList&) = delete;
    ResultSampleList& operator=(const ResultSampleList&) = delete;

    /// Merges one received sample carrying `timestamp`: when the newest held sample has that same
    /// timestamp, `update(newest)` replaces its counters in place (the object stays the same);
    /// otherwise the sample that `make()` builds (new, a child of the history) is adopted and
    /// appended. Samples are never removed here. Does not block. Throws what update and make
    /// throw, and what the new sample's Initialize() throws (it is then gone).
    template <class Update, class Make>
    void Merge(int64_t timestamp, Update update, Make make)
    {
        if (!mIndex.empty()) {
            // A newest sample without a timestamp counts as of time 0.
            int64_t newest = 0;
            Detail::HeldSampleTime(*mIndex.back(), newest);
            if (newest == timestamp) {
                update(*mIndex.back());
                return;
            }
        }
        Append(make);
    }

    /// Adopts the sample that `make()` builds (new, a child of the history) and appends it,
    /// whatever its timestamp. Does not block. Throws what make throws, and what the new sample's
    /// Initialize() throws (it is then gone).
    template <class Make>
    void Append(Make make)
    {
        // Room first, so that the append cannot fail once the new sample is adopted.
        if (mIndex.size() == mIndex.capacity())
            mIndex.reserve(mIndex.empty() ? 8 : 2 * mIndex.size());
        mIndex.push_back(mSamples.Add(make()));
    }

    /// The samples, oldest first (the list keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    std::vector<T*> Get() const { return mIndex; }

    /// The number of samples. Does not block; does not throw.
    std::size_t LengthGet() const noexcept { return mIndex.size(); }

    /// The sample at `index`, oldest first. Does not block; throws PrivateExceptions::OutOfRange
    /// (info: the index) past the end.
    T* GetByIndex(std::size_t index) const
    {
        if (index >= mIndex.size())
            throw PrivateExceptions::OutOfRange(index);
        return mIndex[index];
    }

    /// The oldest sample whose timestamp is exactly `timestamp`. Does not block; throws
    /// PrivateExceptions::OutOfRange (info: the timestamp) when there is none.
    T* GetByTime(int64_t timestamp) const
    {
        for (T* sample : mIndex) {
            int64_t time = 0;
            if (Detail::HeldSampleTime(*sample, time) && time == timestamp)
                return sample;
        }
        throw PrivateExceptions::OutOfRange(timestamp);
    }

    /// The newest sample. Does not block; throws PrivateExceptions::OutOfRange for an empty list.
    T* LatestGet() const
    {
        if (mIndex.empty())
            throw PrivateExceptions::OutOfRange();
        return mIndex.back();
    }

    /// The latest closed interval: with two or more samples the second newest (the newest one is
    /// still open), with one that one. Does not block; throws PrivateExceptions::OutOfRange for
    /// an empty list.
    T* LatestClosedGet() const
    {
        if (mIndex.size() >= 2)
            return mIndex[mIndex.size() - 2];
        return LatestGet();
    }

    /// Drops every sample (finalising and deleting it, newest first); nothing is sent. Blocks
    /// while the samples are finalised; does not throw.
    void Clear() noexcept
    {
        mIndex.clear();
        mSamples.Clear();
    }

private:
    ChildObjects<T> mSamples;
    std::vector<T*> mIndex;  // the samples of mSamples, for access by position
};

} // namespace API
