#pragma once

#include <map>
#include <string>
#include <utility>

#include "Exception.h"

namespace API {
namespace Detail {

/// The last reading of a DHCP client's session counters: its time (ns) and the counters by name,
/// replaced whole by each reading.
class DHCPSessionCounters
{
public:
    using Reading = std::pair<long long, std::map<std::string, long long>>;

    /// Takes a reading in place of the one before; nothing is merged. Does not block or throw.
    void Take(Reading&& reading) noexcept
    {
        mTimestamp = reading.first;
        mCounters = std::move(reading.second);
    }

    /// The time of the last reading, 0 before. Does not block or throw.
    long long Timestamp() const noexcept { return mTimestamp; }

    /// The counter of that name in the last reading. Does not block. Throws
    /// PrivateExceptions::CounterUnavailable with the name when the reading lacks it.
    long long Get(const std::string& name) const
    {
        const auto found = mCounters.find(name);
        if (found == mCounters.end())
            throw PrivateExceptions::CounterUnavailable(name);
        return found->second;
    }

private:
    long long mTimestamp = 0;
    std::map<std::string, long long> mCounters;
};

} // namespace Detail
} // namespace API
