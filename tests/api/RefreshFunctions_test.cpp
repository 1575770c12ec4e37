/*
 * Checks the bulk refresh of results of mixed types. RefreshResults groups the given objects by
 * their type, sends one batch per type where the server has batch commands and single requests
 * where it does not, and returns one pending result per type. With batches the objects change only
 * when AcceptResults is called on these; without batches they are already up to date on return.
 * The tests also fix the order within a type, the handling of repeated objects, the use of two
 * servers and the refusals made before anything is sent.
 */
#include "RefreshFunctions.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "AbstractRefreshableResult.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "RefreshTestResults.h"

namespace {

using API::AbstractAsyncResult;
using API::AbstractRefreshableResult;
using API::Detail::RefreshResults;
using pvtest::GaugeResult;
using pvtest::MeterResult;
using pvtest::ResultServer;

/// A result class that never registered a refresh function.
class UnregisteredResult : public AbstractRefreshableResult {
public:
    // The constructor leaves out the registration of a refresh function, which is all that sets
    // this type apart for the tests. The remaining overrides only make the class complete enough
    // to create.
    explicit UnregisteredResult(API::AbstractObject& owner) : AbstractRefreshableResult(owner, "UnregisteredResult") {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

void AcceptAll(const std::vector<std::shared_ptr<AbstractAsyncResult>>& pending)
{
    for (const auto& result : pending)
        result->AcceptResults();
}

// Makes two lists comparable where the order of the types may vary. It works on a copy, so the
// caller's list keeps its order.
std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

/// Three meters and two gauges of one server, given in an order of their own.
class MixedResults {
public:
    explicit MixedResults(ResultServer& server)
        : m7(owner, *server.client, 7), m3(owner, *server.client, 3), m5(owner, *server.client, 5),
          g4(owner, *server.client, 4, 100), g9(owner, *server.client, 9, 1000)
    {
    }

    // The two types are interleaved and the numbers are not ascending, so neither grouping by
    // neighbours nor sorting by number would give the expected requests.
    std::vector<AbstractRefreshableResult*> all() { return {&m7, &g4, &m3, &m5, &g9}; }

    // Declared ahead of the results because members are built in this order and each result is
    // given a reference to the owner.
    pvtest::MeasuredObject owner;
    MeterResult m7, m3, m5;
    GaugeResult g4, g9;
};

TEST(RefreshResults, OneBatchPerTypeWithTheObjectsInInputOrder)
{
    ResultServer server(true);
    // The values carry no object number; they belong to the meters 7, 3 and 5 only through the
    // order in which those were sent.
    server.fake.reply("Meter.GetResult/Batch", "I64[10,20,30]");
    server.fake.reply("Gauge.GetReading/Batch", "S[\"low\",\"high\"]");
    MixedResults results(server);
    const MeterResult &m7 = results.m7, &m3 = results.m3, &m5 = results.m5;
    const GaugeResult &g4 = results.g4, &g9 = results.g9;

    const auto pending = RefreshResults(*server.carrier, results.all());

    ASSERT_EQ(2u, pending.size());
    // Both batches are out before anything is accepted; the order of the types is not fixed.
    EXPECT_EQ(Sorted({"Meter.GetResult/Batch L[I64[7,3,5]]", "Gauge.GetReading/Batch L[I64[4,9],I32[100,1000]]"}),
              Sorted(server.newRequests()));
    // Still the starting value: sending alone must not touch the objects.
    EXPECT_EQ(-1, m7.value);
    EXPECT_EQ("none", g4.value);

    AcceptAll(pending);
    EXPECT_EQ((std::vector<long long>{10, 20, 30}), (std::vector<long long>{m7.value, m3.value, m5.value}));
    EXPECT_EQ((std::vector<std::string>{"low", "high"}), (std::vector<std::string>{g4.value, g9.value}));
    // Accepting only reads the replies and asks for nothing more.
    EXPECT_TRUE(server.newRequests().empty());
}

TEST(RefreshResults, WithoutBatchCommandsEachObjectIsRefreshedAtOnce)
{
    ResultServer server(false);
    server.fake.reply("Meter.GetResult", "I64[42]");
    server.fake.reply("Gauge.GetReading", "S[\"mid\"]");
    MixedResults results(server);

    const auto pending = RefreshResults(*server.carrier, results.all());

    // One entry per type here too, so a caller can treat both kinds of server alike.
    ASSERT_EQ(2u, pending.size());
    std::vector<std::string> meters, gauges;
    // Splits the log by type, since the order is fixed only within a type. Sorting, as above,
    // would hide a wrong order among the meters.
    for (const std::string& request : server.newRequests())
        (request.rfind("Meter", 0) == 0 ? meters : gauges).push_back(request);
    EXPECT_EQ((std::vector<std::string>{"Meter.GetResult L[I64[7]]", "Meter.GetResult L[I64[3]]",
                                        "Meter.GetResult L[I64[5]]"}),
              meters);
    EXPECT_EQ((std::vector<std::string>{"Gauge.GetReading L[I64[4],I32[100]]", "Gauge.GetReading L[I64[9],I32[1000]]"}),
              gauges);
    // Checked before anything is accepted: on this road the values are applied during the call
    // itself.
    for (const MeterResult* meter : {&results.m7, &results.m3, &results.m5})
        EXPECT_EQ(42, meter->value);
    EXPECT_EQ("mid", results.g9.value);

    AcceptAll(pending);  // nothing left to apply
    EXPECT_TRUE(server.newRequests().empty());
}

TEST(RefreshResults, AnObjectListedMoreThanOnceIsRefreshedOnceAtItsFirstPlace)
{
    // With batches, reply i still reaches the i-th distinct object; without, each distinct object
    // is asked once, in the order of its first place.
    struct Road {
        bool withBatches;
        std::vector<std::string> requests;
        std::vector<long long> meters;
        std::vector<std::string> gauges;
    };
    // The list used below is m7, g4, m7, m3, g4, m7, which leaves m7, m3 and g4. With batches the
    // meters' reply of 10 and 20 goes to m7 and m3. Without them m7 is asked first and gets 1,
    // then m3 gets 2. The requests are written in sorted order, which is why meter 3 stands before
    // meter 7 in the second row.
    const std::vector<Road> roads = {
        {true,
         {"Gauge.GetReading/Batch L[I64[4],I32[100]]", "Meter.GetResult/Batch L[I64[7,3]]"},
         {10, 20},
         {"low"}},
        {false,
         {"Gauge.GetReading L[I64[4],I32[100]]", "Meter.GetResult L[I64[3]]", "Meter.GetResult L[I64[7]]"},
         {1, 2},
         {"mid"}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.withBatches ? "with batches" : "without batches");
        ResultServer server(road.withBatches);
        server.fake.reply("Meter.GetResult/Batch", "I64[10,20]");
        server.fake.reply("Gauge.GetReading/Batch", "S[\"low\"]");
        // Queued replies differ from one another, so the values tell which meter was asked first.
        // Asking m7 again would show as a different number.
        server.fake.queue("Meter.GetResult", "I64[1]");
        server.fake.queue("Meter.GetResult", "I64[2]");
        server.fake.queue("Meter.GetResult", "I64[3]");
        server.fake.reply("Gauge.GetReading", "S[\"mid\"]");
        pvtest::MeasuredObject owner;
        MeterResult m7(owner, *server.client, 7), m3(owner, *server.client, 3);
        GaugeResult g4(owner, *server.client, 4, 100);

        const auto pending = RefreshResults(*server.carrier, {&m7, &g4, &m7, &m3, &g4, &m7});
        ASSERT_EQ(2u, pending.size());
        AcceptAll(pending);

        EXPECT_EQ(road.requests, Sorted(server.newRequests()));
        EXPECT_EQ(road.meters, (std::vector<long long>{m7.value, m3.value}));
        EXPECT_EQ(road.gauges, std::vector<std::string>{g4.value});
    }
}

TEST(RefreshResults, ResultsOfTwoServersGoToTheirOwnServer)
{
    ResultServer first(true), second(true);
    first.fake.reply("Meter.GetResult/Batch", "I64[1,2]");
    second.fake.reply("Meter.GetResult/Batch", "I64[3]");
    pvtest::MeasuredObject owner;
    // Number 11 exists on both servers, so a mix-up could not be seen from the number alone; the
    // replies 1 and 3 tell the two apart.
    MeterResult a(owner, *first.client, 11), b(owner, *first.client, 12), c(owner, *second.client, 11);

    const auto fromFirst = RefreshResults(*first.carrier, {&a, &b});
    const auto fromSecond = RefreshResults(*second.carrier, {&c});
    // Accepted in the reverse order of sending, to show that each pending result is tied to its
    // own reply.
    AcceptAll(fromSecond);
    AcceptAll(fromFirst);

    EXPECT_EQ((std::vector<std::string>{"Meter.GetResult/Batch L[I64[11,12]]"}), first.newRequests());
    EXPECT_EQ((std::vector<std::string>{"Meter.GetResult/Batch L[I64[11]]"}), second.newRequests());
    EXPECT_EQ((std::vector<long long>{1, 2, 3}), (std::vector<long long>{a.value, b.value, c.value}));
}

TEST(RefreshResults, RefusesBeforeSendingAnything)
{
    ResultServer server(true);
    pvtest::MeasuredObject owner;
    MeterResult meter(owner, *server.client, 7);
    UnregisteredResult unregistered(owner);

    EXPECT_TRUE(RefreshResults(*server.carrier, {}).empty());
    // The null pointer stands behind a valid meter, and still no request for the meter may go out:
    // the whole list is grouped before the first send.
    EXPECT_THROW(RefreshResults(*server.carrier, {&meter, nullptr}), std::bad_typeid);
    // A type without a refresh function is refused as a whole, even after a type that has one.
    pvtest::ExpectThrowMessage<API::PrivateExceptions::NotImplemented>(
        [&] { RefreshResults(*server.carrier, {&meter, &unregistered}); },
        "Not implemented: bulk refresh of (anonymous namespace)::UnregisteredResult");
    // Covers all three calls above, the empty list as well as both refusals.
    EXPECT_TRUE(server.newRequests().empty());
    EXPECT_EQ(-1, meter.value);
}

} // namespace
