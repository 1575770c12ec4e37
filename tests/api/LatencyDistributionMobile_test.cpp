// The latency distributions of a wireless endpoint against a fake hub: their creation with the
// range read, the range and buckets, a new snapshot per ResultGet and the reset that leaves the
// results alone. (Their settings are in EndpointRxSettings_test.cpp.)

#include "LatencyDistributionMobile.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "HubSetup.h"
#include "LatencyDistributionChecks.h"
#include "LatencyDistributionResultHistory.h"
#include "LatencyDistributionResultSnapshot.h"
#include "Packetvane.h"
#include "PortCounterText.h"
#include "Trystwell.h"
#include "WirelessEndpoint.h"

namespace {

/// A fake hub with one endpoint and one distribution on it (the hub reports a range of
/// [0, 1 s[ in 1000 buckets), the log read past its creation.
class LatencyDistributionMobileTest : public ::testing::Test {
protected:
    LatencyDistributionMobileTest()
    {
        endpoint = connected.hub->DeviceGet("device-1");
        distribution = endpoint->RxLatencyDistributionAdd();
        connected.newShapes();
    }

    /// "Latency.Tracker.<command> L[<id of the distribution>...]".
    std::string shape(const std::string& command, const std::string& rest = std::string()) const
    {
        return "Latency.Tracker." + command + " L[I64[" + distribution->getRemoteId().toString() + "]" +
               (rest.empty() ? "" : "," + rest) + "]";
    }

