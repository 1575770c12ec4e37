#pragma once

// The fourteen counters of an interface monitor, read the same way by a history sample and by the
// snapshot: each class supplies `const InterfaceMonitorCounterMap& counters() const`, takes its
// getters from PV_INTERFACE_MONITOR_COUNTER_GETTERS and registers its attributes with
// PV_INTERFACE_MONITOR_REGISTER_ATTRIBUTES inside its Initialize(). A counter the server did not
// send reads 0; of two entries of one identifier the first counts.

#include <cstdint>

#include "DataSize.h"
#include "Duration.h"
#include "ResultRecords.h"

namespace API {
namespace Detail {

using InterfaceMonitorCounterId = Korvanta::Communication::InterfaceMonitor::CounterId;
using InterfaceMonitorCounterMap = Korvanta::Communication::InterfaceMonitor::CounterSample;

/// The counter's value, 0 when the map lacks it. Does not block; does not throw.
inline int64_t InterfaceMonitorCounter(const InterfaceMonitorCounterMap& counters, InterfaceMonitorCounterId id) noexcept
{
    const auto value = counters.find(id);
    return value == counters.end() ? 0 : static_cast<int64_t>(*value);
}

} // namespace Detail
} // namespace API

#define PV_INTERFACE_MONITOR_COUNTER(Class, Name)                                                    \
    int64_t Class::Name##Get() const                                                                 \
    {                                                                                                \
        return Detail::InterfaceMonitorCounter(counters(), Detail::InterfaceMonitorCounterId::Name); \
    }

#define PV_INTERFACE_MONITOR_COUNTER_GETTERS(Class)         \
    PV_INTERFACE_MONITOR_COUNTER(Class, Timestamp)          \
    PV_INTERFACE_MONITOR_COUNTER(Class, IntervalDuration)   \
    PV_INTERFACE_MONITOR_COUNTER(Class, RxPacketCount)      \
    PV_INTERFACE_MONITOR_COUNTER(Class, RxByteCount)        \
    PV_INTERFACE_MONITOR_COUNTER(Class, RxTimestampFirst)   \
    PV_INTERFACE_MONITOR_COUNTER(Class, RxTimestampLast)    \
    PV_INTERFACE_MONITOR_COUNTER(Class, RxFramesizeMinimum) \
    PV_INTERFACE_MONITOR_COUNTER(Class, RxFramesizeMaximum) \
    PV_INTERFACE_MONITOR_COUNTER(Class, TxPacketCount)      \
    PV_INTERFACE_MONITOR_COUNTER(Class, TxByteCount)        \
    PV_INTERFACE_MONITOR_COUNTER(Class, TxTimestampFirst)   \
    PV_INTERFACE_MONITOR_COUNTER(Class, TxTimestampLast)    \
    PV_INTERFACE_MONITOR_COUNTER(Class, TxFramesizeMinimum) \
    PV_INTERFACE_MONITOR_COUNTER(Class, TxFramesizeMaximum)

/// The fourteen counter attributes: times and durations as durations, byte counts as sizes,
/// frame sizes as 32-bit integers (the low 32 bits, read as signed), packet counts as integers.
#define PV_INTERFACE_MONITOR_REGISTER_ATTRIBUTES(Class)                                                    \
    do {                                                                                                   \
        const Class& self = *this;                                                                         \
        auto duration = [&self](int64_t (Class::*get)() const) { return [&self, get] { return Duration((self.*get)()); }; }; \
        auto size = [&self](int64_t (Class::*get)() const) { return [&self, get] { return DataSize((self.*get)()); }; };     \
        auto frameSize = [&self](int64_t (Class::*get)() const) {                                          \
            return [&self, get] { return static_cast<int32_t>(static_cast<uint32_t>((self.*get)())); };   \
        };                                                                                                 \
        RegisterAttribute("Timestamp", duration(&Class::TimestampGet));                                    \
        RegisterAttribute("IntervalDuration", duration(&Class::IntervalDurationGet));                      \
        RegisterAttribute("RxPacketCount", &Class::RxPacketCountGet);                                      \
        RegisterAttribute("RxByteCount", size(&Class::RxByteCountGet));                                    \
        RegisterAttribute("RxTimestampFirst", duration(&Class::RxTimestampFirstGet));                      \
        RegisterAttribute("RxTimestampLast", duration(&Class::RxTimestampLastGet));                        \
        RegisterAttribute("RxFramesizeMinimum", frameSize(&Class::RxFramesizeMinimumGet));                 \
        RegisterAttribute("RxFramesizeMaximum", frameSize(&Class::RxFramesizeMaximumGet));                 \
        RegisterAttribute("TxPacketCount", &Class::TxPacketCountGet);                                      \
        RegisterAttribute("TxByteCount", size(&Class::TxByteCountGet));                                    \
        RegisterAttribute("TxTimestampFirst", duration(&Class::TxTimestampFirstGet));                      \
        RegisterAttribute("TxTimestampLast", duration(&Class::TxTimestampLastGet));                        \
        RegisterAttribute("TxFramesizeMinimum", frameSize(&Class::TxFramesizeMinimumGet));                 \
        RegisterAttribute("TxFramesizeMaximum", frameSize(&Class::TxFramesizeMaximumGet));                 \
    } while (false)
