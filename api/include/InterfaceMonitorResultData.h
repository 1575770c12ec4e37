#pragma once

#include <cstdint>
#include <memory>

#include "AbstractObject.h"
#include "Proxy.h"
#include "ResultDataType.h"
#include "ResultRecords.h"

namespace API {

class InterfaceMonitorResultHistory;

/// One sample of an interface monitor's history: the receive and transmit counters of one sampling
/// interval, or accumulated since counting began. Holds a copy of one counter map of a server reply
/// and answers every getter from it; a counter the server did not send reads 0, and of two entries
/// of one identifier the first counts. Made and owned by the history, whose Refresh() and
/// description do not reach the sample. Used from the interpreter's threads, one call at a time.
class InterfaceMonitorResultData : public AbstractObject, public proxy::Proxiable<InterfaceMonitorResultData>
{
public:
    using Counters = Korvanta::Communication::InterfaceMonitor::CounterSample;

    /// A sample of the history holding the counters, of the given kind. Does not block; may throw
    /// std::bad_alloc.
    InterfaceMonitorResultData(InterfaceMonitorResultHistory& history, Counters counters, ResultDataType kind);
    ~InterfaceMonitorResultData() override;

    /// Registers the fourteen counter attributes. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;

    /// Replaces the held counters. Does not block; does not throw.
    void update(Counters counters) noexcept;

    /// The start of the sample (ns since the epoch) and the length of its sampling window (ns).
    /// These and the getters below do not block and do not throw.
    int64_t TimestampGet() const;
    int64_t IntervalDurationGet() const;
    /// Received packets and bytes, times (ns) of the first and last received frame, sizes (bytes)
    /// of the smallest and largest received frame.
    int64_t RxPacketCountGet() const;
    int64_t RxByteCountGet() const;
    int64_t RxTimestampFirstGet() const;
    int64_t RxTimestampLastGet() const;
    int64_t RxFramesizeMinimumGet() const;
    int64_t RxFramesizeMaximumGet() const;
    /// The same for transmitted frames.
    int64_t TxPacketCountGet() const;
    int64_t TxByteCountGet() const;
    int64_t TxTimestampFirstGet() const;
    int64_t TxTimestampLastGet() const;
    int64_t TxFramesizeMinimumGet() const;
    int64_t TxFramesizeMaximumGet() const;

private:
    const Counters& counters() const;

    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
