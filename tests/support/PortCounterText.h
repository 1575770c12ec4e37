#ifndef PV_TESTS_PORTCOUNTERTEXT_H
#define PV_TESTS_PORTCOUNTERTEXT_H

// The value texts (ValueText.h) of a port's counter replies, as the fake traffic server sends
// them: counter maps, snapshots, "Port.GetCounters" results and "Port.GetHistoryCounters"
// histories. Header-only.

#include <string>
#include <utility>
#include <vector>

namespace pvtest {

/// Counter identifier and value pairs, in wire order.
using Counters = std::vector<std::pair<int, long long>>;

/// A counter map: L[I32[ids],I64[values]].
inline std::string CountersText(const Counters& counters)
{
    std::string ids;
    std::string values;
    for (const auto& counter : counters) {
        ids += (ids.empty() ? "" : ",") + std::to_string(counter.first);
        values += (values.empty() ? "" : ",") + std::to_string(counter.second);
    }
    return "L[I32[" + ids + "],I64[" + values + "]]";
}

/// A snapshot: L[unicast map, broadcast map].
inline std::string SnapshotText(const Counters& unicast, const Counters& broadcast)
{
    return "L[" + CountersText(unicast) + "," + CountersText(broadcast) + "]";
}

/// A "Port.GetCounters" reply: L[I64[timestamp], snapshot].
inline std::string ResultText(long long timestamp, const std::string& snapshot)
{
    return "L[I64[" + std::to_string(timestamp) + "]," + snapshot + "]";
}

/// A "Port.GetHistoryCounters" reply: L[I64[timestamp], L[interval snapshots], L[cumulative ones]].
inline std::string HistoryText(long long timestamp, const std::vector<std::string>& intervals,
                               const std::vector<std::string>& cumulatives)
{
    auto list = [](const std::vector<std::string>& items) {
        std::string text = "L[";
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i ? "," : "") + items[i];
        return text + "]";
    };
    return "L[I64[" + std::to_string(timestamp) + "]," + list(intervals) + "," + list(cumulatives) + "]";
}

/// A sample whose unicast counters carry its time and its frames (64 bytes each), and whose
/// broadcast counters agree on the time and count nothing; with an interval duration in both.
inline std::string SampleText(long long time, long long frames = 1)
{
    return SnapshotText({{100, frames}, {110, 64 * frames}, {120, time}, {170, 1000}},
                        {{100, 0}, {110, 0}, {120, time}, {170, 1000}});
}

} // namespace pvtest

#endif
