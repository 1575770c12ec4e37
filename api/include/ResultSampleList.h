#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "ChildObjects.h"
#include "Exception.h"
#include "SampleTimeIndex.h"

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

/// What `lookup` returns; a PrivateExceptions::OutOfRange it throws is passed on without the
/// index or time it carries. Does not block; throws what the lookup throws.
template <class Lookup>
auto WithoutValue(Lookup lookup) -> decltype(lookup())
{
    try {
        return lookup();
    } catch (const PrivateExceptions::OutOfRange&) {
        throw PrivateExceptions::OutOfRange();
    }
}

} // namespace Detail

/// One sample list of a result history (its cumulative or its interval samples), oldest first:
/// owns the samples, which are children of the history, and implements the common merge rule and
/// getters. T is the sample class; it offers `int64_t TimestampGet() const`, or also
/// `bool TimestampFind(int64_t&) const` when a sample may lack its timestamp: such a sample
/// counts as of time 0 for a merge and is skipped by GetByTime().
///
/// The list keeps the position of the oldest sample of each time held (Detail::SampleTimeIndex),
/// so that GetByTime() does not walk the list. The list may hold times out of order and a time
/// twice (an append takes any time but the newest one's): the entry of a time is that of the first
/// sample appended with it. The entry of the newest sample is renewed around its update in place,
/// which may give it a time (a sample that had none). A sample whose TimestampGet() throws gets no
/// entry; the oldest such one is remembered, as a lookup that meets it before a match throws.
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
    /// throw, and what the new sample's Initialize() throws (it is then gone); may throw
    /// std::bad_alloc before anything changed.
    template <class Update, class Make>
    void Merge(int64_t timestamp, Update update, Make make)
    {
        if (!mIndex.empty()) {
            // A newest sample without a timestamp counts as of time 0.
            int64_t newest = 0;
            Detail::HeldSampleTime(*mIndex.back(), newest);
            if (newest == timestamp) {
                const std::size_t position = mIndex.size() - 1;
                ReserveEntry();
                Forget(position);
                try {
                    update(*mIndex.back());
                } catch (...) {
                    // Whatever the update left of the sample is what the lookups see.
                    Note(position);
                    throw;
                }
                Note(position);
                return;
            }
        }
        Append(make);
    }

    /// Adopts the sample that `make()` builds (new, a child of the history) and appends it,
    /// whatever its timestamp. Does not block. Throws what make throws, and what the new sample's
    /// Initialize() throws (it is then gone); may throw std::bad_alloc before anything changed.
    template <class Make>
    void Append(Make make)
    {
        // Room first, so that the append cannot fail once the new sample is adopted.
        if (mIndex.size() == mIndex.capacity())
            mIndex.reserve(mIndex.empty() ? 8 : 2 * mIndex.size());
        ReserveEntry();
        mIndex.push_back(mSamples.Add(make()));
        Note(mIndex.size() - 1);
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

    /// The oldest sample whose timestamp is exactly `timestamp` (samples without one are
    /// skipped), found through the index by time without walking the list. Does not block;
    /// throws PrivateExceptions::OutOfRange (info: the timestamp) when there is none, and what
    /// TimestampGet() throws for a sample older than the match (or than none) whose time cannot
    /// be read.
    T* GetByTime(int64_t timestamp) const
    {
        const std::size_t position = mByTime.Find(timestamp);
        if (mUnreadable < position) {
            // Reading that sample's time again throws as it did when the sample was appended.
            int64_t time = 0;
            Detail::HeldSampleTime(*mIndex[mUnreadable], time);
        }
        if (position == kNowhere)
            throw PrivateExceptions::OutOfRange(timestamp);
        return mIndex[position];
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
        mByTime.Clear();
        mUnreadable = kNowhere;
        mSamples.Clear();
    }

private:
    static constexpr std::size_t kNowhere = Detail::SampleTimeIndex::kNowhere;

    /// Makes room for the entry of one more sample, so that the Note() that follows cannot fail.
    /// Does not block; may throw std::bad_alloc, nothing changed then.
    void ReserveEntry() { mByTime.Reserve(); }

    /// Enters the sample at `position`, the newest one, under its time; a sample whose time
    /// cannot be read is remembered when it is the oldest such one. Does not block; does not
    /// throw after ReserveEntry().
    void Note(std::size_t position) noexcept
    {
        int64_t time = 0;
        bool timed = false;
        try {
            timed = Detail::HeldSampleTime(*mIndex[position], time);
        } catch (...) {
            if (position < mUnreadable)
                mUnreadable = position;
            return;
        }
        if (timed)
            mByTime.Enter(time, position);
    }

    /// Takes out the entry of the sample at `position`, the newest one, before it changes in
    /// place. Does not block; does not throw.
    void Forget(std::size_t position) noexcept
    {
        if (mUnreadable == position) {
            mUnreadable = kNowhere;
            return;
        }
        int64_t time = 0;
        try {
            if (Detail::HeldSampleTime(*mIndex[position], time))
                mByTime.Withdraw(time, position);
        } catch (...) {
            // An older sample's time cannot be read either: that one stays remembered.
        }
    }

    ChildObjects<T> mSamples;
    std::vector<T*> mIndex;  // the samples of mSamples, for access by position
    Detail::SampleTimeIndex mByTime;
    std::size_t mUnreadable = kNowhere;  // the oldest sample whose time cannot be read
};

} // namespace API
