#pragma once

// The read-only counter interfaces that result snapshots and samples implement. Every operation
// returns the cached value of the last refresh (timestamps in nanoseconds): none blocks, and an
// implementation throws PrivateExceptions::CounterUnavailable for a counter its reply lacked.

#include <cstdint>
#include <vector>

namespace API {

/// The time of a result and of the first and last packet it counts.
class Result
{
public:
    virtual int64_t TimestampGet() const = 0;
    virtual int64_t TimestampFirstGet() const = 0;
    virtual int64_t TimestampLastGet() const = 0;
    virtual ~Result() = default;
};

/// Packets, bytes and the frame sizes seen.
class ResultCounters : public Result
{
public:
    virtual int64_t PacketCountGet() const = 0;
    virtual int64_t ByteCountGet() const = 0;
    virtual int64_t FramesizeMaximumGet() const = 0;
    virtual int64_t FramesizeMinimumGet() const = 0;
};

/// Counters of a receiver that checks the packets it counts.
class ResultValidated : public ResultCounters
{
public:
    virtual int64_t PacketCountValidGet() const = 0;
    virtual int64_t PacketCountInvalidGet() const = 0;
};

/// Latency and jitter, in nanoseconds.
class ResultLatency : public ResultValidated
{
public:
    virtual int64_t LatencyMinimumGet() const = 0;
    virtual int64_t LatencyMaximumGet() const = 0;
    virtual int64_t LatencyAverageGet() const = 0;
    virtual int64_t JitterGet() const = 0;
};

/// Latency counted in buckets of equal width between a minimum and a maximum.
class ResultLatencyDistribution : public ResultLatency
{
public:
    virtual int64_t RangeMinimumGet() const = 0;
    virtual int64_t RangeMaximumGet() const = 0;
    virtual int64_t BucketWidthGet() const = 0;
    virtual int64_t BucketCountGet() const = 0;
    virtual int64_t PacketCountBelowMinimumGet() const = 0;
    virtual int64_t PacketCountAboveMaximumGet() const = 0;
    virtual std::vector<long long> PacketCountBucketsGet() const = 0;
};

/// Packets received out of their sequence.
class ResultOutOfSequence : public ResultValidated
{
public:
    virtual int64_t PacketCountOutOfSequenceGet() const = 0;
};

/// Packets counted per frame size.
class ResultCountersSizeDistribution : public ResultCounters
{
public:
    using ResultCounters::PacketCountGet;
    /// The packets of exactly `size` bytes.
    virtual int64_t PacketCountGet(int size) const = 0;
    virtual int64_t PacketCountBelowMinimumGet() const = 0;
    virtual int64_t PacketCountAboveMaximumGet() const = 0;
};

} // namespace API
