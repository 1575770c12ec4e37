#include "RefreshableResultImpl.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "RPCException.h"
#include "RefreshTestResults.h"

namespace {

using API::AbstractRefreshableResult;
using pvtest::GaugeResult;
using pvtest::MeterResult;
using pvtest::ResultServer;

class RefreshableResultImplTest : public ::testing::Test {
protected:
    RefreshableResultImplTest()
        : server(true), first(owner, *server.client, 1), second(owner, *server.client, 2),
          third(owner, *server.client, 3)
    {
    }

    std::vector<long long> values() const { return {first.value, second.value, third.value}; }

    /// Sends the batch of the three meters and accepts its reply.
    void refreshAndAccept()
    {
        MeterResult::RefreshObjects(*server.client, {&first, &second, &third})->AcceptResults();
    }

    ResultServer server;
    pvtest::MeasuredObject owner;
    MeterResult first, second, third;
};

TEST_F(RefreshableResultImplTest, ARemoteErrorOfTheBatchUpdatesNoObject)
{
    server.fake.fail("Meter.GetResult/Batch", {"TechnicalError"}, "counters lost");
    EXPECT_THROW(refreshAndAccept(), Korvanta::RPC::Exception);
    EXPECT_EQ((std::vector<long long>{-1, -1, -1}), values());
}

TEST_F(RefreshableResultImplTest, ReplyValuesAreMatchedByPosition)
{
    // Fewer values than objects: the objects without a value stay as they are.
    server.fake.reply("Meter.GetResult/Batch", "I64[5]");
    refreshAndAccept();
    EXPECT_EQ((std::vector<long long>{5, -1, -1}), values());

    // More values than objects: every object is updated before the surplus is refused.
    server.fake.reply("Meter.GetResult/Batch", "I64[6,7,8,9]");
    EXPECT_THROW(refreshAndAccept(), std::out_of_range);
    EXPECT_EQ((std::vector<long long>{6, 7, 8}), values());
}

TEST_F(RefreshableResultImplTest, AnObjectOfAnotherTypeIsRefusedBeforeTheBatchIsSent)
{
    GaugeResult gauge(owner, *server.client, 4, 10);
    EXPECT_THROW(MeterResult::RefreshObjects(*server.client, {&first, &gauge}), std::bad_cast);
    EXPECT_THROW(MeterResult::RefreshObjects(*server.client, {&first, nullptr}), std::bad_cast);
    EXPECT_TRUE(server.newRequests().empty());

    // An empty list sends nothing and leaves nothing to accept.
    MeterResult::RefreshObjects(*server.client, {})->AcceptResults();
    EXPECT_TRUE(server.newRequests().empty());
}

TEST_F(RefreshableResultImplTest, AReplyForAnObjectOfAnotherTypeIsRefused)
{
    GaugeResult gauge(owner, *server.client, 4, 10);
    server.fake.reply("Meter.GetResult/Batch", "I64[5,6]");
    MeterResult::BatchReply reply = server.client->send_bound_async(MeterResult::Batch());
    EXPECT_THROW(MeterResult::AcceptResults({&first, &gauge}, reply), std::bad_cast);
    EXPECT_EQ(5, first.value);
}

} // namespace
