/*
 * Checks a size distribution trigger, which counts packets per frame size next to its ordinary
 * counters, against a fake server. The fixture adds the trigger and keeps the requests this
 * caused; the tests then script replies or refusals and compare the log and the snapshot. They pin
 * down when the snapshot may change: a decoded reply replaces it whole and an accepted clear
 * empties it, while a new filter or a failed request leaves it alone.
 */
#include "TriggerSizeDistribution.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "LinkLayerSetup.h"
#include "PacketvanePort.h"
#include "PortCounterText.h"
#include "TriggerSizeDistributionResultSnapshot.h"

namespace {

using API::PrivateExceptions::CounterUnavailable;

/// A "SizeDistribution.GetCounters" reply: L[I64[timestamp], counter map, L[sizes, counts]].
std::string DistributionText(long long timestamp, const pvtest::Counters& counters, const std::string& sizes)
{
    // The sizes come as ready-made text, so a test can also pass lists that do not fit together.
    return "L[I64[" + std::to_string(timestamp) + "]," + pvtest::CountersText(counters) + "," + sizes + "]";
}

class TriggerSizeDistributionTest : public pvtest::EthernetPortTest {
protected:
    TriggerSizeDistributionTest()
    {
        distribution = port->RxTriggerSizeDistributionAdd();
        id = "I64[" + distribution->getRemoteId().toString() + "]";
        added = newRequests();
    }

    API::TriggerSizeDistribution* distribution = nullptr;
    std::string id;
    std::vector<std::string> added;
};

TEST_F(TriggerSizeDistributionTest, AddingSetsAnEmptyFilterAndANewFilterLeavesTheSnapshotAsItWas)
{
    // Unlike the basic trigger, adding this one sends no request to clear counters.
    EXPECT_EQ((std::vector<std::string>{"SizeDistribution.Create L[" + portId + "]",
                                        "SizeDistribution.SetFilter L[" + id + ",S[\"\"]]"}),
              added);
    API::TriggerSizeDistributionResultSnapshot* snapshot = distribution->ResultGet();
    newRequests();
    distribution->FilterSet("udp");
    EXPECT_EQ((std::vector<std::string>{"SizeDistribution.SetFilter L[" + id + ",S[\"udp\"]]"}), newRequests());
    EXPECT_EQ("udp", distribution->FilterGet());
    // Without an argument this is the overall counter; with a size it is the count for that frame
    // size.
    EXPECT_EQ(1000, snapshot->PacketCountGet());
    EXPECT_EQ(1000, snapshot->PacketCountGet(64));
}

TEST_F(TriggerSizeDistributionTest, EachRefreshReplacesCountersAndSizesAndClearEmptiesBoth)
{
    API::TriggerSizeDistributionResultSnapshot* snapshot = distribution->ResultGet();
    // Sizes and counts pair up by position: 4 packets of size 60 and 1 of size 1518, which add up
    // to the 5 under key 100.
    connected.fake.reply("SizeDistribution.GetCounters",
                         DistributionText(9, {{100, 5}, {150, 60}, {170, 2}}, "L[I32[60,1518],I64[4,1]]"));
    snapshot->Refresh();
    EXPECT_EQ(9, snapshot->RefreshTimestampGet());
    EXPECT_EQ(4, snapshot->PacketCountGet(60));
    EXPECT_EQ(0, snapshot->PacketCountGet(64));  // gone with the reply that lacks it
    // A size without an entry reads as 0, even a negative one, whereas a missing counter throws.
    EXPECT_EQ(0, snapshot->PacketCountGet(-1));
    EXPECT_EQ(60, snapshot->FramesizeMinimumGet());
    EXPECT_EQ(2, snapshot->PacketCountBelowMinimumGet());
    EXPECT_THROW(snapshot->TimestampFirstGet(), CounterUnavailable);
    EXPECT_THROW(snapshot->PacketCountAboveMaximumGet(), CounterUnavailable);

    // Size and count lists of different lengths do not decode; the snapshot stays.
    connected.fake.reply("SizeDistribution.GetCounters", DistributionText(10, {{100, 6}}, "L[I32[60,61],I64[4]]"));
    EXPECT_ANY_THROW(snapshot->Refresh());
    // The timestamp is still 9, not 10: no part of a reply is stored unless all of it decodes.
    EXPECT_EQ(9, snapshot->RefreshTimestampGet());
    EXPECT_EQ(1, snapshot->PacketCountGet(1518));

    newRequests();
    distribution->ResultClear();
    EXPECT_EQ((std::vector<std::string>{"SizeDistribution.ClearCounters L[" + id + "]"}), newRequests());
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    EXPECT_EQ(0, snapshot->PacketCountGet(60));
    EXPECT_THROW(snapshot->PacketCountGet(), CounterUnavailable);
}

TEST_F(TriggerSizeDistributionTest, ARefusedClearLeavesTheSnapshotAndAClearBeforeAnySnapshotMakesNone)
{
    distribution->ResultClear();
    // The clear sends its own request and nothing that would fetch counters for a snapshot.
    EXPECT_EQ((std::vector<std::string>{"SizeDistribution.ClearCounters"}), connected.newCommands());
    API::TriggerSizeDistributionResultSnapshot* snapshot = distribution->ResultGet();
    connected.fake.fail("SizeDistribution.ClearCounters", {"TechnicalError"}, "busy");
    // The server's refusal is raised before the snapshot is emptied, so the 1000 packets read
    // earlier remain.
    EXPECT_THROW(distribution->ResultClear(), API::TechnicalError);
    EXPECT_EQ(1000, snapshot->PacketCountGet());
}

} // namespace
