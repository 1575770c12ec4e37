#pragma once

// The rules that turn the counters of one HTTP session (a snapshot or a history sample) into
// results: byte counts, times, rates, latencies and the texts of the attributes.

#include <cstdint>
#include <string>

#include "DataRate.h"
#include "DataSize.h"
#include "Duration.h"
#include "Exception.h"
#include "HTTPRecords.h"
#include "HTTPRequestEnums.h"
#include "InvalidEnumException.h"

namespace API {
namespace Detail {

/// One counter map with its kind: cumulative (counted from the session's start) or interval.
class HTTPCounters
{
public:
    using CounterId = Korvanta::Communication::HTTP::SessionInfo::CounterId;
    using Counters = Korvanta::Communication::HTTP::SessionInfo::Counters;

    HTTPCounters(const Counters& counters, bool cumulative) noexcept : mCounters(counters), mCumulative(cumulative) {}

    /// The counter's value. Does not block. Throws PrivateExceptions::CounterUnavailable with the
    /// counter's name when the map lacks it.
    int64_t Get(CounterId id) const
    {
        const auto value = mCounters.find(id);
        if (value == mCounters.end())
            throw PrivateExceptions::CounterUnavailable(id);
        return *value;
    }

    /// The counter's value, or `fallback` when the map lacks it. Does not block; does not throw.
    int64_t GetOr(CounterId id, int64_t fallback) const noexcept
    {
        const auto value = mCounters.find(id);
        return value == mCounters.end() ? fallback : *value;
    }

    /// Header plus payload bytes sent (received), the header looked up first. The server's counts
    /// are added modulo 2^64, so counts near the limit wrap instead of overflowing. Throw as Get.
    int64_t TxTotal() const
    {
        const int64_t header = Get(CounterId::TxHeaderBytes);
        return Sum(header, Get(CounterId::TxPayloadBytes));
    }
    int64_t RxTotal() const
    {
        const int64_t header = Get(CounterId::RxHeaderBytes);
        return Sum(header, Get(CounterId::RxPayloadBytes));
    }

    /// The time the bytes of a direction took: between its first and last packet for a cumulative
    /// map (the last looked up first; subtracted modulo 2^64), the interval's length for an
    /// interval map. Throw as Get.
    int64_t TxDuration() const
    {
        if (!mCumulative)
            return Get(CounterId::IntervalDuration);
        const int64_t last = Get(CounterId::TimeLastSent);
        return Difference(last, Get(CounterId::TimeFirstSent));
    }
    int64_t RxDuration() const
    {
        if (!mCumulative)
            return Get(CounterId::IntervalDuration);
        const int64_t last = Get(CounterId::TimeLastReceived);
        return Difference(last, Get(CounterId::TimeFirstReceived));
    }

    /// The bytes of a direction over its duration; 0 bytes over 0 ns, without looking at any time,
    /// when the total is 0. Throw as Get.
    DataRate TxRate() const
    {
        if (TxTotal() == 0)
            return DataRate(DataSize(0), Duration(0));
        const int64_t total = TxTotal();
        return DataRate(DataSize(total), Duration(TxDuration()));
    }
    DataRate RxRate() const
    {
        if (RxTotal() == 0)
            return DataRate(DataSize(0), Duration(0));
        const int64_t total = RxTotal();
        return DataRate(DataSize(total), Duration(RxDuration()));
    }

    /// The rate in the direction of the payload: received by the client and sent by the server for
    /// GET, the reverse for PUT. Throws InvalidEnumException<HTTPRequestMethod> for any other
    /// method, and as Get.
    DataRate AverageDataSpeed(HTTPRequestMethod method, bool clientSide) const
    {
        switch (method) {
        case HTTPRequestMethod::Get:
            return clientSide ? RxRate() : TxRate();
        case HTTPRequestMethod::Put:
            return clientSide ? TxRate() : RxRate();
        default:
            throw InvalidEnumerator(method);
        }
    }

    /// The text of a time counter: "(not available)" for 0, else the Duration since the session's
    /// first snapshot. Throws as Get (for the first snapshot's time only when it is needed).
    std::string TimeText(CounterId id) const
    {
        const int64_t time = Get(id);
        if (time == 0)
            return "(not available)";
        return Duration(Difference(time, Get(CounterId::TimeFirstSnapshotCreated))).toString();
    }

private:
    static int64_t Sum(int64_t a, int64_t b) noexcept
    {
        return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    }
    static int64_t Difference(int64_t a, int64_t b) noexcept
    {
        return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
    }

    const Counters& mCounters;
    bool mCumulative;
};

} // namespace Detail
} // namespace API
