#pragma once

// The rules that turn the counters of one TCP connection (a snapshot or a history sample) into
// results: single counters, the three sums, and the texts of the attributes both share.

#include <cstdint>
#include <string>
#include <vector>

#include "DataRate.h"
#include "DataSize.h"
#include "Duration.h"
#include "Exception.h"
#include "TCPRecords.h"

namespace API {
namespace Detail {

/// A read-only view of one counter map.
class TCPCounters
{
public:
    using CounterId = Korvanta::Communication::TCP::SessionInfo::CounterId;
    using Counters = Korvanta::Communication::TCP::SessionInfo::Counters;

    explicit TCPCounters(const Counters& counters) noexcept : mCounters(counters) {}

    /// The counter's value. Does not block. Throws PrivateExceptions::CounterUnavailable with the
    /// counter's name when the map lacks it.
    int64_t Get(CounterId id) const
    {
        const auto value = mCounters.find(id);
        if (value == mCounters.end())
            throw PrivateExceptions::CounterUnavailable(id);
        return value->second;
    }

    /// The sum of two counters, the first looked up (and reported missing) first; added modulo
    /// 2^64. Throws as Get.
    int64_t Sum(CounterId first, CounterId second) const
    {
        const int64_t a = Get(first);
        const int64_t b = Get(second);
        return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    }

    /// The time counter relative to the connection's first snapshot, as a Duration text (the
    /// counter looked up first). Throws as Get.
    std::string RelativeTimeText(CounterId id) const
    {
        const int64_t time = Get(id);
        return Duration(Difference(time, Get(CounterId::TimeFirstSnapshotCreated))).toString();
    }

    /// A FIN time: "(not available)" while its count is 0, else as RelativeTimeText. Throws as Get.
    std::string FinTimeText(CounterId count, CounterId time) const
    {
        if (Get(count) == 0)
            return "(not available)";
        return RelativeTimeText(time);
    }

    /// The bytes of a direction (header then payload) over the time from the first snapshot to
    /// that direction's last segment. Throws as Get.
    DataRate Rate(CounterId header, CounterId payload, CounterId last) const
    {
        const int64_t bytes = Sum(header, payload);
        const int64_t time = Get(last);
        return DataRate(DataSize(bytes), Duration(Difference(time, Get(CounterId::TimeFirstSnapshotCreated))));
    }

private:
    static int64_t Difference(int64_t a, int64_t b) noexcept
    {
        return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
    }

