/*
 * Drives one history sample through two kinds of update and checks that its counter sets stay the
 * same objects while their values change. A fake server answers the history request with one
 * interval and one cumulative sample at time 10, which differ in their frame count. Pointers to
 * the interval sample's sets are taken first and read again after the updates, so a set that was
 * replaced instead of overwritten would show up.
 */
#include "PacketvanePortResultData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Duration.h"
#include "Exception.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvanePortResultRxData.h"
#include "PacketvaneServer.h"
#include "PortCounterText.h"
#include "TrafficServerSetup.h"

namespace {

using API::PacketvanePortResultData;
using API::PacketvanePortResultRxData;

TEST(PacketvanePortResultDataTest, ASampleKeepsItsCounterSetsAcrossUpdates)
{
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    connected.fake.reply("Port.GetHistoryCounters",
                         pvtest::HistoryText(1, {pvtest::SampleText(10, 2)}, {pvtest::SampleText(10, 3)}));
    API::PacketvanePortResultHistory* history = connected.server->PortCreate("trunk-1-1")->ResultHistoryGet();
    PacketvanePortResultData* interval = history->IntervalGetByIndex(0);
    PacketvanePortResultData* cumulative = history->CumulativeGetByIndex(0);
    EXPECT_EQ("Interval", interval->GetAttributeGetters().at("Snapshot.Type")());
    EXPECT_EQ("Cumulative", cumulative->GetAttributeGetters().at("Snapshot.Type")());
    EXPECT_EQ(API::Detail::ToInfoText(API::Duration(10)), interval->GetAttributeGetters().at("Timestamp")());
    EXPECT_EQ(10, interval->TimestampGet());
    EXPECT_EQ(1000, interval->IntervalDurationGet());
    // The three counter sets are the sample's children.
    EXPECT_EQ(3u, interval->GetMetaDataChildren().size());

    PacketvanePortResultRxData* unicast = interval->RxUnicastGet();
    PacketvanePortResultRxData* broadcast = interval->RxBroadcastGet();
    PacketvanePortResultRxData* all = interval->RxAllGet();
    // Both samples sit at time 10, so the frame count tells them apart: 2 before this call, 3 from
    // the cumulative sample after it.
    interval->UpdateCounters(*cumulative);
    EXPECT_EQ(unicast, interval->RxUnicastGet());
    EXPECT_EQ(broadcast, interval->RxBroadcastGet());
    EXPECT_EQ(all, interval->RxAllGet());
    EXPECT_EQ(3, unicast->PacketCountGet());
    EXPECT_EQ(3, all->PacketCountGet());

    Korvanta::Communication::Port::Snapshot counters;
    counters.unicast[Korvanta::Communication::Trigger::CounterId::PacketCount] = 8;
    counters.unicast[Korvanta::Communication::Trigger::CounterId::IntervalDuration] = 5;
    counters.broadcast[Korvanta::Communication::Trigger::CounterId::PacketCount] = 1;
    // The merged set adds 8 unicast frames and 1 broadcast frame to 9. These counters carry no
    // timestamp, and the old 10 must not survive, because an update replaces the full content of a
    // set.
    interval->UpdateCounters(counters);
    EXPECT_EQ(9, all->PacketCountGet());
    EXPECT_EQ(5, interval->IntervalDurationGet());
    EXPECT_THROW(interval->TimestampGet(), API::PrivateExceptions::CounterUnavailable);
}

} // namespace
