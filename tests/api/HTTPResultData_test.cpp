/*
 * Checks how raw counters of a result sample become byte totals, rates, latencies and attribute
 * texts. The fixture puts counters into a history as if a server had replied and hands back the
 * resulting sample; the tests then read it through its getters. Further tests cover the payload
 * direction of a session and a snapshot parsed from a reply text. Values and errors are both
 * turned into text, so one comparison serves for either.
 */
#include "HTTPResultData.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectMessage.h"
#include "HTTPResultHistory.h"
#include "HTTPResultSnapshot.h"
#include "HTTPSessionInfo.h"
#include "HTTPSetup.h"

namespace {

using API::HTTPResultData;
using Counters = Korvanta::Communication::HTTP::SessionInfo::Counters;
using CounterId = Korvanta::Communication::HTTP::SessionInfo::CounterId;

// The two ends of the range are used to show wrapping: kMax + 1 gives kMin.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Splits the pairs into two parallel lists in which the same index joins an id to its value. Order
// and duplicates are kept, because the cases depend on which occurrence comes first.
Counters Make(const std::vector<std::pair<int, int64_t>>& entries)
{
    Counters counters;
    std::vector<CounterId> ids;
    std::vector<long long> values;
    for (const auto& entry : entries) {
        // The cast also lets through ids without an enumerator, such as 999.
        ids.push_back(static_cast<CounterId>(entry.first));
        values.push_back(entry.second);
    }
    counters.assign(std::move(ids), std::move(values));
    return counters;
}

// Shows size and duration separately, so a test sees both parts of a rate and not just their
// quotient; "0 B / 0 ns" can be shown without dividing.
std::string Rate(const API::DataRate& rate)
{
    return std::to_string(rate.SizeGet().BytesGet()) + " B / " + std::to_string(rate.DurationGet().NanosecondsGet()) +
           " ns";
}

/// The value of one reading as text, or the error it raises.
std::string Read(const std::function<std::string()>& reading)
{
    std::string text;
    const std::string error = pvtest::ErrorText([&] { text = reading(); });
    return error == "no error" ? text : error;
}

const std::string kUnavailable = "API::PrivateExceptions::CounterUnavailable: The counter ";

// One row of the table: the counters go into the cumulative or the interval list, and the
// reading's text or error must equal the expected text.
struct CounterCase {
    const char* what;
    bool cumulative;
    std::vector<std::pair<int, int64_t>> counters;
    std::function<std::string(const HTTPResultData&)> read;
    std::string expected;
};

/// A client whose history takes samples of the cases' counters.
class HTTPResultDataTest : public pvtest::HTTPPortTest {
protected:
    HTTPResultDataTest() { history = client->ResultHistoryGet(); }

    /// A new sample with these counters, cumulative or interval.
    HTTPResultData* sample(const std::vector<std::pair<int, int64_t>>& counters, bool cumulative)
    {
        Korvanta::Communication::HTTP::SessionInfo::History reply;
        // Each sample needs a newer time than the one before, since a sample with the newest
        // sample's time would update that one in place. The first gets 1001.
        reply.timestamp = ++time;
        std::vector<std::pair<int, int64_t>> timed = counters;
        // Counter 120 carries the sample's own time. It is appended last, so the counters of a
        // case keep their positions.
        timed.push_back({120, time});
        (cumulative ? reply.cumulativeSamples : reply.intervalSamples).push_back(Make(timed));
        history->AcceptResult(reply);
        // Either way this is the sample just added: the newest one, or the one at the last index.
        return cumulative ? history->CumulativeLatestGet()
                          : history->IntervalGetByIndex(history->IntervalLengthGet() - 1);
    }