    const Counters& mCounters;
};

/// One attribute of a TCP counter map: its name and its text.
struct TCPAttribute {
    const char* name;
    std::string (*text)(const TCPCounters& counters);
};

namespace TCPAttributeText {
using CounterId = TCPCounters::CounterId;
inline std::string Int(const TCPCounters& c, CounterId id) { return std::to_string(c.Get(id)); }
inline std::string Size(const TCPCounters& c, CounterId id) { return DataSize(c.Get(id)).toString(); }
inline std::string Time(const TCPCounters& c, CounterId id) { return Duration(c.Get(id)).toString(); }
} // namespace TCPAttributeText

/// The attributes of a TCP history sample, in the order they are registered. A snapshot registers
/// the first five, its own three, and then the rest. Does not block; does not throw after the
/// first call.
inline const std::vector<TCPAttribute>& TCPSampleAttributes()
{
    using namespace TCPAttributeText;
    // The counters named below are TCP's, whatever else a source around this header calls CounterId.
    using CounterId = TCPCounters::CounterId;
    static const std::vector<TCPAttribute> attributes{
        {"Tx.SegmentCount", [](const TCPCounters& c) { return Int(c, CounterId::TxSegments); }},
        {"Rx.SegmentCount", [](const TCPCounters& c) { return Int(c, CounterId::RxSegments); }},
        {"Rx.SegmentCount.OutOfOrder", [](const TCPCounters& c) { return Int(c, CounterId::RxOutOfOrder); }},
        {"Rx.LocalCongestionNotificationCount", [](const TCPCounters& c) { return Int(c, CounterId::LocalCongestionNotifications); }},
        {"Rx.RemoteCongestionNotificationCount", [](const TCPCounters& c) { return Int(c, CounterId::RemoteCongestionNotifications); }},
        {"Rx.ByteCount.Header", [](const TCPCounters& c) { return Size(c, CounterId::RxHeaderBytes); }},
        {"Rx.ByteCount.Payload", [](const TCPCounters& c) { return Size(c, CounterId::RxPayloadBytes); }},
        {"Rx.ByteCount.Total", [](const TCPCounters& c) { return DataSize(c.Sum(CounterId::RxHeaderBytes, CounterId::RxPayloadBytes)).toString(); }},
        {"Tx.ByteCount.Header", [](const TCPCounters& c) { return Size(c, CounterId::TxHeaderBytes); }},
        {"Tx.ByteCount.Payload", [](const TCPCounters& c) { return Size(c, CounterId::TxPayloadBytes); }},
        {"Tx.ByteCount.Total", [](const TCPCounters& c) { return DataSize(c.Sum(CounterId::TxHeaderBytes, CounterId::TxPayloadBytes)).toString(); }},
        {"ReceiverWindow.Current", [](const TCPCounters& c) { return Size(c, CounterId::CurrentReceiverWindow); }},
        {"ReceiverWindow.Minimum", [](const TCPCounters& c) { return Size(c, CounterId::MinimumReceiverWindow); }},
        {"ReceiverWindow.Maximum", [](const TCPCounters& c) { return Size(c, CounterId::MaximumReceiverWindow); }},
        {"CongestionWindow.Current", [](const TCPCounters& c) { return Size(c, CounterId::CurrentCongestionWindow); }},
        {"CongestionWindow.Minimum", [](const TCPCounters& c) { return Size(c, CounterId::MinimumCongestionWindow); }},
        {"CongestionWindow.Maximum", [](const TCPCounters& c) { return Size(c, CounterId::MaximumCongestionWindow); }},
        {"FlightSize.Current", [](const TCPCounters& c) { return Size(c, CounterId::CurrentFlightSize); }},
        {"FlightSize.Minimum", [](const TCPCounters& c) { return Size(c, CounterId::MinimumFlightSize); }},
        {"FlightSize.Maximum", [](const TCPCounters& c) { return Size(c, CounterId::MaximumFlightSize); }},
        {"SlowStartThreshold.Current", [](const TCPCounters& c) { return Size(c, CounterId::CurrentSlowStartThreshold); }},
        {"SlowStartThreshold.Minimum", [](const TCPCounters& c) { return Size(c, CounterId::MinimumSlowStartThreshold); }},
        {"SlowStartThreshold.Maximum", [](const TCPCounters& c) { return Size(c, CounterId::MaximumSlowStartThreshold); }},
        {"RoundTripTime.Average", [](const TCPCounters& c) { return Time(c, CounterId::AverageRoundTripTime); }},
        {"RoundTripTime.Current", [](const TCPCounters& c) { return Time(c, CounterId::CurrentRoundTripTime); }},
        {"RoundTripTime.Minimum", [](const TCPCounters& c) { return Time(c, CounterId::MinimumRoundTripTime); }},
        {"RoundTripTime.Maximum", [](const TCPCounters& c) { return Time(c, CounterId::MaximumRoundTripTime); }},
        {"RetransmissionCount.Total", [](const TCPCounters& c) { return std::to_string(c.Sum(CounterId::RxtFast, CounterId::RxtExpired)); }},
        {"RetransmissionCount.Fast", [](const TCPCounters& c) { return Int(c, CounterId::RxtFast); }},
        {"RetransmissionCount.Slow", [](const TCPCounters& c) { return Int(c, CounterId::RxtExpired); }},
        {"Rx.Time.Last", [](const TCPCounters& c) { return c.RelativeTimeText(CounterId::TimeLastReceived); }},
        {"Tx.Time.Last", [](const TCPCounters& c) { return c.RelativeTimeText(CounterId::TimeLastSent); }},
        {"Timestamp", [](const TCPCounters& c) { return Int(c, CounterId::TimeSnapshotCreated); }},
        {"Time.SynSent", [](const TCPCounters& c) { return c.RelativeTimeText(CounterId::TimeSynSent); }},
        {"Time.SynReceived", [](const TCPCounters& c) { return c.RelativeTimeText(CounterId::TimeSynReceived); }},
        {"Time.Established", [](const TCPCounters& c) { return c.RelativeTimeText(CounterId::TimeEstablished); }},
        {"Time.FinSent", [](const TCPCounters& c) { return c.FinTimeText(CounterId::NumFinSent, CounterId::TimeFinSent); }},
        {"Time.FinReceived", [](const TCPCounters& c) { return c.FinTimeText(CounterId::NumFinReceived, CounterId::TimeFinReceived); }},
    };
    return attributes;
}

/// Registers `attributes` on `object`, each reading the counter map `read()` answers then.
template <class Object, class Read>
void RegisterTCPAttributes(Object& object, std::vector<TCPAttribute>::const_iterator first,
                           std::vector<TCPAttribute>::const_iterator last, Read read)
{
    for (; first != last; ++first) {
        auto text = first->text;
        object.RegisterAttribute(first->name, [text, read] { return text(TCPCounters(read())); });
    }
}

} // namespace Detail
} // namespace API
