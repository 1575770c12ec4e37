#ifndef PV_TESTS_HTTPMULTISETUP_H
#define PV_TESTS_HTTPMULTISETUP_H

// A multi-session HTTP client and server on a port of a fake traffic server, for the suites of the
// multi-session HTTP classes, with the texts of counter maps and history replies. Header-only:
// only the API suites include it.

#include <string>
#include <utility>
#include <vector>

#include "HTTPMultiClient.h"
#include "HTTPMultiServer.h"
#include "HTTPSetup.h"

namespace pvtest {

/// The wire text of a counter map: identifiers and values in this order.
inline std::string MultiCounters(const std::vector<std::pair<int, long long>>& counters)
{
    std::string ids;
    std::string values;
    for (const auto& counter : counters) {
        ids += (ids.empty() ? "" : ",") + std::to_string(counter.first);
        values += (values.empty() ? "" : ",") + std::to_string(counter.second);
    }
    return "L[I32[" + ids + "],I64[" + values + "]]";
}

/// The wire text of a history reply: the timestamp, the interval samples, the cumulative samples
/// (each a counter-map text).
inline std::string MultiHistory(long long timestamp, const std::vector<std::string>& interval,
                                const std::vector<std::string>& cumulative)
{
    auto list = [](const std::vector<std::string>& samples) {
        std::string text;
        for (const std::string& sample : samples)
            text += (text.empty() ? "" : ",") + sample;
        return "L[" + text + "]";
    };
    return "L[I64[" + std::to_string(timestamp) + "]," + list(interval) + "," + list(cumulative) + "]";
}

/// One multi-session client and one multi-session server.
using HTTPMultiPortTest = ClientServerPortTest<API::HTTPMultiClient, API::HTTPMultiServer,
                                               &API::PacketvanePort::ProtocolHttpMultiClientAdd,
                                               &API::PacketvanePort::ProtocolHttpMultiServerAdd>;

} // namespace pvtest

#endif