    // The history that sample() fills. It starts as the client's, and a test may point it at
    // another one.
    API::HTTPResultHistory* history = nullptr;
    int64_t time = 1000;
};

TEST_F(HTTPResultDataTest, CountersBecomeValuesRatesAndTexts)
{
    // Takes a pointer to a getter, so a table row can name the getter and have its number turned
    // into text.
    auto number = [](int64_t (HTTPResultData::*getter)() const) {
        return [getter](const HTTPResultData& d) { return std::to_string((d.*getter)()); };
    };
    // Cumulative rates divide by last packet time minus first, here 3000000000 - 1000000000 =
    // 2000000000 ns. Interval rates use the interval length in counter 110 and ignore the packet
    // times.
    auto rate = [](API::DataRate (HTTPResultData::*getter)() const) {
        return [getter](const HTTPResultData& d) { return Rate((d.*getter)()); };
    };
    // The fallback is what the getter returns when the counter is absent. A counter that is
    // present with 0 is returned as 0, not replaced.
    auto latency = [](int64_t (HTTPResultData::*getter)(int64_t) const, int64_t fallback) {
        return [getter, fallback](const HTTPResultData& d) { return std::to_string((d.*getter)(fallback)); };
    };
    // For "Tx.Time.First" a raw time of 0 reads "(not available)" and needs nothing else; any
    // other time also needs the time of the first snapshot, and raises an error without it.
    auto attribute = [](const char* name) {
        return [name](const HTTPResultData& d) { return d.GetAttributeGetters().at(name)(); };
    };
    // Lookup order decides which missing counter is named: header bytes before payload bytes, and
    // bytes before times. Without bytes the times are not looked up at all. Of duplicates the
    // first counts, so 7 wins over 9. Arithmetic wraps around: a first time of kMax and a last
    // time of kMin give a duration of 1 ns, and kMax + 1 bytes give kMin.
    const std::vector<CounterCase> cases = {
        {"total", true, {{200, 500}, {210, 1500}}, number(&HTTPResultData::TxByteCountTotalGet), "2000"},
        {"total without header",
         true,
         {{210, 1500}},
         number(&HTTPResultData::TxByteCountTotalGet),
         kUnavailable + "TxHeaderBytes is unavailable"},
        {"header looked up first",
         true,
         {},
         number(&HTTPResultData::RxByteCountTotalGet),
         kUnavailable + "RxHeaderBytes is unavailable"},
        {"total wraps",
         true,
         {{180, kMax}, {190, 1}},
         number(&HTTPResultData::RxByteCountTotalGet),
         std::to_string(kMin)},
        {"first occurrence counts", true, {{190, 7}, {190, 9}}, number(&HTTPResultData::RxByteCountPayloadGet), "7"},
        {"cumulative rate",
         true,
         {{150, 1000000000}, {170, 3000000000}, {200, 500}, {210, 1500}, {110, 5}},
         rate(&HTTPResultData::TxByteCountRateGet),
         "2000 B / 2000000000 ns"},
        {"interval rate",
         false,
         {{150, 1000000000}, {170, 3000000000}, {200, 500}, {210, 1500}, {110, 1000000000}},
         rate(&HTTPResultData::TxByteCountRateGet),
         "2000 B / 1000000000 ns"},
        {"no bytes, no times needed",
         true,
         {{200, 0}, {210, 0}},
         rate(&HTTPResultData::TxByteCountRateGet),
         "0 B / 0 ns"},
        {"rate needs the header first",
         true,
         {{210, 5}, {150, 1}, {170, 2}},
         rate(&HTTPResultData::TxByteCountRateGet),
         kUnavailable + "TxHeaderBytes is unavailable"},
        {"last packet looked up first",
         true,
         {{180, 1}, {190, 1}},
         rate(&HTTPResultData::RxByteCountRateGet),
         kUnavailable + "TimeLastReceived is unavailable"},
        {"duration wraps",
         true,
         {{180, 1}, {190, 1}, {140, kMax}, {160, kMin}},
         rate(&HTTPResultData::RxByteCountRateGet),
         "2 B / 1 ns"},
        {"interval without its length",
         false,
         {{180, 1}, {190, 1}},
         rate(&HTTPResultData::RxByteCountRateGet),
         kUnavailable + "IntervalDuration is unavailable"},
        {"latency default", true, {}, latency(&HTTPResultData::LatencyMinimumGet, -1), "-1"},
        {"latency zero is a value", true, {{230, 0}}, latency(&HTTPResultData::LatencyMinimumGet, -1), "0"},
        {"jitter", true, {{250, 42}}, latency(&HTTPResultData::JitterGet, -1), "42"},
        {"time not available", true, {{150, 0}}, attribute("Tx.Time.First"), "(not available)"},
        {"time needs the first snapshot",
         true,
         {{150, 5}},
         attribute("Tx.Time.First"),
         kUnavailable + "TimeFirstSnapshotCreated is unavailable"},
        {"unnamed counter",
         true,
         {{999, 1}},
         [](const HTTPResultData& d) {
             // No getter reads counter 999, so the exception is built directly to see how an id
             // without a name is printed.
             return pvtest::ErrorText(
                 [&] { throw API::PrivateExceptions::CounterUnavailable(static_cast<CounterId>(999)); });
         },
         kUnavailable + "CounterId(999) is unavailable"},
    };
    for (const CounterCase& c : cases) {
        HTTPResultData* made = sample(c.counters, c.cumulative);
        EXPECT_EQ(c.expected, Read([&] { return c.read(*made); })) << c.what;
    }
}

TEST_F(HTTPResultDataTest, TheAverageSpeedFollowsThePayloadDirection)
{
    // Received: 10 + 90 = 100 bytes from time 0 to 4. Sent: 1 + 1 = 2 bytes from time 0 to 2. The
    // directions differ in both parts, so a mix-up cannot pass. A first time of 0 is an ordinary
    // value for a rate.
    const std::vector<std::pair<int, int64_t>> counters = {{180, 10}, {190, 90}, {140, 0}, {160, 4},
                                                           {200, 1},  {210, 1},  {150, 0}, {170, 2}};
    const std::string received = "100 B / 4 ns";
    const std::string sent = "2 B / 2 ns";
    // With GET the payload flows to the client, so the client side uses the received bytes and the
    // server side the sent ones; PUT is the reverse. POST has no single direction here and raises
    // an error on both sides.
    const struct {
        const char* method;
        std::string clientSide;
        std::string serverSide;
    } cases[] = {
        {"GET", received, sent},
        {"PUT", sent, received},
        {"POST", "API::InvalidEnumException<API::HTTPRequestMethod>",
         "API::InvalidEnumException<API::HTTPRequestMethod>"},
    };
    connected.fake.reply("HTTP.Server.GetClientIdentifiers", "S[\"c\"]");
    for (const auto& c : cases) {
        connected.fake.reply("HTTP.SessionInfo.GetMethod", std::string("S[\"") + c.method + "\"]");
        // Both sessions are dropped so that the next ones learn this row's method. The history
        // pointer from before belongs to a destroyed session and is replaced below before sample()
        // uses it.
        client->HttpSessionInfoDestroy();
        server->HttpSessionInfoDestroy("c");
        for (API::HTTPResultHistory* each : {client->ResultHistoryGet(), server->ResultHistoryGet("c")}) {
            history = each;
            HTTPResultData* made = sample(counters, true);
            // The side is taken from the session's own role and not from the position in the loop.
            const bool clientSide = each->GetHTTPSessionInfo().RoleGet() == API::HTTPSessionInfo::Role::Client;
            const std::string text = Read([&] { return Rate(made->AverageDataSpeedGet()); });
            // Compares only as many characters as expected, because the enum error goes on after
            // the type name.
            EXPECT_EQ(clientSide ? c.clientSide : c.serverSide,
                      text.substr(0, (clientSide ? c.clientSide : c.serverSide).size()))
                << c.method << (clientSide ? " client" : " server");
        }
    }
}

TEST_F(HTTPResultDataTest, TheSnapshotReadsItsOwnReplyWithTheSameRules)
{
    // A timestamp, then the ids and values joined by position: 200 with 100, 210 with 900, and so
    // on up to 190 with 1.
    connected.fake.reply("HTTP.SessionInfo.GetCumulativeSnapshot",
                         "L[I64[77],L[I32[200,210,150,170,110,180,190],I64[100,900,1000000000,3000000000,9,"
                         "9223372036854775807,1]]]");
    API::HTTPResultSnapshot* snapshot = client->ResultGet();
    client->HttpSessionInfoDestroy();
    // The first session was destroyed, so the snapshot must be fetched again; the earlier pointer
    // belonged to that session.
    snapshot = client->ResultGet();
    // 100 + 900 bytes over 3000000000 - 1000000000 ns. The interval length of 9 is present but
    // ignored, since a snapshot is cumulative.
    EXPECT_EQ("1000 B / 2000000000 ns", Rate(snapshot->TxByteCountRateGet()));
    EXPECT_EQ(kMin, snapshot->RxByteCountTotalGet());
    EXPECT_EQ(77, snapshot->TimeSnapshotRequested());
    // Two different sources: the 77 above is the reply's own timestamp, while this getter needs a
    // counter that the reply lacks.
    EXPECT_EQ(kUnavailable + "TimeSnapshotRequested is unavailable",
              pvtest::ErrorText([&] { snapshot->RefreshTimestampGet(); }));
    EXPECT_EQ("Cumulative", snapshot->GetAttributeGetters().at("Cumulative/Interval")());
    EXPECT_EQ(-5, snapshot->LatencyAverageGet(-5));
}

} // namespace
