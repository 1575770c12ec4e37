/*
 * Checks how a result sample turns a list of numbered counters into typed getters, speeds,
 * attributes and a table of debug names. Samples are built locally from identifier and value pairs
 * and placed in the client's history, so the counters need no wire text. The main test is a table:
 * each row gives the counters, a read function and the expected text, and errors are turned into
 * text too, so values and failures share one comparison.
 */
#include "HTTPMultiResultData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectMessage.h"
#include "HTTPMultiResultHistory.h"
#include "HTTPMultiSetup.h"

namespace {

using API::HTTPMultiResultData;
using Counters = API::HTTPMultiResultData::Counters;
using CounterId = Korvanta::Communication::HTTP::MultiClient::CounterId;

// Splits the pairs into the two parallel lists that assign takes, with index i of one belonging to
// index i of the other. Order and duplicates survive, which the duplicate rows rely on, and the
// cast lets through numbers that have no enumerator, such as 555 and 999.
Counters Map(const std::vector<std::pair<int, long long>>& counters)
{
    std::vector<CounterId> ids;
    std::vector<long long> values;
    for (const auto& counter : counters) {
        ids.push_back(static_cast<CounterId>(counter.first));
        values.push_back(counter.second);
    }
    Counters map;
    map.assign(ids, values);
    return map;
}

// Common start of the expected errors; a row appends the counter's printed name and "is
// unavailable".
const std::string kMissing = "API::PrivateExceptions::CounterUnavailable: The counter ";

/// The getter's answer as text, or the error it raised.
std::string Answer(const std::function<std::string()>& read)
{
    // Stays empty if read throws, in which case the error text is returned instead.
    std::string answer;
    const std::string error = pvtest::ErrorText([&] { answer = read(); });
    return error == "no error" ? answer : error;
}

// Prints bytes and nanoseconds side by side instead of dividing them, so a wrong counter on either
// side shows. Bytes 1000 over a duration of 2000 give "1000/2000".
std::string Rate(const API::DataRate& rate)
{
    return std::to_string(rate.SizeGet().BytesGet()) + "/" + std::to_string(rate.DurationGet().NanosecondsGet());
}

// One table row. The name is used just to label a failure, and an empty counter list is a valid
// case.
struct CounterCase {
    const char* name;
    std::vector<std::pair<int, long long>> counters;
    std::function<std::string(const HTTPMultiResultData&)> read;
    std::string expected;
};

// Wraps a getter call on the sample s in a function that returns its number as text. The lambda
// captures nothing, so arguments must be constants, as the defaults in the table are.
#define GET(call) [](const HTTPMultiResultData& s) { return std::to_string(s.call); }

class HTTPMultiResultDataTest : public pvtest::HTTPMultiPortTest {
protected:
    /// A new sample with these counters, in the client's history.
    HTTPMultiResultData* Sample(const std::vector<std::pair<int, long long>>& counters)
    {
        // The first call creates the history and costs one request; later calls in the same test
        // return the same object.
        API::HTTPMultiResultHistory* history = client->ResultHistoryGet();
        // Feeds a result with refresh time 0, no interval samples and one cumulative sample.
        // Results are appended, so the latest cumulative sample is the one just added. The history
        // keeps the sample, and callers must not delete it.
        history->setResult({0, {}, {Map(counters)}});
        return history->CumulativeLatestGet();
    }
};

TEST_F(HTTPMultiResultDataTest, EachGetterReadsItsCountersWithItsGuardAndDefault)
{
    // For guarded times, {200, 0} answers the default -1 because no bytes arrived, {200, 5}
    // without counter 220 raises an error naming the time, and {220, 7} without 200 raises one
    // naming the guard, so the guard is read first. The TCP rows give bytes and segments opposite
    // values to prove which of them guards: 360 at 0 with 350 at 5 still answers the default 9. A
    // default never stands in for a missing counter. Plain getters and the debug table differ on
    // duplicates, taking the first and the later value.
    const std::vector<CounterCase> cases = {
        // Times are guarded by the byte (HTTP) or segment (TCP) count of their direction.
        {"RxFirstNoBytes", {{200, 0}}, GET(RxTimestampFirstGet(-1)), "-1"},
        {"RxFirstBytesNoTime", {{200, 5}}, GET(RxTimestampFirstGet(-1)), kMissing + "RxTimeFirst is unavailable"},
        {"RxFirstNoGuard", {{220, 7}}, GET(RxTimestampFirstGet(-1)), kMissing + "RxBytes is unavailable"},
        {"RxLast", {{200, 5}, {230, 9}}, GET(RxTimestampLastGet(-1)), "9"},
        {"TxFirst", {{250, 1}, {270, 11}}, GET(TxTimestampFirstGet(0)), "11"},
        {"TxLastNoBytes", {{250, 0}, {280, 11}}, GET(TxTimestampLastGet(4)), "4"},
        {"TcpTxLastSegmentsNotBytes", {{360, 0}, {350, 5}, {390, 8}}, GET(TcpTxTimestampLastGet(9)), "9"},
        {"TcpTxLastNoSegments",
         {{350, 5}, {390, 8}},
         GET(TcpTxTimestampLastGet(9)),
         kMissing + "TxSegmentsTCP is unavailable"},
        {"TcpTxFirst", {{360, 2}, {380, 8}}, GET(TcpTxTimestampFirstGet(9)), "8"},
        {"TcpRxFirstGuard", {{310, 0}, {300, 5}}, GET(TcpRxTimestampFirstGet(3)), "3"},
        {"TcpRxLast", {{310, 4}, {340, 12}}, GET(TcpRxTimestampLastGet(3)), "12"},
        // Round-trip times answer the default for 0 only.
        {"RttMinimumZero", {{410, 0}}, GET(RoundTripTimeMinimumGet(7)), "7"},
        {"RttMinimum", {{410, 3}}, GET(RoundTripTimeMinimumGet(7)), "3"},
        {"RttMinimumMissing", {}, GET(RoundTripTimeMinimumGet(7)), kMissing + "MinimumRoundTripTime is unavailable"},
        {"RttAverage", {{400, 0}, {410, 1}}, GET(RoundTripTimeAverageGet(-2)), "-2"},
        {"RttMaximum", {{420, 99}}, GET(RoundTripTimeMaximumGet(0)), "99"},
        // Speeds pair bytes and duration of one direction and layer, bytes looked up first.
        {"RxSpeed",
         {{200, 1000}, {210, 2000}},
         [](const HTTPMultiResultData& s) { return Rate(s.RxSpeedGet()); },
         "1000/2000"},
        {"TxSpeed",
         {{250, 30}, {260, 40}, {200, 1}, {210, 2}},
         [](const HTTPMultiResultData& s) { return Rate(s.TxSpeedGet()); },
         "30/40"},
        {"TcpRxSpeed",
         {{300, 5}, {310, 6}, {320, 7}},
         [](const HTTPMultiResultData& s) { return Rate(s.TcpRxSpeedGet()); },
         "5/7"},
        {"TcpTxSpeed",
         {{350, 8}, {360, 9}, {370, 10}},
         [](const HTTPMultiResultData& s) { return Rate(s.TcpTxSpeedGet()); },
         "8/10"},
        {"SpeedWithoutBytes",
         {{210, 2}},
         [](const HTTPMultiResultData& s) { return Rate(s.RxSpeedGet()); },
         kMissing + "RxBytes is unavailable"},
        {"SpeedWithoutDuration",
         {{350, 2}},
         [](const HTTPMultiResultData& s) { return Rate(s.TcpTxSpeedGet()); },
         kMissing + "TxDurationTCP is unavailable"},
        // Plain counters; the first of two equal identifiers wins.
        {"FirstDuplicateWins", {{510, 3}, {510, 4}}, GET(ConnectionsAttemptedGet()), "3"},
        {"Established", {{520, 1}}, GET(ConnectionsEstablishedGet()), "1"},
        {"Aborted", {{530, 2}}, GET(ConnectionsAbortedGet()), "2"},
        {"Refused", {{540, 3}}, GET(ConnectionsRefusedGet()), "3"},
        {"SessionsFinished", {{560, 4}}, GET(SessionsFinishedGet()), "4"},
        {"SessionsAborted", {{570, 5}}, GET(SessionsAbortedGet()), "5"},
        {"SessionsReset", {{580, 6}}, GET(SessionsResetByPeerGet()), "6"},
        {"Retransmissions", {{430, 7}}, GET(RetransmissionsGet()), "7"},
        {"TcpRxSegments", {{310, 8}}, GET(TcpRxSegmentCountGet()), "8"},
        {"TcpTxBytes", {{350, 9}}, GET(TcpTxByteCountGet()), "9"},
        {"Interval", {{110, 1000}}, GET(IntervalDurationGet()), "1000"},
        {"Timestamp", {{100, 42}}, GET(TimestampGet()), "42"},
        {"FinishedNegative", {{120, -1}}, GET(FinishedGet()), "1"},
        {"NotFinished", {{120, 0}}, GET(FinishedGet()), "0"},
        {"EmptyMap", {}, GET(TxByteCountGet()), kMissing + "TxBytes is unavailable"},
        // The debug table: printed names, the later duplicate, exact case.
        {"DebugLaterDuplicate", {{604, 3}, {604, 4}}, GET(DebugCountersGetByName("State_Established")), "4"},
        {"DebugUnknownId", {{555, 12}}, GET(DebugCountersGetByName("CounterId(555)")), "12"},
        {"DebugCaseSensitive",
         {{600, 1}},
         GET(DebugCountersGetByName("state_closed")),
         kMissing + "state_closed is unavailable"},
        {"DebugNames",
         {{604, 3}, {999, 1}, {604, 4}, {610, 0}},
         [](const HTTPMultiResultData& s) {
             // Joins the names in list order with a closing semicolon, so order and repeats are
             // both compared. Identifier 604 appears twice, 999 falls back to its number, and 610
             // is listed although its value is 0.
             std::string names;
             for (const std::string& name : s.DebugCountersNamesGet())
                 names += name + ";";
             return names;
         },
         "State_Established;CounterId(999);State_Established;State_TimeWait;"},
    };
    for (const CounterCase& c : cases) {
        // Samples pile up in one history over the loop, yet each row reads its own, since Sample
        // returns the newest.
        HTTPMultiResultData* sample = Sample(c.counters);
        // Running the read inside Answer keeps an expected exception from ending the loop.
        EXPECT_EQ(c.expected, Answer([&] { return c.read(*sample); })) << c.name;
    }
    EXPECT_TRUE(newRequests().size() == 1u); // the history's first fetch only
}

TEST_F(HTTPMultiResultDataTest, AttributesPrintUnavailableCountersAndTheHistoryListsNoSample)
{
    // Just three counters are present, so attributes that need others have nothing to read.
    HTTPMultiResultData* sample = Sample({{250, 2048}, {260, 1000000000}, {510, 3}});
    const auto getters = sample->GetAttributeGetters();
    EXPECT_EQ("3", getters.at("ConnectionsAttempted")());
    // The description has to survive missing counters: it prints a placeholder where the getter
    // itself would raise CounterUnavailable.
    const std::string description = sample->DescriptionGet();
    EXPECT_NE(std::string::npos, description.find("(unavailable)")) << description;
    // Eleven attributes from three counters: an attribute stays in the map even when its counter
    // is missing.
    EXPECT_EQ(11u, getters.size());
    API::HTTPMultiResultHistory* history = client->ResultHistoryGet();
    // The link goes one way. A sample knows its history as parent, but the history does not list
    // it as a child, so a walk over the children will not meet samples.
    EXPECT_TRUE(history->GetMetaDataChildren().empty());
    EXPECT_EQ(static_cast<API::AbstractObject*>(history), sample->ParentGet());
}

} // namespace
