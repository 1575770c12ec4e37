#pragma once

#include <cstdint>

namespace API {

class StreamResultHistory;
class StreamResultSnapshot;

/// The operations every kind of traffic stream offers. Frame counts are signed 64-bit numbers;
/// gaps and waits are in nanoseconds. Implementations may block on the stream's server and throw
/// its remote and connection errors.
class AbstractStream
{
public:
    virtual int64_t NumberOfFramesGet() const = 0;
    virtual void NumberOfFramesSet(int64_t frames) = 0;
    virtual int64_t InterFrameGapGet() const = 0;
    virtual void InterFrameGapSet(int64_t nanoseconds) = 0;
    virtual int64_t InitialTimeToWaitGet() const = 0;
    virtual void InitialTimeToWaitSet(int64_t nanoseconds) = 0;
    virtual void ResultClear() = 0;
    /// The stream's result snapshot and history, created on first use and owned by the stream.
    virtual StreamResultSnapshot* ResultGet() = 0;
    virtual StreamResultHistory* ResultHistoryGet() = 0;
    virtual ~AbstractStream() = default;
};

} // namespace API