    pvtest::ConnectedHub connected;
    API::WirelessEndpoint* endpoint = nullptr;
    API::LatencyDistributionMobile* distribution = nullptr;
};

TEST_F(LatencyDistributionMobileTest, CreationReadsTheRangeWhichIsHeldFromThenOn)
{
    connected.fake.reply("Latency.Tracker.GetRange", "L[I64[5],I64[750]]");
    API::LatencyDistributionMobile* second = endpoint->RxLatencyDistributionAdd();
    const std::string secondId = "I64[" + second->getRemoteId().toString() + "]";
    EXPECT_EQ((std::vector<std::string>{"Latency.Tracker.Create L[I64[" + endpoint->getRemoteId().toString() + "]]",
                                        "Latency.Tracker.GetRange L[" + secondId + "]"}),
              connected.newShapes());
    EXPECT_EQ((std::pair<long long, long long>(5, 750)), second->RangeGet());
    EXPECT_EQ((std::vector<API::LatencyDistributionMobile*>{distribution, second}),
              endpoint->RxLatencyDistributionGet());

    distribution->RangeSet(0, 5000000000LL);
    EXPECT_EQ(0, distribution->RangeMinimumGet());
    EXPECT_EQ(5000000000LL, distribution->RangeMaximumGet());
    connected.fake.fail("Latency.Tracker.SetRange", {"DomainError", "ConfigError"}, "bad range");
    EXPECT_THROW(distribution->RangeSet(10, 5), API::ConfigError);
    EXPECT_EQ((std::pair<long long, long long>(0, 5000000000LL)), distribution->RangeGet());
    EXPECT_EQ(1000, distribution->BucketCountGet());
    EXPECT_EQ(1000, distribution->BucketCountGet());
    EXPECT_EQ(1000000, distribution->BucketWidthGet());
    EXPECT_EQ((std::vector<std::string>{shape("SetRange", "I64[0],I64[5000000000]"), shape("SetRange", "I64[10],I64[5]"),
                                        shape("GetBucketCount"), shape("GetBucketCount"), shape("GetBucketWidth")}),
              connected.newShapes());
}

TEST_F(LatencyDistributionMobileTest, AFailedRangeReadAddsNothingAndLeavesTheTrackerOnTheHub)
{
    struct Case {
        const char* what;
        std::string reply; ///< canned GetRange reply; empty: the request fails
    };
    for (const Case& c : {Case{"refused", ""}, Case{"one value", "L[I64[5]]"}}) {
        SCOPED_TRACE(c.what);
        if (c.reply.empty()) {
            connected.fake.fail("Latency.Tracker.GetRange", {"TechnicalError"}, "busy");
            EXPECT_THROW(endpoint->RxLatencyDistributionAdd(), API::TechnicalError);
        } else {
            connected.fake.reply("Latency.Tracker.GetRange", c.reply);
            EXPECT_THROW(endpoint->RxLatencyDistributionAdd(), std::out_of_range);
        }
        EXPECT_EQ(std::vector<API::LatencyDistributionMobile*>{distribution}, endpoint->RxLatencyDistributionGet());
        // A destroy would travel before this blocking request on the one connection.
        endpoint->AppVersionGet();
        EXPECT_EQ((std::vector<std::string>{"Latency.Tracker.Create", "Latency.Tracker.GetRange",
                                            "MobileDevice.AppVersionGet"}),
                  connected.newCommands());
    }
}

TEST_F(LatencyDistributionMobileTest, EveryResultGetReplacesTheSnapshotAResetLeavesTheResultsAlone)
{
    API::LatencyDistributionResultSnapshot* first = distribution->ResultGet();
    EXPECT_EQ(1000, first->PacketCountGet());
    connected.fake.reply("Latency.Tracker.GetCounters", "L[I64[7]," + pvtest::CountersText({{100, 5}}) + ",I64[]]");
    API::LatencyDistributionResultSnapshot* second = distribution->ResultGet();
    EXPECT_NE(first, second);
    EXPECT_EQ(5, second->PacketCountGet());
    EXPECT_EQ(std::vector<API::LatencyDistributionResultSnapshot*>{second},
              distribution->GetChildrenByType<API::LatencyDistributionResultSnapshot>())
        << "the first snapshot is gone";

    // A snapshot that cannot be made leaves the one held before.
    connected.fake.fail("Latency.Tracker.GetCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(distribution->ResultGet(), API::TechnicalError);
    EXPECT_EQ(std::vector<API::LatencyDistributionResultSnapshot*>{second},
              distribution->GetChildrenByType<API::LatencyDistributionResultSnapshot>());
    connected.fake.reset("Latency.Tracker.GetCounters");

    API::LatencyDistributionResultHistory* history = distribution->ResultHistoryGet();
    EXPECT_EQ(history, distribution->ResultHistoryGet());
    EXPECT_EQ((std::vector<std::string>{shape("GetCounters"), shape("GetCounters"), shape("GetCounters"),
                                        shape("GetHistoryCounters")}),
              connected.newShapes());

    distribution->ResultClear();
    EXPECT_EQ(std::vector<std::string>{shape("Reset")}, connected.newShapes());
    EXPECT_EQ(5, second->PacketCountGet()) << "kept until refreshed";
    EXPECT_EQ(7, second->RefreshTimestampGet());

    const std::string destroy = shape("Destroy");
    endpoint->RxLatencyDistributionRemove(*distribution);
    endpoint->AppVersionGet();
    EXPECT_EQ((std::vector<std::string>{destroy, "MobileDevice.AppVersionGet L[I64[" +
                                                     endpoint->getRemoteId().toString() + "]]"}),
              connected.newShapes());
    EXPECT_TRUE(endpoint->RxLatencyDistributionGet().empty());
}

TEST(LatencyDistributionMobileBatch, ANewSnapshotAskedForDuringABatchedRefreshOfTheHeldOneIsRefusedAndTheBatchEnds)
{
    // The new snapshot would end the one held, which the waiting batch uses: the call is refused
    // before its request, and the batch ends on the snapshot it began with.
    const std::string batch = "Latency.Tracker.GetCounters/Batch";
    pvtest::ConnectedHub connected({}, {batch});
    API::LatencyDistributionMobile* distribution = connected.hub->DeviceGet("device-1")->RxLatencyDistributionAdd();
    pvtest::ExpectNewSnapshotRefusedDuringBatch(connected, distribution, batch);
}

} // namespace
