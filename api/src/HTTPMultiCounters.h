#pragma once

// The rules that turn the aggregated counters of a multi-session HTTP client or server (a snapshot
// or a history sample) into results: counts, speeds, guarded times, round-trip times and the
// counters by their printed names.

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DataRate.h"
#include "DataSize.h"
#include "Duration.h"
#include "Exception.h"
#include "ResultRecords.h"

namespace API {
namespace Detail {

/// One counter map with the printed names of its counters.
class HTTPMultiCounters
{
public:
    using CounterId = Korvanta::Communication::HTTP::MultiClient::CounterId;
    using Counters = Korvanta::Communication::HTTP::MultiClient::CounterSample;

    HTTPMultiCounters() = default;
    explicit HTTPMultiCounters(const Counters& counters) { Store(counters); }

    /// Takes the map in place of the held one and rebuilds the names from it alone: the names in
    /// reply order (duplicates kept), and a table whose later duplicates overwrite earlier ones.
    /// A name only an earlier map carried is gone. Does not block; may throw std::bad_alloc.
    void Store(const Counters& counters)
    {
        std::vector<std::string> names;
        std::map<std::string, int64_t> table;
        const auto& ids = counters.keys();
        const auto& values = counters.values();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            std::ostringstream name;
            name << ids[i];
            table[name.str()] = values[i];
            names.push_back(name.str());
        }
        mCounters = counters;
        mNames = std::move(names);
        mTable = std::move(table);
    }

    /// The counter's value, the first one for an identifier sent twice. Does not block. Throws
    /// PrivateExceptions::CounterUnavailable with the counter's printed name when the map lacks it.
    int64_t Get(CounterId id) const
    {
        const auto value = mCounters.find(id);
        if (value == mCounters.end())
            throw PrivateExceptions::CounterUnavailable(id);
        return *value;
    }

    /// The bytes over the duration of one direction, the bytes looked up first. Throws as Get().
    DataRate Speed(CounterId bytes, CounterId duration) const
    {
        const int64_t size = Get(bytes);
        return DataRate(DataSize(size), Duration(Get(duration)));
    }

    /// The time counter, or `fallback` when the guard counter is 0 (the time is not looked up
    /// then). Throws as Get(), for the guard first.
    int64_t Guarded(CounterId guard, CounterId time, int64_t fallback) const
    {
        if (Get(guard) == 0)
            return fallback;
        return Get(time);
    }

    /// The counter, or `fallback` when it is 0. Throws as Get().
    int64_t NonZeroOr(CounterId id, int64_t fallback) const
    {
        const int64_t value = Get(id);
        return value == 0 ? fallback : value;
    }

    /// The printed names in reply order. Does not block; may throw std::bad_alloc.
    const std::vector<std::string>& Names() const noexcept { return mNames; }

    /// The value of the counter printed as `name` exactly (case-sensitive). Does not block. Throws
    /// PrivateExceptions::CounterUnavailable with the name as given when no counter has it.
    int64_t ByName(const std::string& name) const
    {
        const auto value = mTable.find(name);
        if (value == mTable.end())
            throw PrivateExceptions::CounterUnavailable(name);
        return value->second;
    }

private:
    Counters mCounters;
    std::vector<std::string> mNames;
    std::map<std::string, int64_t> mTable;
};

} // namespace Detail
} // namespace API
