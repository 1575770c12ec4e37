#pragma once

// What the ICMP and ICMPv6 echo sessions and their counters share: the process-wide identifier
// counters, the setter that keeps a value once the server took it, and the reading of the echo
// counters with its fallback for older servers.

#include <cstdint>
#include <cstdlib>

#include "ICMPRecords.h"
#include "Logger.h"
#include "RequestSender.h"

namespace API {
namespace Detail {

/// The next echo identifier of the family Tag: a process-wide 16-bit counter, started from one
/// rand() on first use (the generator is never seeded here), that counts up by one and wraps from
/// 65535 to 0. Every call uses one value up. Does not block; does not throw.
template <class Tag>
int NextEchoIdentifier() noexcept
{
    static std::uint16_t identifier = static_cast<std::uint16_t>(std::rand());
    const int current = identifier;
    identifier = static_cast<std::uint16_t>(identifier + 1);
    return current;
}

/// The echo counters of a session as last read, with the server time of the last cumulative
/// reading.
struct EchoCounters {
    Korvanta::Communication::ICMPv4::Snapshot counters;
    long long timestamp = 0;

    /// Takes a cumulative reading (of either family: both carry a timestamp and a snapshot).
    template <class Result>
    void accept(const Result& result) noexcept
    {
        timestamp = result.timestamp;
        counters = result.snapshot;
    }

    /// Reads the counters of `session` with Cumulative, or, from a server that does not list it,
    /// with Stats after an INFO line `legacyNote` (the timestamp stays then). Blocks on the
    /// server; throws its errors, the counters staying as they were.
    template <class Cumulative, class Stats>
    void refresh(const Korvanta::RPC::RequestSender& session, const char* legacyNote)
    {
        if (session.getClient().hasCommand<Cumulative>()) {
            accept(session.send<Cumulative>());
            return;
        }
        KORVANTA_LOG(Korvanta::Logging::INFO) << legacyNote;
        counters = session.send<Stats>();
    }
};

} // namespace Detail
} // namespace API
