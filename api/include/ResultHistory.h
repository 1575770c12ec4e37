#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace API {

/// The sample lists of a measured object: cumulative samples (counters since start or clear) and
/// interval samples (counters of one sampling interval), each oldest first, filled by the
/// history's refreshes. T is the sample class. The history keeps ownership of its samples.
/// Timestamps and durations are in nanoseconds.
template <class T>
class ResultHistory
{
public:
    /// The sampling interval and the number of samples the server keeps. Block on the server;
    /// throw its remote and connection errors.
    virtual int64_t SamplingIntervalDurationGet() const = 0;
    virtual void SamplingIntervalDurationSet(int64_t nanoseconds) = 0;
    virtual int64_t SamplingBufferLengthGet() const = 0;
    virtual void SamplingBufferLengthSet(int64_t length) = 0;

    /// The held cumulative samples, oldest first. Does not block; may throw std::bad_alloc.
    virtual std::vector<T*> CumulativeGet() const = 0;
    /// The sample at `index`, oldest first. Does not block; throws PrivateExceptions::OutOfRange
    /// for an index past the end.
    virtual T* CumulativeGetByIndex(std::size_t index) const = 0;
    /// The oldest sample whose timestamp is exactly `timestamp`. Does not block; throws
    /// PrivateExceptions::OutOfRange when there is none.
    virtual T* CumulativeGetByTime(int64_t timestamp) const = 0;
    /// The newest sample. Does not block; throws PrivateExceptions::OutOfRange for an empty list.
    virtual T* CumulativeLatestGet() const = 0;
    /// The number of held samples. Does not block; does not throw.
    virtual std::size_t CumulativeLengthGet() const = 0;

    /// The same for the interval samples. IntervalLatestGet() gives the latest closed interval;
    /// each history says which one that is.
    virtual std::vector<T*> IntervalGet() const = 0;
    virtual T* IntervalGetByIndex(std::size_t index) const = 0;
    virtual T* IntervalGetByTime(int64_t timestamp) const = 0;
    virtual T* IntervalLatestGet() const = 0;
    virtual std::size_t IntervalLengthGet() const = 0;

    /// The server's timestamp of the last history reply received. Does not block; does not throw.
    virtual int64_t RefreshTimestampGet() const = 0;

    virtual ~ResultHistory() = default;
};

} // namespace API
